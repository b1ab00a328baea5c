#include "storage/catalogue_files.h"

#include "storage/profile_file.h"
#include "support/file_helpers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Writes down what the gauge was told: "B3 S S S E".
class TProgressLog final : public TProgressSink {
public:
    void BeginProgress(std::int32_t count) override { Add("B" + std::to_string(count)); }
    void StepProgress() override { Add("S"); }
    void EndProgress() override { Add("E"); }
    std::string Log;

private:
    void Add(const std::string &entry) { Log += (Log.empty() ? "" : " ") + entry; }
};

TCorps Crop(std::string name, std::int32_t level = 0, std::string icon = "none", std::int32_t cost = 0,
            std::string reward1 = "none", std::string reward2 = "none", bool rewardType = false)
{
    return TCorps{level, std::move(name), cost, std::move(reward1), std::move(reward2), rewardType, std::move(icon)};
}

class CatalogueFilesTest : public ::testing::Test {
protected:
    QString Folder() const { return FDir.path(); }
    QString Corps() const { return FDir.filePath("corps.cfg"); }
    QString Rewards() const { return FDir.filePath("rewards.cfg"); }
    QTemporaryDir FDir;
    TProgressLog FProgress;
};

TEST_F(CatalogueFilesTest, LoadWithoutSectionsEmptiesTheArraysAndShowsNoGauge)
{
    struct Case { const char *name; const char *corps; const char *rewards; };
    const Case cases[] = {
        {"missing files", nullptr, nullptr},
        {"files without sections", "; nothing here\r\nLevel=5\r\n", ""},
    };
    for (const Case &c : cases) {
        QFile::remove(Corps());
        QFile::remove(Rewards());
        if (c.corps)
            WriteBytes(Corps(), c.corps);
        if (c.rewards)
            WriteBytes(Rewards(), c.rewards);
        TCatalogue catalogue;
        catalogue.CorpsData = {Crop("Rose", 3)};
        catalogue.RewardData = {TReward{"Iron", 5, "iron"}};
        TProgressLog progress;
        EXPECT_TRUE(LoadCatalogue(catalogue, Folder(), progress).empty()) << c.name;
        EXPECT_TRUE(catalogue.CorpsData.empty()) << c.name;
        EXPECT_TRUE(catalogue.RewardData.empty()) << c.name;
        EXPECT_EQ(progress.Log, "") << c.name;
    }
}

TEST_F(CatalogueFilesTest, LoadReadsDefaultsAndConversions)
{
    WriteBytes(Corps(), TestData("corps_conversions.cfg"));
    WriteBytes(Rewards(), "[Iron Ore]\r\nIcon=iron_ore\r\nCost=500\r\n[ Coal ]\r\nCost=x\r\n");
    TCatalogue catalogue;
    const std::vector<std::string> names = LoadCatalogue(catalogue, Folder(), FProgress);

    EXPECT_EQ(names, (std::vector<std::string>{"Empty", "Words", "Two"}));
    const std::vector<TCorps> corps = {
        Crop("Empty", -1, "none", -1, "none", "none", false),
        Crop("Words", 0, "NONE", 500, "none", "none", false),
        Crop("Two", -1, "rose", -1, "", "Coal", true),
    };
    EXPECT_EQ(catalogue.CorpsData, corps);
    EXPECT_EQ(catalogue.RewardData, (std::vector<TReward>{{"Iron Ore", 500, "iron_ore"}, {"Coal", -1, "none"}}));
    EXPECT_EQ(FProgress.Log, "B3 S S S E B2 S S E");
}

TEST_F(CatalogueFilesTest, SaveWritesLoadedRecordsBackConvertedAndKeepsUnknownKeys)
{
    WriteBytes(Corps(), TestData("corps_conversions.cfg"));
    for (int save = 1; save <= 2; ++save) {
        TCatalogue catalogue;
        LoadCatalogue(catalogue, Folder(), FProgress);
        SaveCatalogue(catalogue, Folder(), FProgress);
        EXPECT_EQ(ReadBytes(Corps()), TestData("corps_conversions.expected.cfg")) << "save " << save;
    }
    EXPECT_FALSE(QFile::exists(Rewards())); // nothing to write, nothing made
}

