#include "storage/catalogue_files.h"

#include "storage/profile_file.h"
#include "storage/whole_file.h"
#include "support/file_helpers.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>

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
    // Saves `catalogue` and gives the files the save names as not read at load (none: saved whole).
    QStringList NamedBySave(const TCatalogue &catalogue)
    {
        try {
            SaveCatalogue(catalogue, Folder(), FProgress);
        } catch (const ECatalogueNotRead &e) {
            return e.FileNames();
        }
        return {};
    }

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

// ---- Loads that stop half way, files the load did not read, files changed on disk ----------

// Two crops and two rewards, as the program writes them.
TCatalogue Sample()
{
    TCatalogue c;
    c.CorpsData = {Crop("Rose", 5, "rose", 300, "Iron", "Silk"), Crop("Oat", 2, "oat", 200, "Silk", "Iron", true)};
    c.RewardData = {TReward{"Iron", 1000, "iron"}, TReward{"Silk", 500, "silk"}};
    return c;
}

// What the user does between the load and the save: nothing, or a new crop and a new reward.
void Edit(TCatalogue &c)
{
    c.CorpsData.push_back(Crop("Beet", 1, "beet", 50, "Tin", "Iron"));
    c.RewardData.push_back(TReward{"Tin", 40, "tin"});
}

std::vector<std::string> SectionsOf(const QString &path) { return TProfileFile(path).ListSections(); }

// Throws `Error` at the gauge's call number `At` (0-based, begins and steps counted; the ends
// are called while the stack unwinds and must not throw).
class TFailingProgress final : public TProgressSink {
public:
    TFailingProgress(int at, bool outOfMemory) : FAt(at), FOutOfMemory(outOfMemory) {}
    void BeginProgress(std::int32_t) override { Call(); }
    void StepProgress() override { Call(); }
    void EndProgress() override {}

private:
    void Call()
    {
        if (FCalls++ != FAt)
            return;
        if (FOutOfMemory)
            throw std::bad_alloc();
        throw std::runtime_error("stopped");
    }
    int FAt, FCalls = 0;
    bool FOutOfMemory;
};

