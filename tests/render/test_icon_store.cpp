/*
 * Tests the icon store against PNG files written into a temporary folder, where `icons/corps` is
 * searched before `icons/rewards`. A table of cases covers the first request of a name: a function
 * prepares the folder, and the request must give nothing, a colour or an error text. The other
 * tests make several requests to one store and look at what it remembers: bitmaps, misses, damaged
 * files, pixel budget and folder listings. A file has to be in place before its name is first
 * asked for, because the answer, even a miss, is kept until Reset. Names are passed as single
 * Windows-1251 bytes, whereas file names are Unicode.
 */
#include "icon_fixtures.h"
#include "render/icon_store.h"
#include "support/sanitizers.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#if defined(__GLIBC__) && !defined(SOWTALLY_SHADOW_MEMORY)
#include <malloc.h>
#endif

namespace {

// qRgb sets the alpha to 255, which is also what QImage::pixel reports for an opaque image, so the
// tests can compare whole values.
constexpr QRgb kRed = qRgb(255, 0, 0);
constexpr QRgb kGreen = qRgb(0, 160, 0);
constexpr QRgb kBlue = qRgb(0, 0, 255);

class IconStoreTest : public testing::Test {
public:
    // Must stay above Store: members are built in order of declaration, and Store takes its path
    // from Dir. The reverse order of destruction also keeps the folder until the store is gone.
    QTemporaryDir Dir;
    TIconStore Store{Dir.path()};

