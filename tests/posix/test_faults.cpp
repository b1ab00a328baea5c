// The main window under faults it cannot prevent, as POSIX systems make them: a save the system
// refuses, catalogue files that are FIFOs, memory that runs out at start-up. Each case says what
// the user sees.

#include "support/file_helpers.h"
#include "support/sanitizers.h"
#include "support/window_fixture.h"

#include "model/link_template.h"
#include "storage/catalogue_files.h"

#include <QMap>
#include <QProcess>

#include <atomic>
#include <fstream>
#include <thread>

#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const std::string CorpsFile = "[Rose]\r\nLevel=5\r\nCost=300\r\nReward1=Iron\r\nReward2=Silk\r\nRewardType=0\r\n"
                              "; kept by every save\r\n"
                              "[Oat]\r\nCost=200\r\nReward1=Silk\r\nRewardType=0\r\n";
const std::string RewardsFile = "[Iron]\r\nIcon=iron\r\nCost=1000\r\n[Silk]\r\nIcon=silk\r\nCost=500\r\n";

// ---- Saves the system refuses --------------------------------------------------------------
//
// The refusal has to hold against the test itself: root writes anywhere, so the window runs in
// a child process that gives up root before it starts (the test program started again with one
// hidden test selected, so that the child has an application of its own). The child also
// mends the cause, so the folder and files belong to the unprivileged user.

constexpr char CaseVariable[] = "SOWTALLY_SAVE_FAULT";
constexpr char FolderVariable[] = "SOWTALLY_SAVE_FAULT_FOLDER";
constexpr rlim_t DiskSpace = 4096; // bytes a file may grow to while the disk is "full"

enum class TSaveFault { ReadOnlyFolder, ReadOnlyFile, VanishedFolder, DiskFull };

struct TSaveFaultCase {
    const char *Name;
    TSaveFault Fault;
    const char *RefusedFile;  // the file the error box names
    bool RewardsWritten;      // rewards.cfg was done before the crop file failed
};

// The read-only folder refuses the reward file that has to be made anew (a folder that refuses
// new files while the files themselves may be written has them written in place: no fault).
// What the user sees in every case: the error box "Unable to write to <full path of the refused
// file>", no gauge, the catalogue on screen as it was before Save, the files on disk as they
// were (the reward file, written first, complete when only the crop file failed), and a second
// Save once the cause is mended writes everything.
const TSaveFaultCase SaveFaults[] = {
    {"read-only-folder", TSaveFault::ReadOnlyFolder, "rewards.cfg", false},
    {"read-only-file", TSaveFault::ReadOnlyFile, "rewards.cfg", false},
    {"vanished-folder", TSaveFault::VanishedFolder, "rewards.cfg", false},
    {"disk-full", TSaveFault::DiskFull, "corps.cfg", true},
};

// The files of a folder, byte for byte, and whether the folder is there at all.
struct TFolderState {
    bool Exists = false;
    QMap<QString, QByteArray> Files;
    bool operator==(const TFolderState &) const = default;
};

TFolderState StateOf(const QString &folder)
{
    TFolderState state;
    const QDir dir(folder);
    state.Exists = dir.exists();
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        QFile f(dir.filePath(name));
        state.Files[name] = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
    }
    return state;
}

void Chmod(const QString &path, mode_t mode)
{
    ASSERT_EQ(chmod(QFile::encodeName(path).constData(), mode), 0) << path.toStdString();
}

