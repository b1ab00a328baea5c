// The catalogue files against the system's own profile functions: what the program saves must
// read back through GetPrivateProfileSectionNamesA, GetPrivateProfileStringA and
// GetPrivateProfileSectionA exactly as the program reads it, and a hand-written file must read
// the same both ways. Under Wine these are Wine's implementations; the cases where Wine is known
// to read otherwise than Windows say so.

#include "model/byte_text.h"
#include "storage/catalogue_files.h"
#include "storage/profile_file.h"
#include "support/file_helpers.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Splits a buffer of zero-terminated names, ended by one more zero.
std::vector<std::string> SplitNames(const std::vector<char> &buffer, DWORD used)
{
    std::vector<std::string> names;
    for (DWORD i = 0; i < used;) {
        const std::string name(&buffer[i]);
        names.push_back(name);
        i += static_cast<DWORD>(name.size()) + 1;
    }
    return names;
}

// The profile functions on one file, through the buffer sizes that the program reads with.
class TSystemProfile {
public:
    explicit TSystemProfile(const QString &path)
        : FPath(QDir::toNativeSeparators(path).toLocal8Bit().toStdString())
    {
    }

    std::vector<std::string> SectionNames() const
    {
        std::vector<char> buffer(TProfileFile::NameListBufferSize);
        const DWORD used = GetPrivateProfileSectionNamesA(buffer.data(), static_cast<DWORD>(buffer.size()),
                                                          FPath.c_str());
        return SplitNames(buffer, used);
    }

    std::vector<std::string> KeyNames(const std::string &section) const
    {
        std::vector<char> buffer(TProfileFile::NameListBufferSize);
        const DWORD used = GetPrivateProfileStringA(section.c_str(), nullptr, nullptr, buffer.data(),
                                                    static_cast<DWORD>(buffer.size()), FPath.c_str());
        return SplitNames(buffer, used);
    }

    std::string Text(const std::string &section, const std::string &key, const char *fallback) const
    {
        std::vector<char> buffer(TProfileFile::ValueBufferSize);
        const DWORD used = GetPrivateProfileStringA(section.c_str(), key.c_str(), fallback, buffer.data(),
                                                    static_cast<DWORD>(buffer.size()), FPath.c_str());
        return std::string(buffer.data(), used);
    }

    // The "key=value" lines of the section.
    std::vector<std::string> SectionLines(const std::string &section) const
    {
        std::vector<char> buffer(32768);
        const DWORD used = GetPrivateProfileSectionA(section.c_str(), buffer.data(),
                                                     static_cast<DWORD>(buffer.size()), FPath.c_str());
        return SplitNames(buffer, used);
    }

private:
    std::string FPath;
};

// Every section, key and value of the file, read both ways, must agree.
void ExpectSameReading(const QString &path, const std::string &label)
{
    const TSystemProfile system(path);
    const TProfileFile ours(path);
    const std::vector<std::string> sections = ours.ListSections();
    ASSERT_EQ(sections, system.SectionNames()) << label;
    for (const std::string &section : sections) {
        const std::vector<std::string> keys = ours.ListKeys(section);
        EXPECT_EQ(keys, system.KeyNames(section)) << label << " [" << section << "]";
        for (const std::string &key : keys)
            EXPECT_EQ(ours.ReadText(section, key, "?"), system.Text(section, key, "?"))
                << label << " [" << section << "] " << key;
        EXPECT_EQ(ours.ReadText(section, "NoSuchKey", "fallback"), system.Text(section, "NoSuchKey", "fallback"))
            << label << " [" << section << "]";
        // The section in one block gives its lines as the file holds them, values whole and in
        // their quotes, a later key of a name that stands twice with its own value, and lines
        // without "=", which are no key (Wine gives them; the program never reads a section
        // this way). Its keys are those listed, and the first value of each is the one read.
        std::vector<std::string> lines, blockKeys;
        for (const std::string &line : system.SectionLines(section)) {
            const std::size_t equals = line.find('=');
            if (equals == std::string::npos)
                continue;
            const std::string key = line.substr(0, equals);
            blockKeys.push_back(key);
            std::string value = line.substr(equals + 1);
            if (value.size() >= 2 && (value[0] == '"' || value[0] == '\'') && value.back() == value[0])
                value = value.substr(1, value.size() - 2);
            lines.push_back(key + "=" + ours.ReadText(section, key, "?"));
            const bool later = std::any_of(blockKeys.begin(), blockKeys.end() - 1,
                                           [&](const std::string &k) { return SameText(k, key); });
            EXPECT_TRUE(later || ours.ReadText(section, key, "?") == value.substr(0, TProfileFile::ValueBufferSize - 1))
                << label << " [" << section << "] " << key;
        }
        EXPECT_EQ(blockKeys, keys) << label << " [" << section << "]";
        EXPECT_EQ(lines, ours.ListLines(section)) << label << " [" << section << "]";
    }
}