    QString Corps(const QString &file) const { return Dir.path() + "/icons/corps/" + file; }
    QString Rewards(const QString &file) const { return Dir.path() + "/icons/rewards/" + file; }
    // Writes a one-colour square, so checking a single pixel tells which file was read. Callers do
    // not create the icon folder first; they rely on WriteFile for that.
    void Put(const QString &path, QRgb colour, int side = 4) { WriteFile(path, PngBytes(SolidImage(side, side, colour))); }
};

// Bytes the heap has handed out and not had back, where the C library tells (glibc, no
// sanitizer); -1 elsewhere.
long long HeapInUse()
{
#if defined(__GLIBC__) && !defined(SOWTALLY_SHADOW_MEMORY)
    // glibc counts large blocks that it maps separately in hblkhd, not in uordblks, so bitmaps
    // could be missed without the sum.
    const struct mallinfo2 info = mallinfo2();
    return static_cast<long long>(info.uordblks + info.hblkhd);
#else
    return -1;
#endif
}

// The seed alone decides the pixels, so icons with different seeds differ and a mix-up between two
// cached bitmaps would show in a comparison.
QImage NoiseIcon(int side, quint32 seed)
{
    QImage image(side, side, QImage::Format_RGB32);
    QRandomGenerator random(seed);
    for (int y = 0; y < side; ++y)
        random.fillRange(reinterpret_cast<quint32 *>(image.scanLine(y)), side);
    return image;
}

// What one first request of a name gives in a folder prepared by `setUp`.
struct TLookupCase {
    // Becomes part of the test's name, so it has to be unique and made of letters, digits or
    // underscores.
    const char *label;
    std::function<void(IconStoreTest &)> setUp;
    // A std::string and not a char pointer, so that a name can hold a NUL byte, as the three bytes
    // of "a\0b" do.
    std::string name;
    // None expects a null pointer, Colour a bitmap whose top left pixel has `colour`, and Error a
    // thrown EImageError.
    enum { None, Colour, Error } outcome;
    // Read for the Colour outcome only; error rows write 0 here just to reach `message`.
    QRgb colour = 0;
    const char *message = ""; // for errors: the whole text, %1 standing for the file's full path
};

// IconStoreTest already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class IconLookupTest : public IconStoreTest, public testing::WithParamInterface<TLookupCase> {};

TEST_P(IconLookupTest, FirstRequest)
{
    const TLookupCase &c = GetParam();
    // Has to run before the first GetIcon, or the store would remember the state of the empty
    // folder.
    c.setUp(*this);
    switch (c.outcome) {
    case TLookupCase::None:
        EXPECT_EQ(Store.GetIcon(c.name), nullptr);
        break;
    case TLookupCase::Colour: {
        const QImage *icon = Store.GetIcon(c.name);
        // ASSERT leaves the test at once, which keeps the lines below from going through a null
        // pointer.
        ASSERT_NE(icon, nullptr);
        ASSERT_FALSE(icon->isNull());
        EXPECT_EQ(icon->pixel(0, 0), c.colour);
        break;
    }
    case TLookupCase::Error:
        try {
            Store.GetIcon(c.name);
            // Reached only when GetIcon returns. An exception of another type is not caught here
            // and fails the test through googletest.
            ADD_FAILURE() << "no error raised";
        } catch (const EImageError &e) {
            // Error rows must put their file in the crop folder, since the expected path is built
            // from it. The message shows native separators, so the path is converted before it
            // goes in for %1.
            const QString path = QDir::toNativeSeparators(Corps(QString::fromStdString(c.name) + ".png"));
            EXPECT_EQ(e.what(), QString::fromUtf8(c.message).replace(QStringLiteral("%1"), path).toStdString());
        }
        break;
    }
    // A hit, a miss, a refused name and an error each leave exactly one remembered entry.
    EXPECT_EQ(Store.EntryCount(), 1u);
}

using T = IconStoreTest;
// Fields follow the order of TLookupCase: label, setUp, name, outcome, colour, message. The
// expected texts are compared in full, so a change of wording in the store has to be repeated
// here.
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
         // Creates a directory called Foo.png. The lookup has to pass over it and go on to the
         // reward folder instead of reporting a damaged file.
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
         // The reward file matches letter for letter and still loses: other letter cases in the
         // crop folder come before anything in the reward folder.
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
    // Files that exist but cannot be shown.
    {"BadIdatCrc", [](T &t) { WriteFile(t.Corps("Foo.png"), WithBadIdatCrc(PngBytes(SolidImage(8, 8, kRed)))); },
     "Foo", TLookupCase::Error, 0, "Cannot load image. CRC error found in PNG file."},
    {"BadHeaderCrc", [](T &t) { WriteFile(t.Corps("Foo.png"), WithBadCrc(PngBytes(SolidImage(8, 8, kRed)), "IHDR")); },
     "Foo", TLookupCase::Error, 0, "Cannot load image. CRC error found in PNG file."},
    {"BadTransparencyCrc",
     [](T &t) {
         QImage palette(2, 2, QImage::Format_Indexed8);
         // The fully transparent first entry makes the PNG writer emit a tRNS chunk, which is the
         // one whose checksum is then spoiled.
         palette.setColorTable({qRgba(255, 0, 0, 0), qRgb(0, 0, 255)});
         palette.fill(0);
         WriteFile(t.Corps("Foo.png"), WithBadCrc(PngBytes(palette), "tRNS"));
     },
     "Foo", TLookupCase::Error, 0, "Cannot load image. CRC error found in PNG file."},
    {"BadCrcInATextChunkIsOfNoMatter",
     [](T &t) {
         // The explicit length of 10 (5 + 1 + 4) keeps the NUL that separates keyword and text in
         // a tEXt chunk.
         const QByteArray text = PngChunk("tEXt", QByteArray("Title\0Rose", 10));
         WriteFile(t.Corps("Foo.png"), WithBadCrc(WithChunkBefore(PngBytes(SolidImage(8, 8, kRed)), "IDAT", text), "tEXt"));
     },
     "Foo", TLookupCase::Colour, kRed},
    {"ZeroBytes", [](T &t) { WriteFile(t.Corps("Foo.png"), QByteArray()); }, "Foo", TLookupCase::Error, 0,
     "Cannot load image. The file %1 is not a PNG file."},
    {"NotAPng", [](T &t) { WriteFile(t.Corps("Foo.png"), "just text\n"); }, "Foo", TLookupCase::Error, 0,
     "Cannot load image. The file %1 is not a PNG file."},
    {"Truncated",
     [](T &t) {
         const QByteArray png = PngBytes(SolidImage(32, 32, kRed));
         WriteFile(t.Corps("Foo.png"), png.left(png.size() / 2));
     },
     "Foo", TLookupCase::Error, 0, "Cannot load image. The file %1 is damaged."},
    {"NoEnd",
     [](T &t) {
         const QByteArray png = PngBytes(SolidImage(8, 8, kRed));
         // ChunkType gives the position of the four type letters. The chunk begins 4 bytes earlier
         // with its length field, so the cut removes IEND completely and leaves the chunks before
         // it whole.
         WriteFile(t.Corps("Foo.png"), png.left(ChunkType(png, "IEND") - 4));
     },
     "Foo", TLookupCase::Error, 0, "Cannot load image. The file %1 is damaged."},
    {"InvalidChunkType",
     [](T &t) {
         // PNG allows only ASCII letters in a chunk type, so the spaces make this one invalid.
         WriteFile(t.Corps("Foo.png"), WithChunkBefore(PngBytes(SolidImage(8, 8, kRed)), "IDAT", PngChunk(" is ", "x")));
     },
     "Foo", TLookupCase::Error, 0, "Cannot load image. The file %1 is damaged."},
    {"CompressedDataBroken",
     [](T &t) { WriteFile(t.Corps("Foo.png"), WithIdatData(PngBytes(SolidImage(8, 8, kRed)), "not zlib data")); },
     "Foo", TLookupCase::Error, 0, "Cannot load image. The file %1 is damaged."},
    // One pixel, one row: a filter byte and three colour bytes. More compressed data than that
    // is a damaged file, however little the file itself weighs.
    {"ImageDataOfExactlyThePixels",
     [](T &t) { WriteFile(t.Corps("Foo.png"), PngFromImageData(1, 1, 8, 2, false, QByteArray("\0\xFF\0\0", 4))); },
     "Foo", TLookupCase::Colour, kRed},
    {"ImageDataInflatingFarPastThePixels",
     [](T &t) {
         // The first four bytes are the complete pixel row; 4 MB of zeros follow. They compress to
         // a few KB, so the limit on the file size does not catch them and the amount of inflated
         // data has to.
         const QByteArray bomb = QByteArray("\0\xFF\0\0", 4) + QByteArray(4 << 20, '\0');
         WriteFile(t.Corps("Foo.png"), PngFromImageData(1, 1, 8, 2, false, bomb));
     },
     "Foo", TLookupCase::Error, 0, "Cannot load image. The file %1 is damaged."},
    {"UnknownCriticalChunk",
     [](T &t) {
         // The capital first letter marks a chunk as critical in PNG: a decoder that does not know
         // it may not skip it.
         WriteFile(t.Corps("Foo.png"), WithChunkBefore(PngBytes(SolidImage(8, 8, kRed)), "IDAT", PngChunk("ABCD", "x")));
     },
     "Foo", TLookupCase::Error, 0, "Cannot load image. The file %1 is damaged or is not a plain PNG file."},
    {"DeclaresAbsurdSize",
     [](T &t) { WriteFile(t.Corps("Foo.png"), WithDeclaredSize(PngBytes(SolidImage(8, 8, kRed)), 5000, 5000)); },
     "Foo", TLookupCase::Error, 0,
     "Cannot load image. The image in %1 is 5000 x 5000 pixels; an icon may be at most 256 x 256 pixels."},
    {"OnePixelTooWide", [](T &t) { WriteFile(t.Corps("Foo.png"), PngBytes(SolidImage(257, 1, kRed))); }, "Foo",
     TLookupCase::Error, 0,
     "Cannot load image. The image in %1 is 257 x 1 pixels; an icon may be at most 256 x 256 pixels."},
    {"LargestAcceptedSide", [](T &t) { t.Put(t.Corps("Foo.png"), kBlue, 256); }, "Foo", TLookupCase::Colour, kBlue},
    {"FileOneByteTooLarge",
     [](T &t) {
         const QByteArray png = PngBytes(SolidImage(8, 8, kRed));
         // A chunk adds 12 bytes around its data: length, type and checksum, 4 each. For a PNG of
         // 100 bytes and the limit of 1048576, the filler is 1048465 bytes and the file 100 + 12 +
         // 1048465 = 1048577, one too many.
         const QByteArray filler = QByteArray(TIconStore::kMaxIconFileBytes - png.size() - 12 + 1, 'x');
         WriteFile(t.Corps("Foo.png"), WithChunkBefore(png, "IEND", PngChunk("tEXt", filler)));
     },
     "Foo", TLookupCase::Error, 0,
     "Cannot load image. The file %1 is larger than 1024 KB; an icon file may hold at most 1024 KB."},
    {"LargestAcceptedFile",
     [](T &t) {
         const QByteArray png = PngBytes(SolidImage(8, 8, kRed));
         // The same sum without the extra byte lands exactly on the limit, which is still
         // accepted.
         const QByteArray filler = QByteArray(TIconStore::kMaxIconFileBytes - png.size() - 12, 'x');
         WriteFile(t.Corps("Foo.png"), WithChunkBefore(png, "IEND", PngChunk("tEXt", filler)));
     },
     "Foo", TLookupCase::Colour, kRed},
};

