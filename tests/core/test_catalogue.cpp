/*
 * Checks that the catalogue finds records by trimmed name, first match winning, but deletes them
 * by position, and that a crop holds its reward as name text, which deleting the reward leaves
 * alone.
 */
#include "model/catalogue.h"

#include <gtest/gtest.h>

namespace {
TCatalogue ThreeCrops()
{
    TCatalogue c;
    for (const char *name : {"Rose", "ROSE", "\xD0\xEE\xE7\xE0"})
        c.AppendCorps(name);
    return c;
}
} // namespace

TEST(Catalogue, LookupsTrimTheKeyAndFoldOnlyLatinLetters)
{
    const TCatalogue c = ThreeCrops();
    EXPECT_EQ(c.FindCorps(" Rose "), 0);
    EXPECT_EQ(c.FindCorps("rose"), 0);           // first of Rose / ROSE
    EXPECT_EQ(c.FindCorps("\xD0\xEE\xE7\xE0"), 2);
    EXPECT_EQ(c.FindCorps("\xF0\xEE\xE7\xE0"), -1); // роза does not find Роза
    EXPECT_EQ(c.FindCorps(""), -1);
    EXPECT_EQ(c.FindCorps("Rose\xA0"), -1);      // no-break space is not trimmed
    EXPECT_EQ(TCatalogue().FindReward("Iron"), -1);
}

TEST(Catalogue, EmptyKeyFindsOnlyAnEmptyName)
{
    TCatalogue c;
    c.AppendReward("Iron");
    // Blanks trim to an empty key, which is compared like any other: no match while Iron is alone,
    // then position 1 once an empty name exists.
    EXPECT_EQ(c.FindReward("   "), -1);
    c.AppendReward("");
    EXPECT_EQ(c.FindReward("  "), 1);
}

TEST(Catalogue, AppendedRecordsAreBlankAndDuplicatesAreKept)
{
    TCatalogue c;
    c.AppendCorps("Rose");
    c.AppendCorps("Rose");
    ASSERT_EQ(c.CorpsData.size(), 2u);
    const TCorps blank{0, "Rose", 0, "", "", false, ""};
    EXPECT_EQ(c.CorpsData[1], blank);
    EXPECT_EQ(c.FindCorps("rose"), 0);
}

TEST(Catalogue, DeleteGoesByPositionAndKeepsTheOrder)
{
    TCatalogue c = ThreeCrops();
    // Positions outside 0 to 2 change nothing; -1 is also what a failed lookup returns.
    c.DeleteCorpsAt(-1);
    c.DeleteCorpsAt(3);
    EXPECT_EQ(c.CorpsData.size(), 3u);
    // ROSE goes although a lookup of that name gives position 0, which shows that deletion does
    // not search by name.
    c.DeleteCorpsAt(1);
    ASSERT_EQ(c.CorpsData.size(), 2u);
    EXPECT_EQ(c.CorpsData[0].Name, "Rose");
    EXPECT_EQ(c.CorpsData[1].Name, "\xD0\xEE\xE7\xE0");
    c.DeleteCorpsAt(0);
    c.DeleteCorpsAt(0);
    EXPECT_TRUE(c.CorpsData.empty());
}

TEST(Catalogue, DeletingARewardLeavesCropsNamingIt)
{
    TCatalogue c;
    c.AppendReward("Iron");
    c.AppendCorps("Rose");
    c.CorpsData[0].Reward1 = "Iron";
    c.DeleteRewardAt(0);
    EXPECT_EQ(c.CorpsData[0].Reward1, "Iron");
    EXPECT_EQ(c.FindReward("Iron"), -1);
}
