#include "icon_fixtures.h"
#include "render/icon_store.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

constexpr QRgb kRed = qRgb(255, 0, 0);
constexpr QRgb kGreen = qRgb(0, 160, 0);
constexpr QRgb kBlue = qRgb(0, 0, 255);

class IconStoreTest : public testing::Test {
public:
    QTemporaryDir Dir;
    TIconStore Store{Dir.path()};

    QString Corps(const QString &file) const { return Dir.path() + "/icons/corps/" + file; }
    QString Rewards(const QString &file) const { return Dir.path() + "/icons/rewards/" + file; }
    void Put(const QString &path, QRgb colour, int side = 4) { WriteFile(path, PngBytes(SolidImage(side, side, colour))); }
};

// What one first request of a name gives in a folder prepared by `setUp`.
struct TLookupCase {
    const char *label;
    std::function<void(IconStoreTest &)> setUp;
    std::string name;
    enum { None, Colour, Error } outcome;
    QRgb colour = 0;
    const char *message = ""; // for errors: how the reason starts (libpng's own words)
};

class IconLookupTest : public IconStoreTest, public testing::WithParamInterface<TLookupCase> {};

TEST_P(IconLookupTest, FirstRequest)
{
    const TLookupCase &c = GetParam();
    c.setUp(*this);
    switch (c.outcome) {
    case TLookupCase::None:
        EXPECT_EQ(Store.GetIcon(c.name), nullptr);
        break;
    case TLookupCase::Colour: {
        const QImage *icon = Store.GetIcon(c.name);
        ASSERT_NE(icon, nullptr);
        ASSERT_FALSE(icon->isNull());
        EXPECT_EQ(icon->pixel(0, 0), c.colour);
        break;
    }
    case TLookupCase::Error:
        try {
            Store.GetIcon(c.name);
            ADD_FAILURE() << "no error raised";
        } catch (const EImageError &e) {
#ifdef _WIN32
            // libpng's own words come from its standard error stream, which the icon store
            // reads on POSIX systems only; on Windows the reason is the image reader's.
            const std::string prefix = "Cannot load image. ";
#else
            const std::string prefix = std::string("Cannot load image. ") + c.message;
#endif
            EXPECT_EQ(std::string(e.what()).substr(0, prefix.size()), prefix) << e.what();
            EXPECT_GT(std::string(e.what()).size(), std::string("Cannot load image. ").size()) << e.what();
        }
        break;
    }
    EXPECT_EQ(Store.EntryCount(), 1u);
}