TEST_F(CatalogueFilesTest, SaveIntoAnEmptyFolder)
{
    TCatalogue catalogue;
    catalogue.CorpsData = {
        Crop("Ripe Rose", 12, "rose", 150, "Iron Ore", "Coal", false),
        Crop("Fresh", 0, "", 0, "", "", false), // as the crop editor appends it
        Crop("Trimmed", -1, " \tlily ", -1, "  NoNe ", "Coal ", true),
    };
    catalogue.RewardData = {TReward{"Iron Ore", 500, "iron_ore"}};
    SaveCatalogue(catalogue, Folder(), FProgress);

    EXPECT_EQ(ReadBytes(Rewards()), "[Iron Ore]\r\nIcon=iron_ore\r\nCost=500\r\n");
    EXPECT_EQ(ReadBytes(Corps()),
              "[Ripe Rose]\r\nLevel=12\r\nIcon=rose\r\nCost=150\r\nReward1=Iron Ore\r\nReward2=Coal\r\nRewardType=0\r\n"
              "[Fresh]\r\nIcon=\r\nReward1=\r\nReward2=\r\nRewardType=0\r\n"
              "[Trimmed]\r\nIcon=lily\r\nReward2=Coal\r\nRewardType=1\r\n");
    EXPECT_EQ(FProgress.Log, "B1 S E B3 S S S E");

    TCatalogue loaded;
    LoadCatalogue(loaded, Folder(), FProgress);
    EXPECT_EQ(loaded.CorpsData[0], catalogue.CorpsData[0]);
    EXPECT_EQ(loaded.CorpsData[1], Crop("Fresh", -1, "", -1, "", "", false));
    EXPECT_EQ(loaded.CorpsData[2], Crop("Trimmed", -1, "lily", -1, "none", "Coal", true));
    EXPECT_EQ(loaded.RewardData, catalogue.RewardData);
}

TEST_F(CatalogueFilesTest, SaveErasesSectionsWithoutARecord)
{
    // Every record here writes only "RewardType=0", so the files show what was kept and erased.
    struct Case { const char *name; std::string before; std::vector<std::string> records; std::string after; };
    const Case cases[] = {
        {"deleted record", "[Rose]\r\nRewardType=0\r\n[Iron]\r\nRewardType=0\r\nk=1\r\n", {"Rose"},
         "[Rose]\r\nRewardType=0\r\n"},
        {"latin case", "[ROSE]\r\nk=1\r\n", {"Rose"}, "[ROSE]\r\nk=1\r\nRewardType=0\r\n"},
        {"cyrillic case", "[\xD0\xCE\xC7\xC0]\r\nk=1\r\n", {"\xD0\xEE\xE7\xE0"},
         "[\xD0\xCE\xC7\xC0]\r\nk=1\r\nRewardType=0\r\n"},
        {"other cyrillic pairs", "[\xAF\xA8\x80]\r\n", {"\xBF\xB8\x90"}, "[\xAF\xA8\x80]\r\nRewardType=0\r\n"},
        {"cyrillic letters differ", "[\xD0\xEE\xE7\xE0]\r\n", {"\xD0\xEE\xE7\xE5"},
         "[\xD0\xEE\xE7\xE5]\r\nRewardType=0\r\n"},
        {"twin without a record", "[Rose]\r\nk=1\r\n[ROSE]\r\nk=2\r\n", {"Rose"}, "[Rose]\r\nk=1\r\nRewardType=0\r\n"},
        {"twins with records", "[Rose]\r\nk=1\r\n[ROSE]\r\nk=2\r\n", {"ROSE", "Rose"},
         "[Rose]\r\nk=1\r\nRewardType=0\r\n[ROSE]\r\nk=2\r\n"},
        {"stale twins", "[Old]\r\n[old]\r\n[Rose]\r\n", {"Rose"}, "[Rose]\r\nRewardType=0\r\n"},
        {"new section at the end", "[B]\r\n; note\r\n", {"A", "B"}, "[B]\r\nRewardType=0\r\n; note\r\n[A]\r\nRewardType=0\r\n"},
        {"empty catalogue", "[Rose]\r\nk=1\r\n", {}, ""},
    };
    for (const Case &c : cases) {
        WriteBytes(Corps(), c.before);
        TCatalogue catalogue;
        for (const std::string &name : c.records)
            catalogue.CorpsData.push_back(Crop(name));
        SaveCatalogue(catalogue, Folder(), FProgress);
        EXPECT_EQ(ReadBytes(Corps()), c.after) << c.name;
    }
}

