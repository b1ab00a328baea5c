// The catalogue save refused by the system: a folder or file without write permission, and a
// disk that fills up (a file-size limit stands in for it).

#include "storage/catalogue_files.h"
#include "storage/profile_file.h"

#include "support/file_helpers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// The parameters run in order of how often a test needs them, not in the field order of TCorps, so
// the initializer below rearranges them.
TCorps Crop(std::string name, std::int32_t level = 0, std::string icon = "none", std::int32_t cost = 0,
            std::string reward1 = "none", std::string reward2 = "none", bool rewardType = false)
{
    return TCorps{level, std::move(name), cost, std::move(reward1), std::move(reward2), rewardType, std::move(icon)};
}

class CatalogueFilesTest : public ::testing::Test {};

// Each case saves in a child process, so that the file-size limit does not bind the test program.
// The child runs unprivileged because root would pass over the permission bits.
TEST_F(CatalogueFilesTest, RefusedWritesLeaveTheFileAsItWasAndNameIt)
{
    // Selects the file the error message must name, and with it whether the reward file should be
    // found old or already updated.
    enum class TFails { Rewards, Corps };
    struct Case {
        const char *name;
        mode_t folderMode, rewardsMode, corpsMode;
        rlim_t fileSizeLimit;
        TFails fails;
    };
    // A limit of 0 stands for none: the read-only crop file case still expects the rewards to be
    // written. With 4096 the updated reward file, 38 bytes, fits, while the 200 crops do not, so
    // the failure falls in the second file.
    const Case cases[] = {
        {"read-only folder and files", 0555, 0644, 0644, 0, TFails::Rewards},
        {"read-only reward file", 0777, 0444, 0666, 0, TFails::Rewards},
        {"read-only crop file", 0777, 0666, 0444, 0, TFails::Corps},
        {"disk fills up during the crop file", 0777, 0666, 0666, 4096, TFails::Corps},
        // The folder takes no temporary file: both files are written in place.
        {"disk fills up during the crop file, written in place", 0555, 0666, 0666, 4096, TFails::Corps},
    };
    const std::string rewardsBefore = "[Iron]\r\nCost=5\r\n; keep me\r\n";
    const std::string corpsBefore = "[Rose]\n Level = 2\n[Gone]\nk=1\n";

    TCatalogue catalogue;
    catalogue.RewardData = {TReward{"Iron", 6, "iron"}};
    for (int i = 0; i < 200; ++i) // about 20 kB of crops
        catalogue.CorpsData.push_back(Crop("Crop number " + std::to_string(i), i + 1, "icon", 100, "Iron", "Coal"));

    for (const Case &c : cases) {
        QTemporaryDir dir;
        const QString folder = dir.path();
        const QString rewards = dir.filePath("rewards.cfg"), corps = dir.filePath("corps.cfg");
        WriteBytes(rewards, rewardsBefore);
        WriteBytes(corps, corpsBefore);
        chmod(QFile::encodeName(rewards).constData(), c.rewardsMode);
        chmod(QFile::encodeName(corps).constData(), c.corpsMode);
        // The folder's mode comes last, since both files must be created before it loses its write
        // permission.
        chmod(QFile::encodeName(folder).constData(), c.folderMode);

        const std::string expected = "Unable to write to " +
                                     QDir::toNativeSeparators(c.fails == TFails::Rewards ? rewards : corps).toStdString();
        // Only an exit code comes back from the child, so the message is compared inside it and
        // the outcome is encoded as 0, 1 or 2.
        const int code = RunInChild(
            [&] {
                TNoProgress progress;
                try {
                    SaveCatalogue(catalogue, folder, progress);
                } catch (const EIniFileException &e) {
                    return e.what() == expected ? 0 : 1;
                }
                return 2;
            },
            TChildUser::Unprivileged, c.fileSizeLimit);
        // Gives the owner full access again, without which the temporary folder could not delete
        // its contents at the end of the pass.
        chmod(QFile::encodeName(folder).constData(), 0700);

        EXPECT_EQ(code, 0) << c.name << " (1: other message, 2: no error)";
        // Holds in each case: a reward failure ends the save before the crop file, and a crop
        // failure must leave the old 29 bytes even when the file was being written in place.
        EXPECT_EQ(ReadBytes(corps), corpsBefore) << c.name;
        if (c.fails == TFails::Rewards)
            EXPECT_EQ(ReadBytes(rewards), rewardsBefore) << c.name;
        else // the reward file was done before the crop file was touched
            EXPECT_EQ(ReadBytes(rewards), "[Iron]\r\nCost=6\r\nIcon=iron\r\n; keep me\r\n") << c.name;
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 2) << c.name << ": a temporary file stayed";
    }
}

} // namespace