using T = IconStoreTest;
const TLookupCase kLookupCases[] = {
    {"CropFolder", [](T &t) { t.Put(t.Corps("Foo.png"), kRed); }, "Foo", TLookupCase::Colour, kRed},
    {"RewardFolder", [](T &t) { t.Put(t.Rewards("Foo.png"), kBlue); }, "Foo", TLookupCase::Colour, kBlue},
    {"CropFolderWinsOverRewardFolder",
     [](T &t) {
         t.Put(t.Rewards("Foo.png"), kBlue);
         t.Put(t.Corps("Foo.png"), kRed);
     },
     "Foo", TLookupCase::Colour, kRed},
    {"NoFileAnywhere", [](T &) {}, "Foo", TLookupCase::None},
    {"FolderNamedLikeTheFileIsNoFile",
     [](T &t) {
         QDir().mkpath(t.Corps("Foo.png"));
         t.Put(t.Rewards("Foo.png"), kBlue);
     },
     "Foo", TLookupCase::Colour, kBlue},
    {"TrailingSpaceGoesIntoThePath", [](T &t) { t.Put(t.Corps("Foo .png"), kGreen); }, "Foo ",
     TLookupCase::Colour, kGreen},
    {"NameWithoutTheSpaceMissesTheSpacedFile", [](T &t) { t.Put(t.Corps("Foo .png"), kGreen); }, "Foo",
     TLookupCase::None},
    {"CyrillicNameIsTheFileName", [](T &t) { t.Put(t.Corps(QString::fromUtf8("Ёж.png")), kGreen); },
     "\xA8\xE6", TLookupCase::Colour, kGreen},
    {"FileNameInOtherLetterCase", [](T &t) { t.Put(t.Corps("BIG.PNG"), kGreen); }, "big", TLookupCase::Colour, kGreen},
    {"CyrillicFileNameInOtherCase", [](T &t) { t.Put(t.Rewards(QString::fromUtf8("ЁЖ.png")), kBlue); },
     "\xB8\xE6", TLookupCase::Colour, kBlue},
    {"CropFolderInOtherCaseWinsOverExactRewardFile",
     [](T &t) {
         t.Put(t.Rewards("big.png"), kBlue);
         t.Put(t.Corps("Big.Png"), kRed);
     },
     "big", TLookupCase::Colour, kRed},
    {"EmptyNameLooksForDotPng", [](T &t) { t.Put(t.Corps(".png"), kGreen); }, "", TLookupCase::Colour, kGreen},
    // Unsafe names: a file waits where the name would lead, and is not read.
    {"ParentPath", [](T &t) { t.Put(t.Dir.path() + "/icons/x.png", kRed); }, "../x", TLookupCase::None},
    {"ParentPathBackslash", [](T &t) { t.Put(t.Corps("..\\x.png"), kRed); }, "..\\x", TLookupCase::None},
    {"SubFolder", [](T &t) { t.Put(t.Corps("sub/x.png"), kRed); }, "sub/x", TLookupCase::None},
    {"DriveColon", [](T &t) { t.Put(t.Corps("C:x.png"), kRed); }, "C:x", TLookupCase::None},
    {"Dot", [](T &t) { t.Put(t.Corps("..png"), kRed); }, ".", TLookupCase::None},
    {"DotDot", [](T &t) { t.Put(t.Corps("...png"), kRed); }, "..", TLookupCase::None},
    {"EmbeddedNul", [](T &t) { t.Put(t.Corps("a.png"), kRed); }, std::string("a\0b", 3), TLookupCase::None},
    // Files that exist but do not decode.
    {"BadIdatCrc", [](T &t) { WriteFile(t.Corps("Foo.png"), WithBadIdatCrc(PngBytes(SolidImage(8, 8, kRed)))); },
     "Foo", TLookupCase::Error, 0, "IDAT: CRC error"},
    {"ZeroBytes", [](T &t) { WriteFile(t.Corps("Foo.png"), QByteArray()); }, "Foo", TLookupCase::Error, 0,
     "Read Error"},
    {"Truncated",
     [](T &t) {
         const QByteArray png = PngBytes(SolidImage(32, 32, kRed));
         WriteFile(t.Corps("Foo.png"), png.left(png.size() / 2));
     },
     "Foo", TLookupCase::Error, 0, "Read Error"},
    {"NotAPng", [](T &t) { WriteFile(t.Corps("Foo.png"), "just text\n"); }, "Foo", TLookupCase::Error, 0,
     "Not a PNG file"},
    {"DeclaresAbsurdSize",
     [](T &t) { WriteFile(t.Corps("Foo.png"), WithDeclaredSize(PngBytes(SolidImage(8, 8, kRed)), 5000, 5000)); },
     "Foo", TLookupCase::Error, 0, "The image is 5000 x 5000 pixels"},
    {"LargestAcceptedSide", [](T &t) { t.Put(t.Corps("Foo.png"), kBlue, 4096); }, "Foo", TLookupCase::Colour, kBlue},
};

INSTANTIATE_TEST_SUITE_P(Cases, IconLookupTest, testing::ValuesIn(kLookupCases),
                         [](const testing::TestParamInfo<TLookupCase> &info) { return info.param.label; });

TEST_F(IconStoreTest, NamesMatchCaseBlindOverLatinAndCyrillic)
{
    Put(Corps("Foo.png"), kRed);
    Put(Corps(QString::fromUtf8("Ёж.png")), kGreen);
    const QImage *foo = Store.GetIcon("Foo");
    const QImage *hedgehog = Store.GetIcon("\xA8\xE6"); // Ёж
    ASSERT_NE(foo, nullptr);
    ASSERT_NE(hedgehog, nullptr);
    // Many more entries must not move the bitmaps already handed out.
    for (int i = 0; i < 200; ++i)
        Store.GetIcon("missing" + std::to_string(i));
    EXPECT_EQ(Store.GetIcon("FOO"), foo);
    EXPECT_EQ(Store.GetIcon("foo"), foo);
    EXPECT_EQ(Store.GetIcon("\xB8\xC6"), hedgehog); // ёЖ
    EXPECT_EQ(Store.EntryCount(), 202u);
}