// Names the tests by label, as in Cases/IconLookupTest.FirstRequest/CropFolder, so that one row
// can be run by filter.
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
    // Comparing pointers, not pixels, shows that the spellings share one entry and that the bitmap
    // has not moved.
    EXPECT_EQ(Store.GetIcon("FOO"), foo);
    EXPECT_EQ(Store.GetIcon("foo"), foo);
    EXPECT_EQ(Store.GetIcon("\xB8\xC6"), hedgehog); // ёЖ
    // Foo, Ёж and the 200 missing names; the other spellings add nothing.
    EXPECT_EQ(Store.EntryCount(), 202u);
}

TEST_F(IconStoreTest, DiskIsNotLookedAtAgainUntilReset)
{
    Put(Corps("Foo.png"), kRed);
    const QImage *foo = Store.GetIcon("Foo");
    EXPECT_EQ(Store.GetIcon("Bar"), nullptr);

    // The disk now says the opposite of what the store remembers: Foo is gone and Bar exists. The
    // answers below must still be the old ones, for the miss as well as for the hit.
    QFile::remove(Corps("Foo.png"));
    Put(Corps("Bar.png"), kBlue);
    EXPECT_EQ(Store.GetIcon("Foo"), foo);
    EXPECT_EQ(foo->pixel(0, 0), kRed);
    EXPECT_EQ(Store.GetIcon("BAR"), nullptr);
    EXPECT_FALSE(Store.GetScaledIcon("Bar", 5).has_value());
    EXPECT_EQ(Store.EntryCount(), 2u);

    // Drops the entries, so `foo` is not used after this call.
    Store.Reset();
    EXPECT_EQ(Store.EntryCount(), 0u);
    EXPECT_EQ(Store.GetIcon("Foo"), nullptr);
    const QImage *bar = Store.GetIcon("Bar");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->pixel(0, 0), kBlue);
}