void SetFileSizeLimit(rlim_t soft)
{
    rlimit limit{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
    limit.rlim_cur = soft == RLIM_INFINITY ? limit.rlim_max : soft;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
}

void Break(TSaveFault fault, const QString &folder)
{
    switch (fault) {
    case TSaveFault::ReadOnlyFolder:
        ASSERT_TRUE(QFile::remove(QDir(folder).filePath(QStringLiteral("rewards.cfg"))));
        Chmod(folder, 0555);
        break;
    case TSaveFault::ReadOnlyFile:
        Chmod(QDir(folder).filePath(QStringLiteral("rewards.cfg")), 0444);
        break;
    case TSaveFault::VanishedFolder:
        ASSERT_TRUE(QDir(folder).removeRecursively());
        break;
    case TSaveFault::DiskFull:
        SetFileSizeLimit(DiskSpace);
        break;
    }
}

void Mend(TSaveFault fault, const QString &folder)
{
    switch (fault) {
    case TSaveFault::ReadOnlyFolder:
        Chmod(folder, 0755);
        break;
    case TSaveFault::ReadOnlyFile:
        Chmod(QDir(folder).filePath(QStringLiteral("rewards.cfg")), 0644);
        break;
    case TSaveFault::VanishedFolder:
        ASSERT_TRUE(QDir().mkpath(folder));
        break;
    case TSaveFault::DiskFull:
        SetFileSizeLimit(RLIM_INFINITY);
        break;
    }
}

class SaveFaultChild : public TUiFixture {};

// Runs only in the child that RefusedSaves starts.
TEST_F(SaveFaultChild, DISABLED_Run)
{
    const QString caseName = qEnvironmentVariable(CaseVariable);
    const QString folder = qEnvironmentVariable(FolderVariable);
    const TSaveFaultCase *c = nullptr;
    for (const TSaveFaultCase &candidate : SaveFaults)
        if (caseName == QLatin1String(candidate.Name))
            c = &candidate;
    ASSERT_NE(c, nullptr) << caseName.toStdString();
    // The fixture's own folder too, so that it can still be removed at the end.
    if (geteuid() == 0) {
        ASSERT_EQ(chown(QFile::encodeName(Folder()).constData(), Nobody, NoGroup), 0);
    }
    ASSERT_TRUE(GiveUpRoot());

    Window = std::make_unique<TfrmMain>(Catalogue, folder);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Window.get()));
    ASSERT_EQ(Window->CorpsList->count(), 2);

    // The user's changes: new prices, a new reward, and enough new crops that the crop file
    // outgrows the space left on a full disk while the reward file does not.
    Catalogue.CorpsData[0].Cost = 450;
    Catalogue.RewardData[1].Cost = 750;
    Catalogue.RewardData.push_back(TReward{"Tin", 40, "tin"});
    for (int i = 0; i < 100; ++i)
        Catalogue.CorpsData.push_back(TCorps{i + 1, "New crop " + std::to_string(i), 10 * i + 10, "Tin", "Iron", false, "tin"});
    const TCatalogue edited = Catalogue;

    Break(c->Fault, folder);
    const TFolderState before = StateOf(folder);
    Choose(Window->mSave);

    const QString refused = QDir(folder).absoluteFilePath(QLatin1String(c->RefusedFile));
    EXPECT_EQ(Errors, std::vector<QString>{QStringLiteral("Unable to write to ") + QDir::toNativeSeparators(refused)});
    EXPECT_FALSE(Window->Gauge->isVisible());
    EXPECT_EQ(Catalogue, edited);
    EXPECT_EQ(Window->CorpsList->count(), 2); // the list is not reloaded
    const TFolderState after = StateOf(folder);
    if (c->RewardsWritten) {
        EXPECT_EQ(after.Files.keys(), before.Files.keys()) << "a temporary file stayed";
        EXPECT_EQ(after.Files.value("corps.cfg"), before.Files.value("corps.cfg"));
        TCatalogue read;
        TNoProgress quiet;
        LoadCatalogue(read, folder, quiet);
        EXPECT_EQ(read.RewardData, edited.RewardData);
    } else {
        EXPECT_TRUE(after == before) << "the files changed though the save was refused";
    }

    Mend(c->Fault, folder);
    Errors.clear();
    Choose(Window->mSave);
    EXPECT_TRUE(Errors.empty()) << Errors.front().toStdString();
    TCatalogue saved;
    TNoProgress quiet;
    LoadCatalogue(saved, folder, quiet);
    EXPECT_EQ(saved, edited);
    EXPECT_FALSE(Window->Gauge->isVisible());
}

TEST(RefusedSaves, AreReportedLoseNothingAndASecondSaveSucceeds)
{
    for (const TSaveFaultCase &c : SaveFaults) {
        SCOPED_TRACE(c.Name);
        QTemporaryDir dir;
        WriteBytes(dir.filePath("corps.cfg"), CorpsFile);
        WriteBytes(dir.filePath("rewards.cfg"), RewardsFile);
        Chmod(dir.path(), 0755);
        ASSERT_NO_FATAL_FAILURE(ExpectHiddenTestPasses(
            QStringLiteral("SaveFaultChild.*"), {{CaseVariable, QLatin1String(c.Name)}, {FolderVariable, dir.path()}},
            {dir.path(), dir.filePath("corps.cfg"), dir.filePath("rewards.cfg")}));
    }
}

// ---- Files that are not read at start-up -----------------------------------------------------

