#include "render/resample.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <vector>

namespace {

struct TTap {
    int Source;
    std::uint32_t Weight;
};

// For each target index along one axis, the source pixels it takes and their weights: the taps
// of target j are Taps[First[j]] up to Taps[First[j + 1]]. The weights of every target add up
// to Divisor.
struct TAxis {
    std::vector<TTap> Taps;
    std::vector<int> First;
    std::uint32_t Divisor = 1;
};

TAxis MakeAxis(int source, int target)
{
    TAxis axis;
    axis.First.reserve(target + 1);
    if (target >= source) {
        // Growing (or equal): the source pixel under the target's centre.
        for (int j = 0; j < target; ++j) {
            axis.First.push_back(static_cast<int>(axis.Taps.size()));
            const auto s = static_cast<int>((2LL * j + 1) * source / (2LL * target));
            axis.Taps.push_back({s, 1});
        }
        axis.First.push_back(static_cast<int>(axis.Taps.size()));
        return axis;
    }
    // Shrinking: measured in units of 1/target source pixel, source pixel i spans
    // [i * target, (i + 1) * target) and target pixel j spans [j * source, (j + 1) * source).
    axis.Divisor = static_cast<std::uint32_t>(source);
    for (int j = 0; j < target; ++j) {
        axis.First.push_back(static_cast<int>(axis.Taps.size()));
        const long long from = static_cast<long long>(j) * source;
        const long long to = from + source;
        for (auto i = static_cast<int>(from / target); i < source; ++i) {
            const long long pixelFrom = static_cast<long long>(i) * target;
            if (pixelFrom >= to)
                break;
            const long long overlap = std::min(to, pixelFrom + target) - std::max(from, pixelFrom);
            if (overlap > 0)
                axis.Taps.push_back({i, static_cast<std::uint32_t>(overlap)});
        }
    }
    axis.First.push_back(static_cast<int>(axis.Taps.size()));
    return axis;
}

QImage Resample(const QImage &source, int width, int height)
{
    // Both formats hold 0xAARRGGBB with the stored colour; alpha is simply not read. Other
    // formats go to RGB32, which keeps each pixel's stored colour without compositing.
    const bool direct = source.format() == QImage::Format_RGB32 || source.format() == QImage::Format_ARGB32;
    const QImage rgb = direct ? source : source.convertToFormat(QImage::Format_RGB32);
    if (rgb.isNull())
        return QImage();
    const int sw = rgb.width();
    const int sh = rgb.height();
    const TAxis cols = MakeAxis(sw, width);
    const TAxis rows = MakeAxis(sh, height);

    // Pass 1, along each row: unnormalised sums, three channels per target pixel. A sum is at
    // most 255 * sw, and pass 2 multiplies by at most sh; both stay far inside 64 bits.
    std::vector<std::uint64_t> across(static_cast<std::size_t>(width) * sh * 3);
    for (int y = 0; y < sh; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        std::uint64_t *out = &across[static_cast<std::size_t>(y) * width * 3];
        for (int x = 0; x < width; ++x) {
            std::uint64_t r = 0, g = 0, b = 0;
            for (int k = cols.First[x]; k < cols.First[x + 1]; ++k) {
                const TTap &t = cols.Taps[k];
                const QRgb p = line[t.Source];
                r += std::uint64_t(qRed(p)) * t.Weight;
                g += std::uint64_t(qGreen(p)) * t.Weight;
                b += std::uint64_t(qBlue(p)) * t.Weight;
            }
            out[x * 3] = r;
            out[x * 3 + 1] = g;
            out[x * 3 + 2] = b;
        }
    }

    // Pass 2, along each column, then one rounding division by the whole box's weight.
    QImage result(width, height, QImage::Format_RGB888);
    if (result.isNull())
        return QImage();
    const std::uint64_t divisor = std::uint64_t(cols.Divisor) * rows.Divisor;
    for (int y = 0; y < height; ++y) {
        uchar *line = result.scanLine(y);
        for (int c = 0; c < width * 3; ++c) {
            std::uint64_t sum = 0;
            for (int k = rows.First[y]; k < rows.First[y + 1]; ++k) {
                const TTap &t = rows.Taps[k];
                sum += across[static_cast<std::size_t>(t.Source) * width * 3 + c] * t.Weight;
            }
            line[c] = static_cast<uchar>((sum + divisor / 2) / divisor);
        }
    }
    return result;
}

} // namespace

QImage BoxResample(const QImage &source, int width, int height)
{
    if (source.isNull() || width < 1 || height < 1)
        return QImage();
    // Every allocation can fail; a null image then tells the caller, and nothing is read from
    // memory that was not had.
    try {
        return Resample(source, width, height);
    } catch (const std::bad_alloc &) {
        return QImage();
    }
}