TEST_F(CatalogueFilesTest, EmptyRewardCatalogueLeavesRewardsWithoutSections)
{
    WriteBytes(Rewards(), "[Iron]\r\nCost=5\r\n[Coal]\r\n");
    TCatalogue catalogue;
    catalogue.CorpsData = {Crop("Rose")};
    SaveCatalogue(catalogue, Folder(), FProgress);
    EXPECT_TRUE(TProfileFile(Rewards()).ListSections().empty());
    EXPECT_EQ(ReadBytes(Corps()), "[Rose]\r\nRewardType=0\r\n");
    EXPECT_EQ(FProgress.Log, "B1 S E");
}

TEST_F(CatalogueFilesTest, RecordsOfOneNameShareOneSection)
{
    TCatalogue catalogue;
    catalogue.CorpsData = {Crop("Rose", 5, "a", 7, "Iron"), Crop("ROSE", 0, "b", 9)};
    SaveCatalogue(catalogue, Folder(), FProgress);
    EXPECT_EQ(ReadBytes(Corps()), "[Rose]\r\nIcon=b\r\nCost=9\r\nRewardType=0\r\n");

    TCatalogue loaded;
    EXPECT_EQ(LoadCatalogue(loaded, Folder(), FProgress), std::vector<std::string>{"Rose"});
}

TEST_F(CatalogueFilesTest, RecordWithNothingToWriteKeepsItsSection)
{
    // A reward whose cost and icon are both unset writes no key; its section must still be
    // made, or the record is gone after the next load.
    TCatalogue catalogue;
    catalogue.CorpsData = {Crop("Rose")};
    catalogue.RewardData = {TReward{"Iron", 5, "iron"}, TReward{"Amber", -1, "none"}, TReward{"Coal", 0, " NONE "}};
    SaveCatalogue(catalogue, Folder(), FProgress);
    EXPECT_EQ(ReadBytes(Rewards()), "[Iron]\r\nIcon=iron\r\nCost=5\r\n[Amber]\r\n[Coal]\r\n");

    TCatalogue loaded;
    LoadCatalogue(loaded, Folder(), FProgress);
    EXPECT_EQ(loaded.RewardData, (std::vector<TReward>{{"Iron", 5, "iron"}, {"Amber", -1, "none"}, {"Coal", -1, "none"}}));
}

TEST_F(CatalogueFilesTest, LoadBringsBackWhatTheFilesHold)
{
    TCatalogue catalogue;
    catalogue.CorpsData = {Crop("Rose", 5, "rose", 7, "Iron", "Coal", true)};
    catalogue.RewardData = {TReward{"Iron", 3, "iron"}};
    SaveCatalogue(catalogue, Folder(), FProgress);
    const TCatalogue saved = catalogue;

    catalogue.AppendCorps("Lily");
    catalogue.CorpsData[0].Cost = 99;
    catalogue.DeleteRewardAt(0);
    LoadCatalogue(catalogue, Folder(), FProgress);
    EXPECT_EQ(catalogue, saved);
}

TEST_F(CatalogueFilesTest, SaveStoppedByABadNameLeavesFilesAndHidesTheGauge)
{
    WriteBytes(Rewards(), "[Iron]\r\nCost=5\r\n");
    TCatalogue catalogue;
    catalogue.RewardData = {TReward{"Iron", 6, "iron"}, TReward{"Two\nLines", 1, "x"}};
    EXPECT_THROW(SaveCatalogue(catalogue, Folder(), FProgress), std::invalid_argument);
    EXPECT_EQ(FProgress.Log, "B2 S E");
    EXPECT_EQ(ReadBytes(Rewards()), "[Iron]\r\nCost=5\r\n");
    EXPECT_FALSE(QFile::exists(Corps()));
}

} // namespace
