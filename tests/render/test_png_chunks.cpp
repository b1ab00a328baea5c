#include "icon_fixtures.h"
#include "render/icon_store.h"
#include "render/png_chunks.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <string>

namespace {

// Image data sized by PngImageDataSize, checked against the decoder: exactly that many bytes
// decode, one byte fewer is too little for it, and one byte more is refused before it runs,
// the inflating stopped right there.
struct TShape {
    const char *label;
    std::uint32_t width, height;
    int bitDepth, colourType;
    bool interlaced;
};

class ImageDataSizeTest : public testing::TestWithParam<TShape> {};

TEST_P(ImageDataSizeTest, IsWhatTheDecoderNeedsToTheByte)
{
    const TShape &s = GetParam();
    const QByteArray palette = s.colourType == 3 ? QByteArray("\xFF\x00\x00", 3) : QByteArray();
    const auto png = [&](qsizetype bytes) {
        // Filter bytes of 0 and pixels of 0: every row is valid whatever its length.
        return PngFromImageData(s.width, s.height, s.bitDepth, s.colourType, s.interlaced,
                                QByteArray(bytes, '\0'), palette);
    };
    const TPngScan probe = ScanPng(png(1));
    ASSERT_EQ(probe.Verdict, TPngVerdict::Usable);
    const auto need = static_cast<qsizetype>(PngImageDataSize(probe));

    QTemporaryDir dir;
    const QString file = dir.path() + "/icons/corps/x.png";
    const auto load = [&](qsizetype bytes) {
        WriteFile(file, png(bytes));
        TIconStore store(dir.path());
        try {
            const QImage *icon = store.GetIcon("x");
            return icon ? QStringLiteral("%1 x %2").arg(icon->width()).arg(icon->height()) : QStringLiteral("none");
        } catch (const EImageError &e) {
            return QString::fromUtf8(e.what()).remove(QDir::toNativeSeparators(file));
        }
    };
    const QString damaged = QStringLiteral("Cannot load image. The file  is damaged.");
    EXPECT_EQ(load(need), QStringLiteral("%1 x %2").arg(s.width).arg(s.height));
    EXPECT_EQ(load(need - 1), damaged);
    EXPECT_EQ(load(need + 1), damaged);

    const TPngScan surplus = ScanPng(png(need + 100000));
    ASSERT_EQ(surplus.Verdict, TPngVerdict::Usable);
    EXPECT_EQ(InflatedPngData(surplus, std::uint64_t(need)), std::uint64_t(need) + 1);
    EXPECT_EQ(InflatedPngData(ScanPng(png(need)), std::uint64_t(need)), std::uint64_t(need));
}

const TShape kShapes[] = {
    {"OnePixelRgb", 1, 1, 8, 2, false},
    {"OnePixelInterlaced", 1, 1, 8, 2, true},
    {"OneBitGreyRowsNotWholeBytes", 13, 3, 1, 0, false},
    {"OneBitGreyInterlaced", 13, 5, 1, 0, true},
    {"FourBitPaletteInterlaced", 9, 9, 4, 3, true},
    {"TwoBitPaletteNarrowerThanSomePasses", 3, 2, 2, 3, true},
    {"SixteenBitGreyAlphaInterlaced", 5, 3, 16, 4, true},
    {"LargestSixteenBitRgba", 256, 256, 16, 6, false},
    {"LargestSixteenBitRgbaInterlaced", 256, 256, 16, 6, true},
    {"OneColumnInterlaced", 1, 256, 8, 0, true},
};

INSTANTIATE_TEST_SUITE_P(Shapes, ImageDataSizeTest, testing::ValuesIn(kShapes),
                         [](const testing::TestParamInfo<TShape> &info) { return info.param.label; });

// A file of a few KB whose one pixel hides 16 MB of compressed zeros: the measuring inflates
// one byte past the pixel's row and no further.
TEST(ImageDataBomb, InflatingStopsOneBytePastThePixels)
{
    const QByteArray bomb =
        PngFromImageData(1, 1, 8, 2, false, QByteArray("\0\xFF\0\0", 4) + QByteArray(16 << 20, '\0'));
    ASSERT_LT(bomb.size(), 100 * 1024);
    const TPngScan scan = ScanPng(bomb);
    ASSERT_EQ(scan.Verdict, TPngVerdict::Usable);
    ASSERT_EQ(PngImageDataSize(scan), 4u);
    EXPECT_EQ(InflatedPngData(scan, 4), 5u);
}

// A header that no decoder takes is refused in the first pass, so the data are never measured
// against a size that means nothing.
TEST(ImageHeader, FieldsOutOfRangeAreDamage)
{
    struct TField {
        int at; // into the header's 13 bytes
        char value;
    };
    const TField cases[] = {
        {8, 3},   // bit depth 3
        {8, 16},  // 16 bits in a palette image
        {9, 1},   // colour type 1
        {9, 7},   // colour type 7
        {10, 1},  // compression method
        {11, 1},  // filter method
        {12, 2},  // interlace method
    };
    for (const TField &c : cases) {
        QByteArray png = PngFromImageData(4, 4, 8, 3, false, QByteArray(20, '\0'), QByteArray("\0\0\0", 3));
        const int header = ChunkType(png, "IHDR") + 4;
        png[header + c.at] = c.value;
        PutBigEndian(png, header + 13, PngCrc(png.constData() + header - 4, 4 + 13));
        EXPECT_EQ(ScanPng(png).Verdict, TPngVerdict::Damaged) << c.at << " = " << int(c.value);
    }
    EXPECT_EQ(ScanPng(PngFromImageData(4, 4, 8, 3, false, QByteArray(20, '\0'), QByteArray("\0\0\0", 3))).Verdict,
              TPngVerdict::Usable);
}

} // namespace