QtMessageHandler gPreviousHandler = nullptr;
// Kept outside the test because a Qt message handler is a plain function and cannot capture
// anything. The handler counts messages without passing them on.
int gForeignMessages = 0;
void CountingHandler(QtMsgType, const QMessageLogContext &, const QString &) { ++gForeignMessages; }

TEST_F(IconStoreTest, DamagedFileRaisesOnceThenGivesAnEmptyBitmap)
{
    WriteFile(Corps("Bad.png"), WithBadIdatCrc(PngBytes(SolidImage(8, 8, kRed))));
    // Installed before the request, so that anything logged while the file is read gets counted.
    gPreviousHandler = qInstallMessageHandler(CountingHandler);
    gForeignMessages = 0;
    EXPECT_THROW(Store.GetIcon("Bad"), EImageError);
    // The checksum is checked before any decoder runs: nothing is logged, and the handler is untouched.
    EXPECT_EQ(gForeignMessages, 0);
    // Shows that the counting handler is still in place: had the store left another one installed,
    // the count would stay 0.
    qWarning("after decoding");
    EXPECT_EQ(gForeignMessages, 1);
    // The checks since the handler was installed are EXPECT ones, which do not leave the test, so
    // a failure there cannot skip this line.
    qInstallMessageHandler(gPreviousHandler);

    const QImage *bad = nullptr;
    EXPECT_NO_THROW(bad = Store.GetIcon("BAD"));
    // A damaged file gives a bitmap without pixels, a missing one a null pointer; callers can tell
    // the two apart.
    ASSERT_NE(bad, nullptr);
    EXPECT_TRUE(bad->isNull());
    std::optional<QImage> scaled;
    // The scaled copy of an empty bitmap is a white square of the size asked for, not an empty
    // optional.
    EXPECT_NO_THROW(scaled = Store.GetScaledIcon("bad", 12));
    ASSERT_TRUE(scaled.has_value());
    EXPECT_EQ(scaled->size(), QSize(12, 12));
    EXPECT_EQ(scaled->depth(), 24);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x)
            ASSERT_EQ(scaled->pixel(x, y), qRgb(255, 255, 255)) << x << "," << y;
    EXPECT_EQ(Store.EntryCount(), 1u);
}

