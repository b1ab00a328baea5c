#include "render/resample.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

struct TTap {
    int Source;
    std::uint32_t Weight;
};

// For each target index along one axis, the source pixels it takes and their weights. The
// weights of every target add up to the returned divisor.
struct TAxis {
    std::vector<std::vector<TTap>> Taps;
    std::uint32_t Divisor = 1;
};

TAxis MakeAxis(int source, int target)
{
    TAxis axis;
    axis.Taps.resize(target);
    if (target >= source) {
        // Growing (or equal): the source pixel under the target's centre.
        for (int j = 0; j < target; ++j) {
            const auto s = static_cast<int>((2LL * j + 1) * source / (2LL * target));
            axis.Taps[j].push_back({s, 1});
        }
        return axis;
    }
    // Shrinking: measured in units of 1/target source pixel, source pixel i spans
    // [i * target, (i + 1) * target) and target pixel j spans [j * source, (j + 1) * source).
    axis.Divisor = static_cast<std::uint32_t>(source);
    for (int j = 0; j < target; ++j) {
        const long long from = static_cast<long long>(j) * source;
        const long long to = from + source;
        for (auto i = static_cast<int>(from / target); i < source; ++i) {
            const long long pixelFrom = static_cast<long long>(i) * target;
            if (pixelFrom >= to)
                break;
            const long long overlap = std::min(to, pixelFrom + target) - std::max(from, pixelFrom);
            if (overlap > 0)
                axis.Taps[j].push_back({i, static_cast<std::uint32_t>(overlap)});
        }
    }
    return axis;
}

} // namespace

QImage BoxResample(const QImage &source, int width, int height)
{
    if (source.isNull() || width < 1 || height < 1)
        return QImage();
    // RGB32 keeps each pixel's stored colour and drops alpha without compositing.
    const QImage rgb = source.convertToFormat(QImage::Format_RGB32);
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
            for (const TTap &t : cols.Taps[x]) {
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
    const std::uint64_t divisor = std::uint64_t(cols.Divisor) * rows.Divisor;
    for (int y = 0; y < height; ++y) {
        uchar *line = result.scanLine(y);
        for (int x = 0; x < width; ++x) {
            for (int c = 0; c < 3; ++c) {
                std::uint64_t sum = 0;
                for (const TTap &t : rows.Taps[y])
                    sum += across[(static_cast<std::size_t>(t.Source) * width + x) * 3 + c] * t.Weight;
                line[x * 3 + c] = static_cast<uchar>((sum + divisor / 2) / divisor);
            }
        }
    }
    return result;
}
