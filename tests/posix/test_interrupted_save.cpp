#include "storage/catalogue_files.h"

#include "support/file_helpers.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <iostream>
#include <random>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A catalogue near the section-list limit (1,400 crops, about 200 kB on disk). `variant`
// changes every price and the length of every file, so that any mix of two saves, or a cut,
// differs from both.
TCatalogue LargeCatalogue(int variant)
{
    TCatalogue catalogue;
    const std::string suffix(static_cast<std::size_t>(variant), '#');
    for (int i = 0; i < 200; ++i)
        catalogue.RewardData.push_back(TReward{"Reward " + std::to_string(i), i + variant, "reward" + suffix});
    for (int i = 0; i < 1400; ++i)
        catalogue.CorpsData.push_back(TCorps{1 + i % 60, "Crop " + std::to_string(i), 100 * i + variant,
                                             "Reward " + std::to_string(i % 200), "Reward 7", (i & 1) != 0,
                                             "icon " + suffix});
    return catalogue;
}

// What the user sees after the program was killed while saving, however often and wherever
// that happened: the next start reads each catalogue file either as it was before that save or
// as that save meant to leave it. A temporary file the killed save left behind is never what
// the catalogue is read from.
TEST(InterruptedSave, AKilledSaveLeavesEachFileOldOrNewNeverAMix)
{
    QTemporaryDir dir;
    const QString folder = dir.path();
    const QString corps = dir.filePath("corps.cfg"), rewards = dir.filePath("rewards.cfg");
    const TCatalogue first = LargeCatalogue(1), second = LargeCatalogue(2);
    TNoProgress quiet;

    // The bytes of each file after a save of either catalogue over the other's files.
    SaveCatalogue(second, folder, quiet);
    SaveCatalogue(first, folder, quiet);
    const std::string corpsFirst = ReadBytes(corps), rewardsFirst = ReadBytes(rewards);
    QElapsedTimer clock;
    clock.start();
    SaveCatalogue(second, folder, quiet);
    const qint64 saveMicroseconds = std::max<qint64>(clock.nsecsElapsed() / 1000, 1000);
    const std::string corpsSecond = ReadBytes(corps), rewardsSecond = ReadBytes(rewards);
    ASSERT_NE(corpsFirst, corpsSecond);
    ASSERT_NE(rewardsFirst, rewardsSecond);
    ASSERT_NE(corpsFirst.size(), corpsSecond.size());

    std::mt19937 random(20240601);
    // The child saves back to back, so a kill anywhere in this span falls at a random point of
    // some save, a few saves in at most.
    std::uniform_int_distribution<qint64> delay(0, 10 * saveMicroseconds);
    int corpsChanged = 0, strayFiles = 0;
    std::string corpsBefore = corpsSecond;
    const int kills = 40;
    for (int kill = 0; kill < kills; ++kill) {
        // The child saves the other catalogue, then each in turn, without end, and tells
        // through the pipe when each save begins; it is killed a random time after the first.
        int started[2];
        ASSERT_EQ(pipe(started), 0);
        const bool firstIsOld = corpsBefore == corpsFirst;
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(started[0]);
            TNoProgress progress;
            for (bool flip = firstIsOld;; flip = !flip) {
                if (write(started[1], "s", 1) != 1)
                    _exit(4);
                try {
                    SaveCatalogue(flip ? second : first, folder, progress);
                } catch (...) {
                    _exit(3);
                }
            }
        }
        close(started[1]);
        char signal = 0;
        ASSERT_EQ(read(started[0], &signal, 1), 1);
        usleep(static_cast<useconds_t>(delay(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        close(started[0]);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child stopped by itself with " << WEXITSTATUS(status);

        const std::string corpsNow = ReadBytes(corps), rewardsNow = ReadBytes(rewards);
        ASSERT_TRUE(corpsNow == corpsFirst || corpsNow == corpsSecond)
            << "kill " << kill << ": corps.cfg is neither save (" << corpsNow.size() << " bytes)";
        ASSERT_TRUE(rewardsNow == rewardsFirst || rewardsNow == rewardsSecond)
            << "kill " << kill << ": rewards.cfg is neither save (" << rewardsNow.size() << " bytes)";
        corpsChanged += corpsNow != corpsBefore;
        corpsBefore = corpsNow;

        TCatalogue loaded;
        LoadCatalogue(loaded, folder, quiet);
        EXPECT_EQ(loaded.CorpsData, (corpsNow == corpsFirst ? first : second).CorpsData);
        EXPECT_EQ(loaded.RewardData, (rewardsNow == rewardsFirst ? first : second).RewardData);

        // A temporary file of the killed save may stay behind, but never under a catalogue name,
        // and only until the next save of its file: one for each file at most.
        const QStringList stray = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
        strayFiles = static_cast<int>(stray.size()) - 2;
        for (const QString &name : stray)
            EXPECT_TRUE(name == "corps.cfg" || name == "rewards.cfg" || !name.endsWith(".cfg")) << name.toStdString();
        EXPECT_LE(strayFiles, 2) << "kill " << kill << ": " << stray.join(" ").toStdString();
    }
    // A save that writes both files (a third catalogue) removes whatever the last kill left.
    SaveCatalogue(LargeCatalogue(3), folder, quiet);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System),
              (QStringList{QStringLiteral("corps.cfg"), QStringLiteral("rewards.cfg")}))
        << "a save left what killed saves had left";
    // The kills must have fallen while saves were replacing the files, not only before the first.
    EXPECT_GT(corpsChanged, 0);
    std::cout << "[ figures  ] " << kills << " kills, one save " << saveMicroseconds << " us, corps.cfg changed "
              << corpsChanged << " times, stray temporary files left: " << strayFiles << "\n";
}

} // namespace