// Many icons pass through a small budget: the pixels held stay within it, the icon used longest
// ago goes first, an icon that went comes back with the same pixels, and a damaged file keeps
// its one error box.
TEST_F(IconStoreTest, PixelsStayWithinTheBudgetAndComeBackTheSame)
{
    constexpr int kSide = 64;                          // 16 KiB of pixels each
    // 16 x 64 x 64 x 4 = 262144 bytes, while the 200 noise icons together need 3276800, so most of
    // them have to go along the way.
    constexpr std::size_t kBudget = 16 * kSide * kSide * 4; // sixteen of them
    constexpr int kIcons = 200;
    for (int i = 0; i < kIcons; ++i)
        WriteFile(Corps(QStringLiteral("n%1.png").arg(i)), PngBytes(NoiseIcon(kSide, quint32(i))));
    Put(Corps("Kept.png"), kGreen, kSide);
    WriteFile(Corps("Bad.png"), WithBadIdatCrc(PngBytes(SolidImage(8, 8, kRed))));

    // A store of its own, because the fixture's store is built without this small budget.
    TIconStore store(Dir.path(), kBudget);
    EXPECT_THROW(store.GetIcon("Bad"), EImageError);
    // A copy, not a pointer: the store may drop its bitmap later, and the copy keeps the pixels
    // for the comparison at the end.
    const QImage first = *store.GetIcon("n0");
    const std::optional<QImage> firstScaled = store.GetScaledIcon("n0", 19);
    ASSERT_NE(store.GetIcon("Kept"), nullptr);
    // Kept is asked for after every other icon, so it is never the one used longest ago and
    // never needs its file again.
    ASSERT_TRUE(QFile::remove(Corps("Kept.png")));

    // Taken after the copies and the first entries exist, so that these are not counted as growth.
    const long long heapBefore = HeapInUse();
    for (int i = 1; i < kIcons; ++i) {
        const std::string name = "n" + std::to_string(i);
        const QImage *icon = store.GetIcon(name);
        // Checked before the next request, which may push bitmaps out.
        ASSERT_TRUE(icon && icon->size() == QSize(kSide, kSide)) << name;
        const QImage *kept = store.GetIcon("Kept");
        ASSERT_TRUE(kept && !kept->isNull() && kept->pixel(0, 0) == kGreen) << name;
        ASSERT_LE(store.PixelBytes(), kBudget) << name;
    }
    // The heap's own count, beside the store's: what the store kept grew by no more than the
    // budget and the names it remembers (well under 1 KB each), not by 199 icons.
    if (heapBefore >= 0) {
        // The bound is 262144 + 200 x 1024 = 466944 bytes; keeping all 199 icons of the loop would
        // take 3260416.
        EXPECT_LT(HeapInUse() - heapBefore, static_cast<long long>(kBudget + kIcons * 1024));
    }

    const QImage *again = store.GetIcon("N0"); // decoded again from its file
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(*again, first);
    EXPECT_EQ(store.GetScaledIcon("n0", 19), firstScaled);
    const QImage *bad = nullptr;
    // The damaged file was asked for before all the icons, and its entry still remembers that the
    // error was raised.
    EXPECT_NO_THROW(bad = store.GetIcon("bad"));
    ASSERT_NE(bad, nullptr);
    EXPECT_TRUE(bad->isNull());
    // The 200 noise icons, Kept and Bad: dropping pixels does not drop the entry.
    EXPECT_EQ(store.EntryCount(), kIcons + 2u);
}

