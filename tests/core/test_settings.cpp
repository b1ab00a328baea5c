/*
 * Writes settings to an ini file in a temporary folder, reads them back and compares the whole
 * TSettings value, so a field lost on the way shows up as a mismatch. Some tests go through
 * WriteSettings first; others put raw bytes in the file to see how ReadSettings takes damaged or
 * oversized input. The exact text is checked as well where the layout or foreign content of the
 * file must survive a save. A failed read is expected to give the defaults and a failed write to
 * return false.
 */
#include "storage/settings.h"

#include "support/file_helpers.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

using namespace std::string_view_literals;

namespace {

// GoogleTest builds a new fixture object for each test, so each one starts with an empty folder
// and no settings file.
class SettingsFile : public ::testing::Test {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so no test runs against an
    // unusable folder.
    void SetUp() override { ASSERT_TRUE(FDir.isValid()); }
    QString Path() const { return FDir.filePath(QStringLiteral("sowtally.ini")); }

    QTemporaryDir FDir;
};

// The view flags, OnTop, the order, AutoSave, the position and the size all differ from the
// defaults, so one that is not written or not read falls back and breaks the equality. The plan
// fields stay at their defaults. Left is negative to carry a sign through the file.
TSettings Changed()
{
    TSettings s;
    s.View.mLevel = false;
    s.View.mCost = false;
    s.View.mStyle = true;
    s.View.mCostColor = true;
    s.OnTop = true;
    s.SortOrder = TSortOrder::Name;
    s.AutoSave = true;
    s.Position = QPoint(-120, 35);
    s.Size = QSize(610, 402);
    return s;
}

} // namespace

// With WithExtension the last suffix goes, whatever its case, and the base name keeps its own:
// Tally.EXE gives Tally.ini. With NoExtension the dot in the folder my.tools must not be taken for
// the start of a suffix.
TEST(SettingsFileName, IsTheLinkFilesNameWithIni)
{
    EXPECT_EQ(SettingsFileName("C:/Games/Sowtally/sowtally.exe", TExecutableNaming::WithExtension), "sowtally.ini");
    EXPECT_EQ(SettingsFileName("/opt/my.tools/sowtally", TExecutableNaming::NoExtension), "sowtally.ini");
    EXPECT_EQ(SettingsFileName("/opt/tally/Tally.EXE", TExecutableNaming::WithExtension), "Tally.ini");
}

// The defaults are the program's look before any setting was kept.
TEST_F(SettingsFile, MissingGivesTheDefaults)
{
    const TSettings s = ReadSettings(Path());
    EXPECT_TRUE(s.View.mLevel);
    EXPECT_TRUE(s.View.mCost);
    EXPECT_FALSE(s.View.mStyle);
    EXPECT_FALSE(s.View.mCostColor);
    EXPECT_FALSE(s.OnTop);
    EXPECT_EQ(s.SortOrder, TSortOrder::File);
    EXPECT_FALSE(s.AutoSave);
    EXPECT_FALSE(s.Position);
    EXPECT_FALSE(s.Size);
    EXPECT_EQ(s, TSettings());
}

TEST_F(SettingsFile, WrittenSettingsReadBackAndTheRestOfTheFileIsKept)
{
    WriteBytes(Path(), "; mine\r\n[Sort]\r\nOrder=Cost\r\nMine=7\r\n[Other]\r\nx=1\r\n");
    ASSERT_TRUE(WriteSettings(Path(), Changed()));
    EXPECT_EQ(ReadSettings(Path()), Changed());
    const std::string bytes = ReadBytes(Path());
    // Searching backwards from position 0 can match only at the start, so this is a prefix test:
    // Order changes in place, the foreign lines around it stay, and new sections come after them.
    EXPECT_EQ(bytes.rfind("; mine\r\n[Sort]\r\nOrder=Name\r\nMine=7\r\n[Other]\r\nx=1\r\n", 0), 0u) << bytes;
    EXPECT_NE(bytes.find("[View]\r\nLevel=0\r\nCost=0\r\nStyle=1\r\nCostColor=1\r\nOnTop=1\r\n"), std::string::npos) << bytes;
    EXPECT_NE(bytes.find("[Window]\r\nLeft=-120\r\nTop=35\r\nWidth=610\r\nHeight=402\r\n"), std::string::npos) << bytes;

    // Every order reads back as written.
    for (TSortOrder order : {TSortOrder::File, TSortOrder::Level, TSortOrder::Name, TSortOrder::Cost}) {
        // The file still holds the order of the pass before, at first Name from Changed(), so a
        // write that did nothing would be noticed.
        TSettings s;
        s.SortOrder = order;
        ASSERT_TRUE(WriteSettings(Path(), s));
        EXPECT_EQ(ReadSettings(Path()).SortOrder, order);
    }
}