std::string Bytes80ToFF()
{
    std::string bytes;
    for (int c = 0x80; c <= 0xFF; ++c)
        bytes += static_cast<char>(c);
    return bytes;
}

class PrivateProfileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FDir.isValid());
        ASSERT_EQ(GetACP(), 1251u) << "the players' Windows reads its files in code page 1251: run these "
                                      "tests under a Russian system locale (Wine: LC_ALL=ru_RU.UTF-8)";
    }
    QString Path(const char *name) const { return FDir.filePath(QString::fromLatin1(name)); }
    QTemporaryDir FDir;
};

// The sample catalogue with awkward records added, saved by the program's save.
TEST_F(PrivateProfileTest, SavedCatalogueReadsBackThroughTheSystemFunctions)
{
    TCatalogue catalogue;
    TNoProgress none;
    LoadCatalogue(catalogue, QStringLiteral(SOWTALLY_TEST_DATA "/../../data/sample"), none);
    ASSERT_FALSE(catalogue.CorpsData.empty());

    const std::string long3000(3000, 'x');
    const std::string long2047 = std::string(2046, 'y') + "z";
    struct Case {
        const char *label;
        std::string name;  // section
        std::string value; // saved as Reward1, and trimmed as every text is saved
    } cases[] = {
        {"cyrillic", "\xD1\xEF\xE5\xEB\xE0\xFF \xF0\xE5\xEF\xE0", "\xCC\xE5\xE4\xED\xE0\xFF \xF0\xF3\xE4\xE0"},
        {"quotes at both ends", "\"Quoted\"", "\"both\""},
        {"single quotes at both ends", "'Single'", "'both'"},
        {"quote at the start only", "\"Left", "\"left"},
        {"quote at the end only", "Right\"", "right\""},
        {"blanks inside quotes", "\"  Padded  \"", "\"  padded  \""},
        {"semicolon", ";Semi", "; not a comment"},
        {"brackets", "Br[ack]et", "[not a section]"},
        {"equals signs", "a=b", "=x=y="},
        {"2047 bytes", "Long 2047", long2047},
        {"3000 bytes", "Long 3000", long3000},
        {"bytes 0x80 to 0xFF", "High " + Bytes80ToFF().substr(0x40), Bytes80ToFF()},
    };
    for (const Case &c : cases) {
        TCorps crop;
        crop.Name = c.name;
        crop.Level = 7;
        crop.Reward1 = c.value;
        crop.Icon = "icon";
        catalogue.CorpsData.push_back(crop);
    }
    SaveCatalogue(catalogue, FDir.path(), none);

    for (const char *file : {"corps.cfg", "rewards.cfg"})
        ExpectSameReading(Path(file), file);

    const TSystemProfile system(Path("corps.cfg"));
    for (const Case &c : cases) {
        const std::string read = system.Text(c.name, "Reward1", "?");
        const std::string expected = c.value.substr(0, TProfileFile::ValueBufferSize - 1);
        EXPECT_EQ(read, expected) << c.label;
    }
    // What the program reads back is what it saved, record for record.
    TCatalogue reread;
    LoadCatalogue(reread, FDir.path(), none);
    ASSERT_EQ(reread.CorpsData.size(), catalogue.CorpsData.size());
    for (std::size_t i = 0; i < catalogue.CorpsData.size(); ++i) {
        TCorps expected = catalogue.CorpsData[i];
        expected.Reward1 = expected.Reward1.substr(0, TProfileFile::ValueBufferSize - 1);
        EXPECT_EQ(reread.CorpsData[i].Reward1, expected.Reward1) << expected.Name;
    }
}