TEST_F(IconStoreTest, ScaledCopyIsSquare24BitAndLeavesTheCacheAlone)
{
    // Deliberately not square, so the scaled copy has to change the proportions.
    WriteFile(Corps("Tall.png"), PngBytes(SolidImage(16, 48, kGreen)));
    const QImage *cached = Store.GetIcon("Tall");
    ASSERT_NE(cached, nullptr);
    std::optional<QImage> scaled = Store.GetScaledIcon("Tall", 19);
    ASSERT_TRUE(scaled.has_value());
    EXPECT_EQ(scaled->size(), QSize(19, 19));
    EXPECT_EQ(scaled->format(), QImage::Format_RGB888);
    EXPECT_FALSE(scaled->hasAlphaChannel());
    // The far corner is green, so the picture is stretched over the whole square and not fitted in
    // with a border.
    EXPECT_EQ(scaled->pixel(18, 18), kGreen);
    // Painting over the copy must not reach the cached bitmap, which is checked next.
    scaled->fill(Qt::black);
    EXPECT_EQ(cached->size(), QSize(16, 48));
    EXPECT_EQ(cached->pixel(0, 0), kGreen);
}

// Transparency is ignored: a pixel keeps the colour stored for it, whatever its alpha.
TEST_F(IconStoreTest, TransparentPixelsKeepTheirStoredColour)
{
    // ARGB32 stores colours unmultiplied, so red survives an alpha of 0; a premultiplied format
    // would turn it into black.
    QImage rgba(2, 1, QImage::Format_ARGB32);
    rgba.setPixel(0, 0, qRgba(255, 0, 0, 0));
    rgba.setPixel(1, 0, qRgba(0, 255, 0, 128));
    WriteFile(Corps("Rgba.png"), PngBytes(rgba));

    QImage palette(2, 1, QImage::Format_Indexed8);
    palette.setColorTable({qRgba(0, 0, 255, 0), qRgba(200, 100, 50, 255)});
    palette.setPixel(0, 0, 0);
    palette.setPixel(1, 0, 1);
    WriteFile(Corps("Palette.png"), PngBytes(palette));

    // At side 2 the 2 x 1 picture keeps its width and only doubles in height, so neighbouring
    // colours do not mix and exact values can be expected.
    const std::optional<QImage> a = Store.GetScaledIcon("Rgba", 2);
    ASSERT_TRUE(a.has_value());
    EXPECT_EQ(a->pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(a->pixel(1, 0), qRgb(0, 255, 0));
    const std::optional<QImage> p = Store.GetScaledIcon("Palette", 2);
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(p->pixel(0, 0), qRgb(0, 0, 255));
    EXPECT_EQ(p->pixel(1, 0), qRgb(200, 100, 50));
}

// Text chunks are not inflated and 16-bit pixels are not kept: a cached bitmap costs four bytes
// a pixel whatever the file holds.
TEST_F(IconStoreTest, CachedBitmapHoldsOnlyPixelsAtEightBitsPerChannel)
{
    QByteArray texts = PngBytes(SolidImage(32, 32, kRed));
    for (int i = 0; i < 5; ++i)
        texts = WithChunkBefore(texts, "IDAT", CompressedTextChunk(200000));
    texts = WithChunkBefore(texts, "IDAT", PngChunk("tEXt", QByteArray("Title\0Rose", 10)));
    WriteFile(Corps("Texts.png"), texts);

    QImage deep(64, 64, QImage::Format_RGBA64);
    // A 16-bit channel is 257 times its 8-bit value: 0x8080 becomes 128 and 0x4040 becomes 64, the
    // numbers expected below.
    deep.fill(QColor::fromRgba64(0xFFFF, 0, 0x8080, 0x4040));
    const QByteArray deepPng = PngBytes(deep);
    // The bit depth follows the signature (8 bytes), the chunk's length and type (8), and width
    // and height (8), hence offset 24.
    ASSERT_EQ(deepPng[24], 16) << "the fixture is a 16-bit file";
    WriteFile(Corps("Deep.png"), deepPng);

    const QImage *text = Store.GetIcon("Texts");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->pixel(31, 31), kRed);
    EXPECT_TRUE(text->textKeys().isEmpty()) << text->textKeys().join(',').toStdString();
    EXPECT_EQ(text->sizeInBytes(), 32 * 32 * 4);

    const QImage *d = Store.GetIcon("Deep");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->format(), QImage::Format_ARGB32);
    // 16384 bytes; at 16 bits per channel it would be 32768.
    EXPECT_EQ(d->sizeInBytes(), 64 * 64 * 4);
    EXPECT_EQ(d->pixel(10, 10), qRgba(255, 0, 128, 64)); // the stored colour, not premultiplied
    const std::optional<QImage> scaled = Store.GetScaledIcon("Deep", 19);
    ASSERT_TRUE(scaled.has_value());
    EXPECT_EQ(scaled->pixel(9, 9), qRgb(255, 0, 128));
}