// Each damaged key falls back to its own default; the others are read as written.
TEST_F(SettingsFile, DamagedKeysFallBackOneByOne)
{
    struct Case {
        const char *name;
        // A view with its own length, because the garbage case contains zero bytes; its sv suffix
        // keeps the bytes after them, where a plain literal would end at the first.
        std::string_view file;
        TSettings expected;
    };
    // Builds an expected value from the defaults plus the keys that should survive, so each case
    // states only its differences.
    const auto with = [](auto change) {
        TSettings s;
        change(s);
        return s;
    };
    // Position and size each stand or fall as a pair, independently of each other. Left=10 without
    // Top drops the position but keeps 500 by 300, and Width=100001 drops the size although
    // Height=300 is fine. Flags accept 0 and 1 in decimal or hexadecimal, so $1 is true while 2
    // and 1x leave the default.
    const Case cases[] = {
        {"flags other than 0 and 1", "[View]\nLevel=2\nCost=yes\nStyle=-1\nCostColor=\nOnTop=on\n[Edit]\nAutoSave=1x\n", TSettings()},
        {"flags in hexadecimal and blanks", "[view]\n  LEVEL = 0x0 \nStyle=$1\nontop=0x1\n[EDIT]\nautosave= 1\n",
         with([](TSettings &s) { s.View.mLevel = false; s.View.mStyle = true; s.OnTop = true; s.AutoSave = true; })},
        {"unknown order", "[Sort]\nOrder=Price\n[View]\nCost=0\n", with([](TSettings &s) { s.View.mCost = false; })},
        {"order in any case, quoted", "[Sort]\nOrder=\"level\"\n", with([](TSettings &s) { s.SortOrder = TSortOrder::Level; })},
        {"left without top", "[Window]\nLeft=10\nWidth=500\nHeight=300\n",
         with([](TSettings &s) { s.Size = QSize(500, 300); })},
        {"top not a number", "[Window]\nLeft=10\nTop=1e3\n", TSettings()},
        {"size of zero or negative", "[Window]\nLeft=0\nTop=0\nWidth=0\nHeight=-5\n",
         with([](TSettings &s) { s.Position = QPoint(0, 0); })},
        {"coordinates far off any screen", "[Window]\nLeft=2147483647\nTop=5\nWidth=100001\nHeight=300\n", TSettings()},
        {"negative coordinates", "[Window]\nLeft=-1280\nTop=-4\n", with([](TSettings &s) { s.Position = QPoint(-1280, -4); })},
        {"keys in the wrong section", "[Window]\nLevel=0\nAutoSave=1\n[View]\nLeft=3\nTop=3\n", TSettings()},
        {"binary garbage", "\x01\xff[\x00\x00=\xfe\n\nLevel=0"sv, TSettings()},
    };
    for (const Case &c : cases) {
        WriteBytes(Path(), c.file);
        EXPECT_EQ(ReadSettings(Path()), c.expected) << c.name;
    }
}

// A file far larger than any settings file is not ours: it is neither read nor replaced.
TEST_F(SettingsFile, AHugeFileIsNeitherReadNorWritten)
{
    std::string huge = "[View]\r\nLevel=0\r\n";
    // One byte over the limit is the smallest size that must be refused. Level=0 at the front
    // would turn mLevel off if the file were read after all.
    huge.resize(MaxSettingsFileSize + 1, ';');
    WriteBytes(Path(), huge);
    EXPECT_EQ(ReadSettings(Path()), TSettings());
    EXPECT_FALSE(WriteSettings(Path(), Changed()));
    EXPECT_EQ(ReadBytes(Path()), huge);
}

TEST_F(SettingsFile, AFolderThatIsNotThereIsNotWrittenAndNothingIsRaised)
{
    const QString inMissing = FDir.filePath(QStringLiteral("gone/sowtally.ini"));
    EXPECT_FALSE(WriteSettings(inMissing, Changed()));
    EXPECT_EQ(ReadSettings(inMissing), TSettings());
    // A folder of that name.
    ASSERT_TRUE(QDir(FDir.path()).mkdir(QStringLiteral("sowtally.ini")));
    EXPECT_FALSE(WriteSettings(Path(), Changed()));
    EXPECT_EQ(ReadSettings(Path()), TSettings());
}

// The plan window's keys appear once the plan has been opened, and then stay; until then the
// file is what it was before there was a plan.
TEST_F(SettingsFile, ThePlanWindowsPlaceAndOpenStateReadBack)
{
    ASSERT_TRUE(WriteSettings(Path(), TSettings()));
    EXPECT_EQ(ReadBytes(Path()).find("[Plan]"), std::string::npos);

    TSettings s = Changed();
    s.PlanOpen = true;
    s.PlanPosition = QPoint(30, -8);
    s.PlanSize = QSize(560, 300);
    ASSERT_TRUE(WriteSettings(Path(), s));
    EXPECT_EQ(ReadSettings(Path()), s);
    EXPECT_NE(ReadBytes(Path()).find("[Plan]\r\nOpen=1\r\nLeft=30\r\nTop=-8\r\nWidth=560\r\nHeight=300\r\n"),
              std::string::npos);

    // Clearing the optionals does not remove their keys: Left=30 and Top=-8 stay in the file while
    // Open is rewritten, so the value read back differs from the one just saved.
    s.PlanOpen = false;
    s.PlanPosition.reset();
    s.PlanSize.reset();
    ASSERT_TRUE(WriteSettings(Path(), s));
    const TSettings read = ReadSettings(Path());
    EXPECT_FALSE(read.PlanOpen);
    EXPECT_EQ(read.PlanPosition, QPoint(30, -8)); // a place once known is kept
}
