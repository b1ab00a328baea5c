#include "render/resample.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// A deterministic pattern with stripes (where a bilinear filter strays far from a box mean)
// and pseudo-random noise.
QImage Pattern(int width, int height, std::uint32_t seed)
{
    QImage image(width, height, QImage::Format_ARGB32);
    std::uint32_t state = seed;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            state = state * 1664525u + 1013904223u;
            const int stripe = ((x + y) % 3 == 0) ? 255 : 0;
            image.setPixel(x, y, qRgba(stripe, (state >> 8) & 0xFF, (state >> 16) & 0xFF, (state >> 24) & 0xFF));
        }
    return image;
}

// The reference: along a shrinking axis each source pixel is cut into `target` equal slices
// and each target pixel takes `source` slices, so a box mean is the plain mean of a block of
// slices; along a growing axis, the source pixel under the target pixel's centre.
QRgb ExpectedPixel(const QImage &src, int tw, int th, int tx, int ty)
{
    const int sw = src.width(), sh = src.height();
    std::vector<int> xs, ys; // source index of every slice the target pixel takes
    if (tw < sw)
        for (int k = tx * sw; k < (tx + 1) * sw; ++k)
            xs.push_back(k / tw);
    else
        xs.push_back(static_cast<int>((tx + 0.5) * sw / tw));
    if (th < sh)
        for (int k = ty * sh; k < (ty + 1) * sh; ++k)
            ys.push_back(k / th);
    else
        ys.push_back(static_cast<int>((ty + 0.5) * sh / th));
    std::uint64_t r = 0, g = 0, b = 0;
    for (int y : ys)
        for (int x : xs) {
            const QRgb p = src.pixel(x, y);
            r += qRed(p);
            g += qGreen(p);
            b += qBlue(p);
        }
    const std::uint64_t n = xs.size() * ys.size();
    return qRgb(int((2 * r + n) / (2 * n)), int((2 * g + n) / (2 * n)), int((2 * b + n) / (2 * n)));
}

struct TResampleCase {
    const char *label;
    int sw, sh, tw, th;
};

class BoxResampleTest : public testing::TestWithParam<TResampleCase> {};

TEST_P(BoxResampleTest, EqualsExactBoxMeans)
{
    const TResampleCase &c = GetParam();
    const QImage src = Pattern(c.sw, c.sh, static_cast<std::uint32_t>(c.sw * 131 + c.sh));
    const QImage out = BoxResample(src, c.tw, c.th);
    ASSERT_EQ(out.size(), QSize(c.tw, c.th));
    ASSERT_EQ(out.format(), QImage::Format_RGB888);
    for (int y = 0; y < c.th; ++y)
        for (int x = 0; x < c.tw; ++x)
            ASSERT_EQ(out.pixel(x, y), ExpectedPixel(src, c.tw, c.th, x, y)) << "at " << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(Sizes, BoxResampleTest,
                         testing::Values(TResampleCase{"Shrink32To19", 32, 32, 19, 19},
                                         TResampleCase{"Shrink32To12", 32, 32, 12, 12},
                                         TResampleCase{"Tall16x48To19", 16, 48, 19, 19},
                                         TResampleCase{"Wide48x16To15", 48, 16, 15, 15},
                                         TResampleCase{"Grow5To19", 5, 5, 19, 19},
                                         TResampleCase{"Same19", 19, 19, 19, 19},
                                         TResampleCase{"OnePixelTo7", 1, 1, 7, 7},
                                         TResampleCase{"ToOnePixel", 9, 4, 1, 1}),
                         [](const testing::TestParamInfo<TResampleCase> &info) { return info.param.label; });

// A 16 x 48 icon of three horizontal bands is squeezed into the square: the bands keep their
// order and fill the whole width.
TEST(BoxResample, TallIconIsSqueezedNotCropped)
{
    QImage tall(16, 48, QImage::Format_RGB32);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 16; ++x)
            tall.setPixel(x, y, y < 16 ? qRgb(255, 0, 0) : y < 32 ? qRgb(0, 255, 0) : qRgb(0, 0, 255));
    const QImage out = BoxResample(tall, 19, 19);
    for (int x = 0; x < 19; ++x) {
        EXPECT_EQ(out.pixel(x, 0), qRgb(255, 0, 0));
        EXPECT_EQ(out.pixel(x, 9), qRgb(0, 255, 0));
        EXPECT_EQ(out.pixel(x, 18), qRgb(0, 0, 255));
    }
}

TEST(BoxResample, NothingToResample)
{
    EXPECT_TRUE(BoxResample(QImage(), 5, 5).isNull());
    EXPECT_TRUE(BoxResample(Pattern(4, 4, 1), 0, 5).isNull());
}

} // namespace