// Another letter case of a name is found through one listing of each folder, however many
// names are asked for; Reset drops the listing.
TEST_F(IconStoreTest, IconFolderIsListedOncePerResetForAnyNumberOfMissingNames)
{
    constexpr int kFiles = 20000;
    // QFile creates files but no folders, so the folder has to exist before the loop.
    QDir().mkpath(Corps(""));
    for (int i = 0; i < kFiles; ++i) {
        QFile f(Corps(QStringLiteral("filler%1.png").arg(i, 5, 10, QLatin1Char('0'))));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    Put(Corps("Wanted.PNG"), kGreen);

    // Without a kept listing, 300 misses in two folders could take 600 listings.
    for (int i = 0; i < 300; ++i)
        ASSERT_EQ(Store.GetIcon("missing" + std::to_string(i)), nullptr);
    const QImage *wanted = Store.GetIcon("wanted");
    ASSERT_NE(wanted, nullptr);
    EXPECT_EQ(wanted->pixel(0, 0), kGreen);
    EXPECT_EQ(Store.FolderListings(), 2u); // the crop folder and the (missing) reward folder

    Store.Reset();
    Put(Corps("Late.PNG"), kBlue);
    const QImage *late = Store.GetIcon("late");
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(late->pixel(0, 0), kBlue);
    // Where file names ignore case, "late" opens Late.PNG without a listing; a missing name
    // needs both folders listed again on every platform.
    EXPECT_EQ(Store.GetIcon("missing0"), nullptr);
    // The counter runs on across Reset: two listings before it and two after.
    EXPECT_EQ(Store.FolderListings(), 4u);
}

} // namespace