TEST_F(IconStoreTest, DiskIsNotLookedAtAgainUntilReset)
{
    Put(Corps("Foo.png"), kRed);
    const QImage *foo = Store.GetIcon("Foo");
    EXPECT_EQ(Store.GetIcon("Bar"), nullptr);

    QFile::remove(Corps("Foo.png"));
    Put(Corps("Bar.png"), kBlue);
    EXPECT_EQ(Store.GetIcon("Foo"), foo);
    EXPECT_EQ(foo->pixel(0, 0), kRed);
    EXPECT_EQ(Store.GetIcon("BAR"), nullptr);
    EXPECT_FALSE(Store.GetScaledIcon("Bar", 5).has_value());
    EXPECT_EQ(Store.EntryCount(), 2u);

    Store.Reset();
    EXPECT_EQ(Store.EntryCount(), 0u);
    EXPECT_EQ(Store.GetIcon("Foo"), nullptr);
    const QImage *bar = Store.GetIcon("Bar");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->pixel(0, 0), kBlue);
}

QtMessageHandler gPreviousHandler = nullptr;
int gForeignMessages = 0;
void CountingHandler(QtMsgType, const QMessageLogContext &, const QString &) { ++gForeignMessages; }

TEST_F(IconStoreTest, DamagedFileRaisesOnceThenGivesAnEmptyBitmap)
{
    WriteFile(Corps("Bad.png"), WithBadIdatCrc(PngBytes(SolidImage(8, 8, kRed))));
    gPreviousHandler = qInstallMessageHandler(CountingHandler);
    gForeignMessages = 0;
    EXPECT_THROW(Store.GetIcon("Bad"), EImageError);
    // libpng's words went into the error, not to the application's handler, which is back.
    EXPECT_EQ(gForeignMessages, 0);
    qWarning("after decoding");
    EXPECT_EQ(gForeignMessages, 1);
    qInstallMessageHandler(gPreviousHandler);

    const QImage *bad = nullptr;
    EXPECT_NO_THROW(bad = Store.GetIcon("BAD"));
    ASSERT_NE(bad, nullptr);
    EXPECT_TRUE(bad->isNull());
    std::optional<QImage> scaled;
    EXPECT_NO_THROW(scaled = Store.GetScaledIcon("bad", 12));
    ASSERT_TRUE(scaled.has_value());
    EXPECT_EQ(scaled->size(), QSize(12, 12));
    EXPECT_EQ(scaled->depth(), 24);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x)
            ASSERT_EQ(scaled->pixel(x, y), qRgb(255, 255, 255)) << x << "," << y;
    EXPECT_EQ(Store.EntryCount(), 1u);
}

TEST_F(IconStoreTest, ScaledCopyIsSquare24BitAndLeavesTheCacheAlone)
{
    WriteFile(Corps("Tall.png"), PngBytes(SolidImage(16, 48, kGreen)));
    const QImage *cached = Store.GetIcon("Tall");
    ASSERT_NE(cached, nullptr);
    std::optional<QImage> scaled = Store.GetScaledIcon("Tall", 19);
    ASSERT_TRUE(scaled.has_value());
    EXPECT_EQ(scaled->size(), QSize(19, 19));
    EXPECT_EQ(scaled->format(), QImage::Format_RGB888);
    EXPECT_FALSE(scaled->hasAlphaChannel());
    EXPECT_EQ(scaled->pixel(18, 18), kGreen);
    scaled->fill(Qt::black);
    EXPECT_EQ(cached->size(), QSize(16, 48));
    EXPECT_EQ(cached->pixel(0, 0), kGreen);
}

// Transparency is ignored: a pixel keeps the colour stored for it, whatever its alpha.
TEST_F(IconStoreTest, TransparentPixelsKeepTheirStoredColour)
{
    QImage rgba(2, 1, QImage::Format_ARGB32);
    rgba.setPixel(0, 0, qRgba(255, 0, 0, 0));
    rgba.setPixel(1, 0, qRgba(0, 255, 0, 128));
    WriteFile(Corps("Rgba.png"), PngBytes(rgba));

    QImage palette(2, 1, QImage::Format_Indexed8);
    palette.setColorTable({qRgba(0, 0, 255, 0), qRgba(200, 100, 50, 255)});
    palette.setPixel(0, 0, 0);
    palette.setPixel(1, 0, 1);
    WriteFile(Corps("Palette.png"), PngBytes(palette));

    const std::optional<QImage> a = Store.GetScaledIcon("Rgba", 2);
    ASSERT_TRUE(a.has_value());
    EXPECT_EQ(a->pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(a->pixel(1, 0), qRgb(0, 255, 0));
    const std::optional<QImage> p = Store.GetScaledIcon("Palette", 2);
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(p->pixel(0, 0), qRgb(0, 0, 255));
    EXPECT_EQ(p->pixel(1, 0), qRgb(200, 100, 50));
}

} // namespace