// All three files are FIFOs. What the user sees: the window at once, with an empty crop list and
// no box, as if the files were missing; Save, with a reward added, then says that rewards.cfg
// could not be read when the catalogue was loaded, and leaves the FIFOs as they are. Should a FIFO ever be opened for reading, a writer at its other
// end (tried every 20 ms) ends the wait and says so, so that the test fails instead of hanging.
class FilesNotRead : public TUiFixture {};

TEST_F(FilesNotRead, FifosNeitherHoldTheStartUpNorAreWritten)
{
    const QStringList names = {QStringLiteral("corps.cfg"), QStringLiteral("rewards.cfg"),
                               LinkFileName(QCoreApplication::applicationFilePath())};
    for (const QString &name : names)
        ASSERT_EQ(mkfifo(QFile::encodeName(PathOf(name)).constData(), 0644), 0) << name.toStdString();

    // The writer stays until the end of the test, the save's reads included.
    struct TWriter {
        std::atomic<bool> Done{false}, ReaderSeen{false};
        std::thread Thread;
        ~TWriter()
        {
            Done = true;
            Thread.join();
        }
    } writer;
    writer.Thread = std::thread([&] {
        while (!writer.Done) {
            for (const QString &name : names) {
                // Succeeds only while a reader has the FIFO open.
                const int fd = ::open(QFile::encodeName(PathOf(name)).constData(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0) {
                    writer.ReaderSeen = true;
                    ::close(fd);
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    TfrmMain &w = Open();
    EXPECT_EQ(w.CorpsList->count(), 0);
    EXPECT_TRUE(Errors.empty());

    Catalogue.RewardData.push_back(TReward{"Iron", 1000, "iron"});
    Choose(w.mSave);
    ASSERT_EQ(Errors.size(), 1u);
    EXPECT_TRUE(Errors[0].startsWith(QStringLiteral("Файл ") + QDir::toNativeSeparators(PathOf(QStringLiteral("rewards.cfg"))) +
                                     QStringLiteral(" не удалось прочитать")))
        << Errors[0].toStdString();
    for (const QString &name : names) {
        struct stat st {};
        EXPECT_EQ(lstat(QFile::encodeName(PathOf(name)).constData(), &st), 0);
        EXPECT_TRUE(S_ISFIFO(st.st_mode)) << name.toStdString();
    }
    EXPECT_FALSE(writer.ReaderSeen) << "a FIFO was opened for reading";
}

constexpr char OutOfMemoryVariable[] = "SOWTALLY_OUT_OF_MEMORY_FOLDER";
// The crop file: within the read bound, but more than the memory left to the child.
constexpr off_t LargeCropFile = 48 << 20;
constexpr rlim_t MemoryLeft = 24 << 20; // above what the child uses when the window is up

// Runs only in the child that RunningOutOfMemory starts.
TEST_F(FilesNotRead, DISABLED_RunOutOfMemory)
{
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0;
    ASSERT_TRUE(statm >> pages);
    const rlim_t used = static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE));
    const rlimit limit{used + MemoryLeft, RLIM_INFINITY};
    ASSERT_EQ(setrlimit(RLIMIT_AS, &limit), 0);

    Window = std::make_unique<TfrmMain>(Catalogue, qEnvironmentVariable(OutOfMemoryVariable));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Window.get()));
    EXPECT_EQ(Errors, std::vector<QString>{QStringLiteral("Out of memory.")});
    EXPECT_EQ(Window->CorpsList->count(), 0);
    EXPECT_TRUE(Window->isVisible());
}

// Memory runs out while the catalogue is read at start-up. What the user sees: the box "Out of
// memory.", then the window with an empty crop list; the program goes on.
TEST_F(FilesNotRead, RunningOutOfMemoryAtStartUpIsShown)
{
#ifdef SOWTALLY_SHADOW_MEMORY
    GTEST_SKIP() << "a sanitizer's allocator ends the process when memory runs out";
#endif
    WriteFile(QStringLiteral("corps.cfg"), CorpsFile);
    ASSERT_EQ(truncate(QFile::encodeName(PathOf(QStringLiteral("corps.cfg"))).constData(), LargeCropFile), 0);
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QLatin1String(OutOfMemoryVariable), Folder());
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_also_run_disabled_tests"),
                 QStringLiteral("--gtest_filter=FilesNotRead.DISABLED_RunOutOfMemory")});
    ASSERT_TRUE(child.waitForFinished(120000));
    const std::string output = child.readAll().toStdString();
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << output;
    EXPECT_EQ(child.exitCode(), 0) << output;
    EXPECT_NE(output.find("[  PASSED  ] 1 test."), std::string::npos) << output;
}

} // namespace
