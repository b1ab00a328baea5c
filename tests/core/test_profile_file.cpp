/*
 * Exercises TProfileFile, which takes in a whole profile file when it is made, serves reads and
 * writes from memory, and writes to disk in Flush. Tests lay down bytes with Open or WriteBytes,
 * act on the store, flush it, and compare the bytes or read them through a new store. Names are
 * matched whatever their case, the first of equal names wins, and lines that a change does not
 * concern must stay byte for byte. WriteIniValue, near the end, decides by type and value whether
 * a key is written or removed.
 */
#include "storage/profile_file.h"

#include "model/byte_text.h"
#include "support/file_helpers.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <optional>
#include <random>
#include <set>

namespace {

// Passed as the default to ReadText, so that a missing key can be told from one with an empty
// value.
const std::string kAbsent = "<absent>";

class ProfileFileTest : public ::testing::Test {
protected:
    QString Path(const char *name = "test.cfg") const { return FDir.filePath(QString::fromUtf8(name)); }

    // A store over a file holding `content`.
    TProfileFile Open(std::string_view content)
    {
        // The bytes must be on disk before the store is made, because it does not look at the file
        // again for later reads.
        WriteBytes(Path(), content);
        return TProfileFile(Path());
    }

    QTemporaryDir FDir;
};

TEST_F(ProfileFileTest, ReadsFilesAsWindowsReadsThem)
{
    struct Case { const char *name; std::string content; const char *section; const char *key; std::string expected; };
    // Each row is one file and one look-up. Blanks around names and values go, then at most one
    // pair of like quotes, so quoted blanks survive. A key ends at the first equals sign, which
    // makes k==v read as "=v". A semicolon starts a comment only at the start of a line.
    const Case cases[] = {
        {"crlf", "[Rose]\r\nLevel=5\r\nCost=7\r\n", "Rose", "Cost", "7"},
        {"lf", "[Rose]\nLevel=5\nCost=7\n", "Rose", "Cost", "7"},
        {"cr", "[Rose]\rLevel=5\rCost=7\r", "Rose", "Cost", "7"},
        {"no final line end", "[Rose]\r\nCost=7", "Rose", "Cost", "7"},
        {"blank lines", "\r\n\r\n[Rose]\r\n\r\n   \r\nCost=7\r\n", "Rose", "Cost", "7"},
        {"spaces and tabs around", " \t[ Rose\t] \r\n\t Cost \t=\t 7 x \t\r\n", "Rose", "Cost", "7 x"},
        {"key ends at first equals", "[Rose]\r\nk==v\r\n", "Rose", "k", "=v"},
        {"no inline comment", "[Rose]\r\nk=v ; c\r\n", "Rose", "k", "v ; c"},
        {"double quotes stripped", "[Rose]\r\nk=\" a b \"\r\n", "Rose", "k", " a b "},
        {"single quotes stripped", "[Rose]\r\nk='a'\r\n", "Rose", "k", "a"},
        {"empty quotes", "[Rose]\r\nk=\"\"\r\n", "Rose", "k", ""},
        {"one pair only", "[Rose]\r\nk=\"a\" \"b\"\r\n", "Rose", "k", "a\" \"b"},
        {"lone quote kept", "[Rose]\r\nk=\"\r\n", "Rose", "k", "\""},
        {"unlike quotes kept", "[Rose]\r\nk='a\"\r\n", "Rose", "k", "'a\""},
        {"semicolon comment", "[Rose]\r\n  ;k=1\r\n", "Rose", ";k", kAbsent},
        {"hash is a key", "[Rose]\r\n#k=1\r\n", "Rose", "#k", "1"},
        {"line without equals", "[Rose]\r\nk\r\n", "Rose", "k", kAbsent},
        {"present and empty", "[Rose]\r\nk=\r\n", "Rose", "k", ""},
        {"first key wins", "[Rose]\r\nk=1\r\nK=2\r\n", "Rose", "k", "1"},
        {"first section wins", "[Rose]\r\nk=1\r\n[ROSE]\r\nk=2\r\n", "rose", "k", "1"},
        {"key before any section", "k=1\r\n[Rose]\r\n", "", "k", kAbsent},
        {"latin case-blind", "[Rose]\r\nLevel=5\r\n", "ROSE", "level", "5"},
        {"cyrillic case-blind", "[\xD0\xEE\xE7\xE0]\r\n\xCA=5\r\n", "\xD0\xCE\xC7\xC0", "\xEA", "5"},
        {"yo case-blind", "[\xB8]\r\nk=5\r\n", "\xA8", "k", "5"},
        {"utf8 bom", "\xEF\xBB\xBF[Rose]\r\nk=1\r\n", "Rose", "k", "1"},
        {"text after header", "[Rose] ; note\r\nk=1\r\n", "Rose", "k", "1"},
        {"bracket in name", "[[Ripe] Rose]\r\nk=1\r\n", "[Ripe] Rose", "k", "1"},
        {"missing key", "[Rose]\r\nk=1\r\n", "Rose", "j", kAbsent},
        {"missing section", "[Rose]\r\nk=1\r\n", "Iron", "k", kAbsent},
    };
    // A section larger than the store keeps split is read line by line at each look-up: a long
    // comment at the end of the file makes each case's last section such a one.
    const std::string longComment = "\r\n;" + std::string(70000, 'c') + "\r\n";
    for (const Case &c : cases)
        for (const std::string &tail : {std::string(), longComment}) {
            // Each case runs twice, as it is and with the long comment behind it, and both ways of
            // reading must agree.
            const TProfileFile file = Open(c.content + tail);
            EXPECT_EQ(file.ReadText(c.section, c.key, kAbsent), c.expected) << c.name << (tail.empty() ? "" : ", large");
        }
}

TEST_F(ProfileFileTest, ListsNamesInFileOrderWithDuplicates)
{
    const TProfileFile file = Open("[B]\r\nz=1\r\n;c=0\r\nline\r\na=\"2\"\r\nZ=3\r\n[A]\r\n[b]\r\nq=9\r\n");
    EXPECT_EQ(file.ListSections(), (std::vector<std::string>{"B", "A", "b"}));
    // [B] comes first and hides [b], so q is not listed. Both spellings of z are, as the list does
    // not drop duplicates.
    EXPECT_EQ(file.ListKeys("b"), (std::vector<std::string>{"z", "a", "Z"}));
    // Values are looked up by name, so the second z shows the first one's value: Z=1, although its
    // own line says 3.
    EXPECT_EQ(file.ListLines("B"), (std::vector<std::string>{"z=1", "a=2", "Z=1"}));
    // A section without keys and a section that does not exist give the same empty list.
    EXPECT_TRUE(file.ListKeys("A").empty());
    EXPECT_TRUE(file.ListKeys("C").empty());
}

TEST_F(ProfileFileTest, MissingFileReadsEmpty)
{
    const TProfileFile file(Path("missing.cfg"));
    EXPECT_TRUE(file.ListSections().empty());
    EXPECT_EQ(file.ReadText("Rose", "k", "d"), "d");
    EXPECT_EQ(file.ReadInteger("Rose", "k", -1), -1);
}

TEST_F(ProfileFileTest, ContentGivenInMemoryReadsAsTheFileAndFlushesToItsPath)
{
    // Different content lies on disk to show that it is neither read nor merged when content is
    // passed in, and that Flush replaces it.
    WriteBytes(Path(), "[Other]\r\nk=on disk\r\n");
    TProfileFile file(Path(), "\xEF\xBB\xBF[Rose]\nk = ' v '\n");
    EXPECT_EQ(file.FileName(), QFileInfo(Path()).absoluteFilePath());
    EXPECT_EQ(file.ListSections(), std::vector<std::string>{"Rose"});
    EXPECT_EQ(file.ReadText("rose", "K", "d"), " v ");

    file.WriteText("Rose", "j", "2");
    file.Flush();
    // The new line takes the LF ends of the content, and the line with k keeps its blanks and
    // quotes because nothing wrote to it.
    EXPECT_EQ(ReadBytes(Path()), "\xEF\xBB\xBF[Rose]\nk = ' v '\nj=2\n");
}

TEST_F(ProfileFileTest, NameListLeavesOutANameThatDoesNotFitWhole)
{
    // 163 names of 99 bytes take 163 * 100 bytes plus the closing zero: 16301 of 16384.
    // A last name of 82 bytes then fits exactly; one of 83 does not, nor does any after it.
    struct Case { const char *name; std::size_t lastSize; std::size_t listed; };
    const Case cases[] = {{"fits exactly", 82, 164}, {"one byte over", 83, 163}};
    for (const Case &c : cases) {
        std::string sections, keys = "[K]\r\n";
        std::vector<std::string> names;
        // The suffix runs from 100 to 262, so it has three digits throughout: each name is 96 + 3
        // = 99 bytes long and no two are equal.
        for (int i = 0; i < 163; ++i)
            names.push_back(std::string(96, 'a' + i % 26) + std::to_string(100 + i));
        names.push_back(std::string(c.lastSize, 'z'));
        // In the second case this short name would still fit in the space left, so its absence
        // shows that the list ends at the first name that does not fit.
        names.push_back("X");
        for (const std::string &n : names) {
            sections += "[" + n + "]\r\n";
            keys += n + "=1\r\n";
        }
        const std::vector<std::string> expected(names.begin(), names.begin() + c.listed);
        // The same limit is checked for section names and for the keys of one section.
        EXPECT_EQ(Open(sections).ListSections(), expected) << c.name;
        EXPECT_EQ(Open(keys).ListKeys("K"), expected) << c.name;
    }
}

TEST_F(ProfileFileTest, ReadsValuesThroughTheValueBuffer)
{
    const std::string value(3000, 'v');
    const TProfileFile file = Open("[Rose]\r\nk=" + value + "\r\n");
    // A longer value is cut without an error: the last 953 of the 3000 bytes are lost to the
    // reader.
    EXPECT_EQ(file.ReadText("Rose", "k", ""), value.substr(0, 2047));
    EXPECT_EQ(file.ListLines("Rose"), std::vector<std::string>{"k=" + value.substr(0, 2047)});
}

TEST_F(ProfileFileTest, ReadIntegerAndReadFlagUseTheTextRule)
{
    struct Case { const char *line; int integer; bool flagDefaultFalse; bool flagDefaultTrue; };
    // -7 is the default and appears in no line, so it marks the texts that are not numbers: empty,
    // "yes" or a missing key. A flag falls back to its default in the same cases and is otherwise
    // true for anything but 0, -1 included. 0x1F4 is 256 + 240 + 4 = 500.
    const Case cases[] = {
        {"k=1", 1, true, true},       {"k=2", 2, true, true},     {"k=-1", -1, true, true},
        {"k=0", 0, false, false},     {"k=yes", -7, false, true}, {"k=", -7, false, true},
        {"j=1", -7, false, true},     {"k=0x1F4", 500, true, true}, {"k= 42 ", 42, true, true},
        {"k=\"9\"", 9, true, true},
    };
    for (const Case &c : cases) {
        const TProfileFile file = Open(std::string("[S]\r\n") + c.line + "\r\n");
        EXPECT_EQ(file.ReadInteger("S", "k", -7), c.integer) << c.line;
        EXPECT_EQ(file.ReadFlag("S", "k", false), c.flagDefaultFalse) << c.line;
        EXPECT_EQ(file.ReadFlag("S", "k", true), c.flagDefaultTrue) << c.line;
    }
}

TEST_F(ProfileFileTest, WritesNewFilesWithCrlf)
{
    TProfileFile file(Path());
    file.WriteInteger("Ripe Rose", "Level", 12);
    // Written as a difference because 2147483648 does not fit an int, so the smallest int has no
    // literal of its own.
    file.WriteInteger("Ripe Rose", "Cost", -2147483647 - 1);
    file.WriteFlag("Ripe Rose", "RewardType", true);
    // An empty value is still written as a key, which is not the same as deleting it.
    file.WriteText("Iron", "Icon", "");
    file.Flush();
    EXPECT_EQ(ReadBytes(Path()), "[Ripe Rose]\r\nLevel=12\r\nCost=-2147483648\r\nRewardType=1\r\n[Iron]\r\nIcon=\r\n");
}

TEST_F(ProfileFileTest, SaveKeepsTheRestOfTheFile)
{
    TProfileFile file = Open(TestData("kept_layout.cfg"));
    // The edits replace, add and delete under mixed spellings such as Rose and rose, which name
    // one section.
    file.WriteText("Rose", "Cost", "200");
    file.WriteText("rose", "Icon", "rose");
    file.WriteText("Rose", "Level", "12");
    file.DeleteKey("Iron", "ICON");
    file.WriteText("Iron", "Level", "3");
    file.EraseSection("UNKNOWN");
    file.WriteText("New", "Level", "1");
    file.Flush();
    // Whole files are compared, so a change to a comment, a blank line or the order would show as
    // well.
    EXPECT_EQ(ReadBytes(Path()), TestData("kept_layout.expected.cfg"));
}

TEST_F(ProfileFileTest, WritesLandInTheirSectionsWhateverTheOrder)
{
    TProfileFile file = Open("[a]\r\nk=1\r\n\r\n[b]\r\nk=2\r\n; end\r\n[c]\r\nk=3");
    file.WriteText("a", "k", "10");
    file.WriteText("b", "n", "20");
    file.WriteText("a", "n", "11"); // back to a section written before another
    file.WriteText("b", "m", "21");
    file.WriteText("d", "k", "4");  // after a last line without its end
    // Reads see the pending writes before anything is flushed.
    EXPECT_EQ(file.ReadText("a", "n", ""), "11");
    EXPECT_EQ(file.ReadText("c", "k", ""), "3");
    EXPECT_EQ(file.ListKeys("B"), (std::vector<std::string>{"k", "n", "m"}));
    file.Flush();
    // A new key goes right after the last key of its section: n=11 stands before the blank line,
    // and n=20 and m=21 before the comment. The unended k=3 gets a line end first, or [d] would
    // run into it.
    EXPECT_EQ(ReadBytes(Path()),
              "[a]\r\nk=10\r\nn=11\r\n\r\n[b]\r\nk=2\r\nn=20\r\nm=21\r\n; end\r\n[c]\r\nk=3\r\n[d]\r\nk=4\r\n");
}

TEST_F(ProfileFileTest, KeepsTheFilesOwnLineEndsAndByteOrderMark)
{
    struct Case { const char *name; std::string before; std::string after; };
    // New lines take the line end the file already uses. A file without one, such as a bare "[a]",
    // gets CRLF, also after its old last line.
    const Case cases[] = {
        {"cr", "[a]\rk=1\r", "[a]\rk=1\rj=2\r"},
        {"lf with bom", "\xEF\xBB\xBF[a]\nk=1\n", "\xEF\xBB\xBF[a]\nk=1\nj=2\n"},
        {"one line without end", "[a]", "[a]\r\nj=2\r\n"},
    };
    for (const Case &c : cases) {
        TProfileFile file = Open(c.before);
        file.WriteText("a", "j", "2");
        file.Flush();
        EXPECT_EQ(ReadBytes(Path()), c.after) << c.name;
    }
}

TEST_F(ProfileFileTest, TouchesNothingWithoutAChange)
{
    const std::string content = "[Rose]\r\nLevel =  5 \r\nIcon=\"rose\"\r\n";
    TProfileFile file = Open(content);
    // The value read from this line is already 5, so the odd blanks around it must survive.
    // Rewriting the line would change bytes for nothing.
    file.WriteText("Rose", "Level", "5");
    file.WriteText("ROSE", "icon", "rose");
    file.DeleteKey("Rose", "Cost");
    file.EraseSection("Iron");
    file.Flush();
    EXPECT_EQ(ReadBytes(Path()), content);

    TProfileFile missing(Path("missing.cfg"));
    // Deleting from a file that does not exist changes nothing, so Flush must not create an empty
    // one.
    missing.DeleteKey("Rose", "Cost");
    missing.Flush();
    EXPECT_FALSE(QFile::exists(Path("missing.cfg")));
}

TEST_F(ProfileFileTest, DropsWhatWasNotFlushed)
{
    const std::string content = "[Rose]\r\nLevel=5\r\n";
    {
        // The inner block ends the store's life before the file is checked, so a destructor that
        // flushed would be caught.
        TProfileFile file = Open(content);
        file.WriteText("Rose", "Level", "6");
        file.EraseSection("Rose");
    }
    EXPECT_EQ(ReadBytes(Path()), content);
}

TEST_F(ProfileFileTest, SeesTheFileAsItIsWhenMade)
{
    TProfileFile first = Open("[Rose]\r\nLevel=5\r\n");
    WriteBytes(Path(), "[Rose]\r\nLevel=6\r\n");
    // The first store keeps the content it was made with; only a new store sees the 6.
    EXPECT_EQ(first.ReadText("Rose", "Level", ""), "5");
    EXPECT_EQ(TProfileFile(Path()).ReadText("Rose", "Level", ""), "6");
}

TEST_F(ProfileFileTest, RemovingLeavesNoShadowBehind)
{
    TProfileFile file = Open("[Rose]\r\nk=1\r\nK=2\r\n[ROSE]\r\nk=3\r\n[rose]\r\nk=4\r\n");
    // Both k=1 and K=2 must go. If only the first went, the second would come into view and the
    // key would seem to have kept a value.
    file.DeleteKey("Rose", "k");
    EXPECT_EQ(file.ReadText("Rose", "k", kAbsent), kAbsent);
    // Erasing by index takes just this one section, so [ROSE] with k=3 becomes the first of the
    // name. EraseSection below takes all that are left.
    file.EraseSectionAt(0);
    EXPECT_EQ(file.ReadText("Rose", "k", kAbsent), "3");
    EXPECT_EQ(file.ListSections(), (std::vector<std::string>{"ROSE", "rose"}));
    file.EraseSection("rOSE");
    EXPECT_TRUE(file.ListSections().empty());
    file.Flush();
    // Removing everything is a change too, so the file is written and ends up empty.
    EXPECT_EQ(ReadBytes(Path()), "");
}

// Many sections of one name, erased one by one from the front, then all at once: each read
// reaches the first twin still there, and a write after the last goes to a new section.
TEST_F(ProfileFileTest, TwinSectionsStayInReachAsTheyAreErased)
{
    // Each twin is followed by an [Oat] section, so twin i is section 2 * i of the file, and the
    // spelling alternates to involve the case-blind look-up.
    constexpr int Twins = 300;
    std::string content;
    for (int i = 0; i < Twins; ++i)
        content += (i % 2 ? "[ROSE]\r\nk=" : "[Rose]\r\nk=") + std::to_string(i) + "\r\n[Oat]\r\nk=o\r\n";
    TProfileFile file = Open(content);
    for (int i = 0; i < Twins / 2; ++i) {
        ASSERT_EQ(file.ReadText("rose", "k", kAbsent), std::to_string(i));
        // Sections keep the index they had at the start: after twin 0 is erased, twin 1 is still
        // at 2. If the indexes moved up, this would hit the wrong section.
        file.EraseSectionAt(2 * static_cast<std::size_t>(i));
    }
    // 150 twins are gone, so the write lands in the one with k=150, and that section then holds
    // both keys.
    file.WriteText("Rose", "j", "new");
    EXPECT_EQ(file.ReadText("rose", "j", kAbsent), "new");
    EXPECT_EQ(file.ReadText("rose", "k", kAbsent), std::to_string(Twins / 2));
    EXPECT_EQ(file.ReadText("oat", "k", kAbsent), "o");
    file.EraseSection("rOsE");
    EXPECT_EQ(file.ReadText("Rose", "k", kAbsent), kAbsent);
    // The 150 twins left go in one call, and the 300 [Oat] sections between them stay.
    EXPECT_EQ(file.ListSections().size(), static_cast<std::size_t>(Twins));
    // No section of this name is left, so a new one is made at the end, which gives 301 sections.
    file.WriteText("Rose", "k", "last");
    file.Flush();
    const TProfileFile read(Path());
    EXPECT_EQ(read.ListSections().back(), "Rose");
    EXPECT_EQ(read.ReadText("Rose", "k", kAbsent), "last");
    EXPECT_EQ(read.ListSections().size(), static_cast<std::size_t>(Twins + 1));
}

// A file of more sections than are read one by one: the rest is kept byte for byte, but a
// section in it is not found, so a write to its name makes a new section at the end.
TEST_F(ProfileFileTest, SectionsPastTheLastOneReadAreKeptAsTheyAre)
{
    std::string content = "[First]\nk=1\n";
    // Starts at 1 because [First] counts as a section. The content then holds exactly MaxSections
    // of them, and the tail lies wholly past the limit.
    for (std::size_t i = 1; i < TProfileFile::MaxSections; ++i)
        content += "[]\n";
    const std::string tail = "[Last]\nk=2\n[First]\nk=3\n";
    TProfileFile file = Open(content + tail);
    EXPECT_EQ(file.ReadText("Last", "k", kAbsent), kAbsent);
    EXPECT_EQ(file.ListSections().front(), "First");
    // Goes to the [First] at the start; the one in the tail keeps its k=3.
    file.WriteText("First", "k", "4");
    file.WriteText("Last", "k", "5");
    file.Flush();
    std::string expected = content + tail + "[Last]\nk=5\n";
    // The first 12 bytes are the [First] line with its LF, 8 bytes, and k=1 with its LF, 4 bytes.
    expected.replace(0, 12, "[First]\nk=4\n");
    // Compared inside EXPECT_TRUE so that a failure does not print two very long texts.
    EXPECT_TRUE(ReadBytes(Path()) == expected) << "the file differs from what was expected";
}

TEST_F(ProfileFileTest, WritesAwkwardNamesAndValuesSoTheyReadBack)
{
    struct Case { std::string section; std::string key; std::string value; };
    // Quotes are part of a section's name: 'Rose', "Rose" and Rose are three sections here. Values
    // that begin or end in blanks or quotes would be altered on reading unless the writer protects
    // them. The byte \xA0 is not trimmed as a space is.
    const Case cases[] = {
        {"[Ripe] Rose", "Icon", "rose"}, {"Rose=1", "Icon", "a=b"},  {";Rose", "Icon", "; not a comment"},
        {"'Rose'", "Icon", "'rose'"},    {"\"Rose\"", "Icon", "\"\""}, {"a]", "Icon", "\"a\" \"b\""},
        {"]", "Icon", " lead"},          {"[", "Icon", "trail\t"},     {"#x", "#Icon", "'"},
        {"R[o]s=e;", "Icon", "in  side"}, {"\xD0\xEE\xE7\xE0", "\xC8\xEA", "\xE7\xED\xE0\xF7"},
        {"\xA0Rose\xA0", "Icon", "\xA0"}, {"Rose", "Icon", "  "}, {"Ro se", "Icon", ""},
    };
    {
        // Written and flushed in a block of its own, so that the checks below go through the file.
        TProfileFile file(Path());
        for (const Case &c : cases)
            file.WriteText(c.section, c.key, c.value);
        file.Flush();
    }
    const TProfileFile file(Path());
    std::vector<std::string> names;
    for (const Case &c : cases) {
        EXPECT_EQ(file.ReadText(c.section, c.key, kAbsent), c.value) << c.section;
        // Exactly one key per section shows that no two of these names were taken for the same
        // section.
        EXPECT_EQ(file.ListKeys(c.section), std::vector<std::string>{c.key}) << c.section;
        names.push_back(c.section);
    }
    EXPECT_EQ(file.ListSections(), names);
}

TEST_F(ProfileFileTest, GeneratedNamesAndValuesReadBack)
{
    // Every byte but NUL, CR and LF, which one line cannot hold. Names lose spaces and tabs
    // at their ends, as every name read from a file does.
    std::vector<char> bytes;
    for (int b = 1; b < 256; ++b)
        if (b != '\r' && b != '\n')
            bytes.push_back(static_cast<char>(b));
    // A fixed seed, and std::mt19937 gives the same numbers on every platform, so a failing case
    // can be run again.
    std::mt19937 random(20240611);
    const auto generate = [&](std::size_t maxSize) {
        // The length runs from 0 to maxSize, so empty texts occur too.
        std::string text(random() % (maxSize + 1), ' ');
        for (char &c : text)
            c = bytes[random() % bytes.size()];
        return text;
    };
    const auto trim = [](std::string text) {
        while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
            text.erase(0, 1);
        while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
            text.pop_back();
        return text;
    };

    std::vector<std::string> names, values;
    std::set<std::string> folded;
    while (names.size() < 400) {
        std::string name = trim(generate(12));
        // Names that differ only in case would share a section, and the second value would replace
        // the first, so such a name is drawn again.
        if (!folded.insert(UpperText(name)).second)
            continue;
        names.push_back(name);
        values.push_back(generate(20));
    }
    // Every byte at the start, the end and inside, and every byte as a whole name.
    for (char b : bytes) {
        // For a space or tab the outer bytes are trimmed off and only the inner ones remain, as in
        // "x y".
        const std::string name = trim(std::string(1, b) + "x" + std::string(1, b) + "y" + std::string(1, b));
        if (folded.insert(UpperText(name)).second) {
            names.push_back(name);
            values.push_back(std::string(1, b) + "v" + std::string(1, b));
        }
        // A lone space or tab becomes the empty name, which is used once at most.
        if (const std::string single = trim(std::string(1, b)); folded.insert(UpperText(single)).second) {
            names.push_back(single);
            values.push_back(std::string(1, b));
        }
    }
    {
        TProfileFile file(Path());
        for (std::size_t i = 0; i < names.size(); ++i)
            file.WriteText(names[i], "Value", values[i]);
        file.Flush();
    }
    const TProfileFile file(Path());
    // At most 400 * 13 + 253 * 6 + 253 * 2 = 7224 bytes with the zeros, well inside the 16384 of a
    // name list, so no name is left out for lack of room.
    EXPECT_EQ(file.ListSections(), names);
    for (std::size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(file.ReadText(names[i], "Value", kAbsent), values[i]) << "section #" << i;
}

TEST_F(ProfileFileTest, RefusesTextsThatOneLineCannotHold)
{
    TProfileFile file(Path());
    // A line break or zero byte cannot be in any name. A key also must not hold an equals sign,
    // where reading would end it, start like a comment or a header, or be blank.
    const std::pair<std::string, std::string> bad[] = {
        {"Ro\nse", "k"}, {"Ro\rse", "k"}, {std::string("Ro\0se", 5), "k"}, {"Rose", "a=b"},
        {"Rose", ";k"},  {"Rose", "[k"}, {"Rose", " "},
    };
    for (const auto &[section, key] : bad)
        EXPECT_THROW(file.WriteText(section, key, "v"), std::invalid_argument) << section << " / " << key;
    EXPECT_THROW(file.WriteText("Rose", "k", "a\r\nb"), std::invalid_argument);
    // The refused writes must leave nothing pending, so this flush has nothing to write and
    // creates no file.
    file.Flush();
    EXPECT_FALSE(QFile::exists(Path()));
}

TEST_F(ProfileFileTest, WriteIniValueWritesOrRemovesByKind)
{
    struct Case {
        const char *name;
        std::function<void(TProfileFile &)> write;
        std::string expected;
    };
    // Each helper fixes the argument's type, which selects the WriteIniValue overload under test.
    const auto integer = [](std::int32_t v) { return [v](TProfileFile &f) { WriteIniValue(f, "S", "k", v); }; };
    const auto flag = [](bool v) { return [v](TProfileFile &f) { WriteIniValue(f, "S", "k", v); }; };
    const auto text = [](std::string v) { return [v](TProfileFile &f) { WriteIniValue(f, "S", "k", v); }; };
    // Numbers are kept only above 0, flags are kept either way, and a text is trimmed at both
    // ends, control bytes included, and removed if it then reads "none" in any Latin case. A text
    // that is blank after trimming is not removed but written empty. The literal has a case of its
    // own because a char pointer converts to bool more readily than to std::string.
    const Case cases[] = {
        {"integer 1", integer(1), "1"},
        {"integer max", integer(INT_MAX), "2147483647"},
        {"integer 0", integer(0), kAbsent},
        {"integer -1", integer(-1), kAbsent},
        {"integer min", integer(INT_MIN), kAbsent},
        {"flag false", flag(false), "0"},
        {"flag true", flag(true), "1"},
        {"text", text("rose"), "rose"},
        {"text none", text("none"), kAbsent},
        {"text NoNe in blanks", text(" \tNoNe\x01 "), kAbsent},
        {"text none.", text("none."), "none."},
        {"text cyrillic-cased none stays", text("non\xE5"), "non\xE5"},
        {"text of spaces", text("   "), ""},
        {"text trimmed", text("\t a b \x1F"), "a b"},
        {"text literal", [](TProfileFile &f) { WriteIniValue(f, "S", "k", "NONE"); }, kAbsent},
    };
    for (const Case &c : cases) {
        {
            // The key starts with a value, so a result of kAbsent means it was removed and not
            // merely never written.
            TProfileFile file = Open("[S]\r\nk=old\r\n");
            c.write(file);
            file.Flush();
        }
        EXPECT_EQ(TProfileFile(Path()).ReadText("S", "k", kAbsent), c.expected) << c.name;
    }
}

TEST_F(ProfileFileTest, FailedFlushRaisesWithTheFullPath)
{
    const QString path = FDir.filePath("no such folder/test.cfg");
    TProfileFile file(path);
    // Making the store and writing to it raise nothing even though the folder does not exist; the
    // error comes with Flush.
    file.WriteText("Rose", "Level", "1");
    try {
        file.Flush();
        FAIL() << "no exception";
    } catch (const EIniFileException &e) {
        // The message shows the path with the platform's separators, while FileName() gives it
        // back as it was passed in.
        EXPECT_EQ(std::string(e.what()), "Unable to write to " + QDir::toNativeSeparators(path).toStdString());
        EXPECT_EQ(e.FileName(), path);
    }
}

} // namespace