// Files as people write them by hand, read both ways.
TEST_F(PrivateProfileTest, HandWrittenFilesReadTheSameBothWays)
{
    struct Case {
        const char *label;
        const char *content;
    } cases[] = {
        {"crlf", "[A]\r\nk=1\r\nl=two\r\n[B]\r\nm=3\r\n"},
        {"lf", "[A]\nk=1\nl=two\n[B]\nm=3\n"},
        {"no line end at the end", "[A]\r\nk=1"},
        {"blanks around names and values", "  [ A ]  \r\n  k  =  1  \r\n\tl\t=\ttwo\t\r\n"},
        {"blank lines", "\r\n\r\n[A]\r\n\r\nk=1\r\n\r\n[B]\r\n"},
        {"comments", "; top\r\n[A]\r\n; k=0\r\nk=1\r\n;[B]\r\n"},
        {"value with a semicolon", "[A]\r\nk=1 ; not a comment\r\n"},
        {"duplicate keys", "[A]\r\nk=1\r\nk=2\r\n"},
        {"duplicate keys in other case", "[A]\r\nk=1\r\nK=2\r\n"},
        {"double quotes", "[A]\r\nk=\"quoted\"\r\nl=\"  blanks  \"\r\nm=\"left\r\nn=right\"\r\no=\"\"\r\n"},
        {"single quotes", "[A]\r\nk='quoted'\r\nl='mixed\"\r\n"},
        {"empty value", "[A]\r\nk=\r\nl= \r\n"},
        {"cyrillic", "[\xD0\xEE\xE7\xE0]\r\n\xCA\xEB\xFE\xF7=\xC7\xED\xE0\xF7\xE5\xED\xE8\xE5\r\n"},
        {"equals in the value", "[A]\r\nk=a=b=c\r\n"},
        {"key line without equals", "[A]\r\nlonely\r\nk=1\r\n"},
        {"keys before the first section", "k=0\r\n[A]\r\nk=1\r\n"},
        {"hash lines", "[A]\r\n#k=0\r\nk=1\r\n"},
        {"blanks inside names", "[A B]\r\nk l=1\r\n"},
        {"text after the closing bracket", "[A] trailing\r\nk=1\r\n"},
        {"brackets inside the name", "[A]B]\r\nk=1\r\n"},
        {"cr line ends", "[A]\rk=1\rl=2\r"},
        {"tabs", "[A]\r\n\tk\t=\t1\t\r\n"},
        {"byte order mark", "\xEF\xBB\xBF[A]\r\nk=1\r\n"},
    };
    int n = 0;
    for (const Case &c : cases) {
        const QString path = FDir.filePath(QStringLiteral("hand%1.ini").arg(n++));
        WriteBytes(path, c.content);
        ExpectSameReading(path, c.label);
    }
}

// The one difference found: a "[" line without "]". Wine's profile functions take it for no
// header at all (its keys then belong to no section); the store takes the rest of the line as
// the section's name. Such lines are hand-made (the program never writes one), and how they
// read is left to the store; whether Windows reads them as Wine does is not established here.
TEST_F(PrivateProfileTest, AHeaderWithoutClosingBracketIsASectionOnlyForTheStore)
{
    const QString path = Path("open_header.ini");
    WriteBytes(path, "[A\r\nk=1\r\n");
    const TSystemProfile system(path);
    const TProfileFile ours(path);
    EXPECT_EQ(system.SectionNames(), std::vector<std::string>{});
    EXPECT_EQ(system.Text("A", "k", "?"), "?");
    EXPECT_EQ(ours.ListSections(), std::vector<std::string>{"A"});
    EXPECT_EQ(ours.ReadText("A", "k", "?"), "1");
}

// Duplicate sections, in other letter case too: both are listed, and the first is the one read.
TEST_F(PrivateProfileTest, DuplicateSectionsReadTheFirst)
{
    const QString path = Path("dup.ini");
    WriteBytes(path, "[A]\r\nk=1\r\n[B]\r\nk=2\r\n[a]\r\nk=3\r\nl=4\r\n");
    ExpectSameReading(path, "duplicate sections");
}

} // namespace