// A load that something stops (memory running out, or any other error) leaves every file it
// had not finished reading to itself: a save with no edits writes neither of them, and one
// with edits saves the files that were read, names the others and leaves them as they were.
// A load that gets to its end ends that.
TEST_F(CatalogueFilesTest, ALoadStoppedHalfWayLeavesTheFilesItDidNotFinishAlone)
{
    struct Case {
        const char *name;
        int at;            // the gauge call that throws: crops B0 S1 S2, rewards B3 S4 S5
        bool outOfMemory;
        bool corpsRead;    // whether the crop file was read to its end first
    };
    const Case cases[] = {
        {"memory runs out as the crops begin", 0, true, false},
        {"an error at the second crop", 2, false, false},
        {"memory runs out as the rewards begin", 3, true, true},
        {"an error at the last reward", 5, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(Corps());
        QFile::remove(Rewards());
        SaveCatalogue(Sample(), Folder(), FProgress);
        const std::string corpsBefore = ReadBytes(Corps()), rewardsBefore = ReadBytes(Rewards());

        TCatalogue catalogue;
        TFailingProgress failing(c.at, c.outOfMemory);
        if (c.outOfMemory)
            EXPECT_THROW(LoadCatalogue(catalogue, Folder(), failing), std::bad_alloc);
        else
            EXPECT_THROW(LoadCatalogue(catalogue, Folder(), failing), std::runtime_error);
        EXPECT_EQ(catalogue.CorpsData, c.corpsRead ? Sample().CorpsData : std::vector<TCorps>{});
        EXPECT_TRUE(catalogue.RewardData.empty());

        // Saved as it is: the file that was read is written as it was read, the others not at all.
        SaveCatalogue(catalogue, Folder(), FProgress);
        EXPECT_EQ(ReadBytes(Corps()), corpsBefore);
        EXPECT_EQ(ReadBytes(Rewards()), rewardsBefore);

        // Saved with edits: the reward file is named and kept; the crop file saved when it was read.
        Edit(catalogue);
        const QStringList named = NamedBySave(catalogue);
        QStringList expected = {QFileInfo(Rewards()).absoluteFilePath()};
        if (!c.corpsRead)
            expected << QFileInfo(Corps()).absoluteFilePath();
        EXPECT_EQ(named, expected);
        EXPECT_EQ(ReadBytes(Rewards()), rewardsBefore);
        if (c.corpsRead)
            EXPECT_EQ(SectionsOf(Corps()), (std::vector<std::string>{"Rose", "Oat", "Beet"}));
        else
            EXPECT_EQ(ReadBytes(Corps()), corpsBefore);

        // A load to the end: every file is saved again.
        LoadCatalogue(catalogue, Folder(), FProgress);
        Edit(catalogue);
        SaveCatalogue(catalogue, Folder(), FProgress);
        EXPECT_EQ(SectionsOf(Rewards()), (std::vector<std::string>{"Iron", "Silk", "Tin"}));
        EXPECT_EQ(SectionsOf(Corps()).back(), "Beet");
    }
}

// A file the load could not read (here: one over the size bound, as a file held by another
// program is on Windows) that can be read again by the time of the save. Every combination:
// a file that was read is saved; one that was not is left alone while its records are
// untouched, and named by the save when the user has added to them; the other file is saved
// either way.
TEST_F(CatalogueFilesTest, AFileNotReadAtLoadIsLeftAloneOrNamedAndTheOtherIsSaved)
{
    for (const bool corpsRead : {true, false})
        for (const bool rewardsRead : {true, false})
            for (const bool edited : {false, true}) {
                SCOPED_TRACE(std::string("crop file ") + (corpsRead ? "read" : "not read") + ", reward file " +
                             (rewardsRead ? "read" : "not read") + (edited ? ", edited" : ", not edited"));
                QFile::remove(Corps());
                QFile::remove(Rewards());
                TCatalogue sample = Sample();
                sample.CorpsData.back().Cost = 250; // what the files hold differs from Sample()
                sample.RewardData.back().Cost = 550;
                SaveCatalogue(sample, Folder(), FProgress);
                const std::string corpsBefore = ReadBytes(Corps()), rewardsBefore = ReadBytes(Rewards());
                const auto busy = [](const QString &path, bool on, qint64 size) {
                    ASSERT_TRUE(QFile(path).resize(on ? static_cast<qint64>(MaxFileSize) + 1 : size));
                };
                if (!corpsRead)
                    busy(Corps(), true, 0);
                if (!rewardsRead)
                    busy(Rewards(), true, 0);

                TCatalogue catalogue;
                LoadCatalogue(catalogue, Folder(), FProgress);
                // The other program lets go.
                if (!corpsRead)
                    busy(Corps(), false, static_cast<qint64>(corpsBefore.size()));
                if (!rewardsRead)
                    busy(Rewards(), false, static_cast<qint64>(rewardsBefore.size()));
                if (edited)
                    Edit(catalogue);

                const QStringList named = NamedBySave(catalogue);
                QStringList expected;
                if (!rewardsRead && edited)
                    expected << QFileInfo(Rewards()).absoluteFilePath();
                if (!corpsRead && edited)
                    expected << QFileInfo(Corps()).absoluteFilePath();
                EXPECT_EQ(named, expected);

                TCatalogue saved;
                LoadCatalogue(saved, Folder(), FProgress);
                if (corpsRead)
                    EXPECT_EQ(saved.CorpsData, catalogue.CorpsData);
                else
                    EXPECT_EQ(ReadBytes(Corps()), corpsBefore);
                if (rewardsRead)
                    EXPECT_EQ(saved.RewardData, catalogue.RewardData);
                else
                    EXPECT_EQ(ReadBytes(Rewards()), rewardsBefore);
            }
}

// What another program does to the files between the load and the save. A file whose bytes
// differ from what the load read (whatever its size and time say), or that has appeared, is
// replaced only when the question says so; answered no, it stays as the other program left it and the other file is
// saved; answered yes, it is saved, and the next save asks nothing.
TEST_F(CatalogueFilesTest, AFileChangedOnDiskSinceTheLoadIsReplacedOnlyWhenTheAnswerSaysSo)
{
    enum TWhich { None, CorpsFile, RewardsFile };
    struct Case {
        const char *name;
        bool rewardsAtLoad;
        std::function<void(const QString &corps, const QString &rewards)> change; // the other program
        TWhich asked;
    };
    const Case cases[] = {
        {"a section added to the crop file", true,
         [](const QString &corps, const QString &) { WriteBytes(corps, ReadBytes(corps) + "[Pea]\r\nCost=7\r\n"); },
         CorpsFile},
        {"the reward file rewritten with the same size, an hour later", true,
         [](const QString &, const QString &rewards) {
             std::string bytes = ReadBytes(rewards);
             bytes.replace(bytes.find("Cost=1000"), 9, "Cost=1001");
             WriteBytes(rewards, bytes);
             QFile f(rewards);
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(3600), QFileDevice::FileModificationTime));
         },
         RewardsFile},
        {"the crop file edited with its size and time kept", true,
         [](const QString &corps, const QString &) {
             const QDateTime modified = QFileInfo(corps).fileTime(QFileDevice::FileModificationTime);
             std::string bytes = ReadBytes(corps);
             bytes.replace(bytes.find("Cost=300"), 8, "Cost=777");
             WriteBytes(corps, bytes);
             QFile f(corps);
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             ASSERT_TRUE(f.setFileTime(modified, QFileDevice::FileModificationTime));
             ASSERT_EQ(QFileInfo(corps).fileTime(QFileDevice::FileModificationTime), modified);
         },
         CorpsFile},
        {"the reward file touched to a new time, its bytes unchanged", true,
         [](const QString &, const QString &rewards) {
             QFile f(rewards);
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(3600), QFileDevice::FileModificationTime));
         },
         None},
        {"the reward file made where there was none", false,
         [](const QString &, const QString &rewards) { WriteBytes(rewards, "[Pea]\r\nCost=7\r\n"); }, RewardsFile},
        {"the crop file deleted", true, [](const QString &corps, const QString &) { QFile::remove(corps); }, None},
        {"the files read and left as they were", true,
         [](const QString &corps, const QString &rewards) { ReadBytes(corps), ReadBytes(rewards); }, None},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(Corps());
        QFile::remove(Rewards());
        SaveCatalogue(Sample(), Folder(), FProgress);
        if (!c.rewardsAtLoad)
            QFile::remove(Rewards());
        TCatalogue catalogue;
        LoadCatalogue(catalogue, Folder(), FProgress);
        c.change(Corps(), Rewards());
        const std::string corpsChanged = ReadBytes(Corps()), rewardsChanged = ReadBytes(Rewards());
        Edit(catalogue);

        const QString askedPath = c.asked == CorpsFile     ? QFileInfo(Corps()).absoluteFilePath()
                                  : c.asked == RewardsFile ? QFileInfo(Rewards()).absoluteFilePath()
                                                           : QString();
        for (const bool answer : {false, false, true}) {
            QStringList questions;
            SaveCatalogue(catalogue, Folder(), FProgress, [&](const QString &path) {
                questions << path;
                return answer;
            });
            EXPECT_EQ(questions, askedPath.isEmpty() ? QStringList() : QStringList{askedPath}) << "answer " << answer;
            const TProfileFile corps(Corps()), rewards(Rewards());
            if (c.asked == CorpsFile && !answer)
                EXPECT_EQ(ReadBytes(Corps()), corpsChanged);
            else
                EXPECT_EQ(corps.ListSections(), (std::vector<std::string>{"Rose", "Oat", "Beet"}));
            if (c.asked == RewardsFile && !answer)
                EXPECT_EQ(ReadBytes(Rewards()), rewardsChanged);
            else
                EXPECT_EQ(rewards.ReadInteger("Tin", "Cost", -1), 40);
        }
        // What the save wrote is what the next one compares with.
        QStringList questions;
        SaveCatalogue(catalogue, Folder(), FProgress, [&](const QString &path) {
            questions << path;
            return false;
        });
        EXPECT_TRUE(questions.isEmpty());
    }
}

} // namespace
