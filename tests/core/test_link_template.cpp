#include "model/link_template.h"

#include <gtest/gtest.h>

// Windows-1251 spellings used below.
#define RU_ROSE_CAP "\xD0\xCE\xC7\xC0"   // РОЗА
#define RU_ROSE "\xF0\xEE\xE7\xE0"       // роза
#define RU_SELL "\xCF\xF0\xEE\xE4\xE0\xEC" // Продам

TEST(FillLinkTemplate, ReplacesThePlaceholders)
{
    struct Case {
        const char *name, *tmpl, *expected;
    } cases[] = {
        {"each once", "[%IconName%] %ItemName% x%ItemCount%", "[rose] Rose x12"},
        {"small letters", "%iconname% %itemname% %itemcount%", "rose Rose 12"},
        {"mixed case", "%ICONname% %iTeMnAmE% %ItemCOUNT%", "rose Rose 12"},
        {"each twice", "%ItemName%%ItemName% %ItemCount%/%itemcount% %IconName%,%ICONNAME%",
         "RoseRose 12/12 rose,rose"},
        {"other word kept", "%Price% %ItemName% %Item% %%ItemCount%%", "%Price% Rose %Item% %12%"},
        {"no placeholder", RU_SELL " 100%", RU_SELL " 100%"},
        {"half placeholders", "%ItemName %ItemCount", "%ItemName %ItemCount"},
        {"empty", "", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FillLinkTemplate(c.tmpl, "rose", "Rose", "12"), c.expected) << c.name;
}

TEST(FillLinkTemplate, InsertsValuesUnchanged)
{
    // No trimming or validation: an empty icon name, the word none, blanks, the data-error text.
    EXPECT_EQ(FillLinkTemplate("<%IconName%|%ItemName%|%ItemCount%>", "none", "  Rose ",
                               "Data Error !!!"),
              "<none|  Rose |Data Error !!!>");
    EXPECT_EQ(FillLinkTemplate("<%IconName%|%ItemCount%>", "", "", ""), "<|>");
    // A Cyrillic value keeps its letter case although the search upper-cases.
    EXPECT_EQ(FillLinkTemplate(RU_SELL " %ItemCount% %itemname%", "", RU_ROSE, "5"),
              RU_SELL " 5 " RU_ROSE);
}

TEST(FillLinkTemplate, LaterPassesSearchEarlierValuesButAPassNeverSearchesItsOwn)
{
    struct Case {
        const char *name, *tmpl, *icon, *item, *count, *expected;
    } cases[] = {
        {"icon holds the item placeholder", "%IconName%", "a%ItemName%b", "Rose", "3", "aRoseb"},
        {"icon holds the count placeholder", "%IconName%", "%itemcount%", "Rose", "3", "3"},
        {"item holds the count placeholder", "%ItemName%", "i", "Rose %ItemCount%", "3", "Rose 3"},
        {"count holds the icon placeholder", "%ItemCount%", "i", "Rose", "%IconName%", "%IconName%"},
        {"item holds the icon placeholder", "%ItemName%", "i", "%IconName%", "3", "%IconName%"},
        {"icon holds itself", "%IconName%!", "%IconName%", "Rose", "3", "%IconName%!"},
        {"count holds itself", "%ItemCount%%ItemCount%", "i", "n", "%ItemCount%",
         "%ItemCount%%ItemCount%"},
        // The scan resumes behind the placeholder, so a value ending in "%" cannot close a new one.
        {"value joins the text after it", "%ItemName%ItemName%", "i", "x%", "3", "x%ItemName%"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FillLinkTemplate(c.tmpl, c.icon, c.item, c.count), c.expected) << c.name;
}

// Later passes search what earlier ones inserted, so the text can grow by a factor of the value
// size at each pass; a text that would pass the bound is refused before it is built.
TEST(FillLinkTemplate, StopsAtTheBoundOnTheTextSize)
{
    constexpr std::size_t kBound = kMaxLinkTextBytes;
    const std::string lessThanKey(10, 'x'); // "%ItemName%" is 10 bytes
    // Values 2047 bytes long (the most a profile value holds), each full of the next placeholder.
    const auto fullOf = [](std::string_view placeholder) {
        std::string value;
        while (value.size() + placeholder.size() <= 2047)
            value += placeholder;
        return value + std::string(2047 - value.size(), '.');
    };
    struct Case {
        const char *name;
        std::string tmpl, icon, item, count;
        std::size_t size; // of the result; 0: refused
    } cases[] = {
        {"exactly at the bound", "%ItemName%", "", std::string(kBound, 'a'), "", kBound},
        {"one byte over", "%ItemName%", "", std::string(kBound + 1, 'a'), "", 0},
        {"growth over the passes, at the bound",
         "%IconName%%IconName%", std::string(8, 'i') + "%ItemName%", "%ItemCount%%ItemCount%",
         std::string(kBound / 4 - 4, 'c'), kBound},
        {"growth over the passes, one byte over",
         "%IconName%%IconName%", std::string(8, 'i') + "%ItemName%", "%ItemCount%%ItemCount%",
         std::string(kBound / 4 - 3, 'c'), 0},
        {"the longest template and values, each full of the next placeholder", fullOf("%IconName%"),
         fullOf("%ItemName%"), fullOf("%ItemCount%"), std::string(2047, 'c'), 0},
        {"a text that shrinks below the bound", std::string(kBound - 10, 'a') + "%ItemName%" + lessThanKey, "",
         "", "", kBound},
        {"a template over the bound with no placeholder", std::string(kBound + 1, 'a'), "", "", "", 0},
    };
    for (const auto &c : cases) {
        if (c.size == 0) {
            EXPECT_THROW(FillLinkTemplate(c.tmpl, c.icon, c.item, c.count), ELinkTooLong) << c.name;
        } else {
            EXPECT_EQ(FillLinkTemplate(c.tmpl, c.icon, c.item, c.count).size(), c.size) << c.name;
        }
    }
}

TEST(FindLinkTemplate, TakesTheFirstLineWhoseKeyMatchesCaseBlind)
{
    const std::vector<std::string> links = {
        "no equals sign here",
        "CorpsIcon",
        "Reward1=first=second %ItemName%",
        "corpslist=small form",
        "CORPSLIST=capital form",
        "=no name",
        RU_ROSE_CAP "=cyrillic key",
        "Reward2=",
        "RewardIcon =blank before the sign",
    };
    struct Case {
        const char *control, *expected;
    } cases[] = {
        {"Reward1", "first=second %ItemName%"}, // everything after the first "="
        {"CorpsList", "small form"},             // two lines differing in case: the first wins
        {"CORPSLIST", "small form"},
        {"corpsLIST", "small form"},
        {RU_ROSE, "cyrillic key"},               // Cyrillic letters fold too
        {"CorpsIcon", ""},                       // a line without "=" names nothing
        {"Reward2", ""},                         // an empty value
        {"RewardIcon", ""},                      // keys are compared whole, blanks included
        {"Reward", ""},
        {"RewardCountLabel", ""},                // no line at all
    };
    for (const auto &c : cases)
        EXPECT_EQ(FindLinkTemplate(links, c.control), c.expected) << c.control;
    EXPECT_EQ(FindLinkTemplate({}, "CorpsList"), "");
}

TEST(LinkFileName, FollowsTheExecutableNamingOfThePlatform)
{
    using N = TExecutableNaming;
    struct Case {
        const char *exe;
        N naming;
        const char *expected;
    } cases[] = {
        {"/opt/sowtally/Sowtally.exe", N::WithExtension, "Sowtally.cfg"},
        {"/opt/sowtally/sowtally.x", N::WithExtension, "sowtal.cfg"}, // four characters, whatever they are
        {"/opt/sowtally/abc", N::WithExtension, ".cfg"},
        {"/opt/sowtally/sowtally", N::NoExtension, "sowtally.cfg"},
        {"/opt/my.tools/sowtally", N::NoExtension, "sowtally.cfg"},
        {"sowtally", N::NoExtension, "sowtally.cfg"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(LinkFileName(c.exe, c.naming), QString::fromLatin1(c.expected)) << c.exe;
#ifdef _WIN32
    EXPECT_EQ(LinkFileName("C:/Games/sowtally.exe"), "sowtally.cfg");
#else
    EXPECT_EQ(LinkFileName("/opt/sowtally/sowtally"), "sowtally.cfg");
#endif
}
