// The main window under faults it cannot prevent: a save the system refuses, catalogue files
// that are garbage or huge, icon files that are damaged. Each case says what the user sees.

#include "render/icon_fixtures.h"
#include "support/file_helpers.h"
#include "support/sanitizers.h"
#include "support/window_fixture.h"

#include "model/cp1251.h"
#include "model/link_template.h"
#include "storage/catalogue_files.h"
#include "storage/profile_file.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QMap>
#include <QProcess>

#include <fstream>

#include <atomic>
#include <iostream>
#include <random>
#include <thread>

#ifndef _WIN32
#include <csignal>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

const std::string CorpsFile = "[Rose]\r\nLevel=5\r\nCost=300\r\nReward1=Iron\r\nReward2=Silk\r\nRewardType=0\r\n"
                              "; kept by every save\r\n"
                              "[Oat]\r\nCost=200\r\nReward1=Silk\r\nRewardType=0\r\n";
const std::string RewardsFile = "[Iron]\r\nIcon=iron\r\nCost=1000\r\n[Silk]\r\nIcon=silk\r\nCost=500\r\n";

#ifndef _WIN32

// ---- Saves the system refuses --------------------------------------------------------------
//
// The refusal has to hold against the test itself: root writes anywhere, so the window runs in
// a child process that gives up root before it starts (the test program started again with one
// hidden test selected, so that the child has an application of its own). The child also
// mends the cause, so the folder and files belong to the unprivileged user.

constexpr char CaseVariable[] = "SOWTALLY_SAVE_FAULT";
constexpr char FolderVariable[] = "SOWTALLY_SAVE_FAULT_FOLDER";
constexpr uid_t Nobody = 65534;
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
        signal(SIGXFSZ, SIG_IGN); // a write past the limit then fails instead of killing us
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
    if (geteuid() == 0) {
        // The fixture's own folder too, so that it can still be removed at the end.
        ASSERT_EQ(chown(QFile::encodeName(Folder()).constData(), Nobody, Nobody), 0);
        ASSERT_EQ(setgid(Nobody), 0);
        ASSERT_EQ(setuid(Nobody), 0);
        // Giving up root makes a process undumpable, which would keep the leak checker of a
        // sanitized build from inspecting it at exit.
        prctl(PR_SET_DUMPABLE, 1);
    }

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
        if (geteuid() == 0) {
            for (const QString &path : {dir.path(), dir.filePath("corps.cfg"), dir.filePath("rewards.cfg")})
                ASSERT_EQ(chown(QFile::encodeName(path).constData(), Nobody, Nobody), 0);
        }

        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QLatin1String(CaseVariable), QLatin1String(c.Name));
        env.insert(QLatin1String(FolderVariable), dir.path());
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_also_run_disabled_tests"), QStringLiteral("--gtest_filter=SaveFaultChild.*")});
        ASSERT_TRUE(child.waitForFinished(300000));
        const std::string output = child.readAll().toStdString();
        EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << output;
        EXPECT_EQ(child.exitCode(), 0) << output;
        EXPECT_NE(output.find("[  PASSED  ] 1 test."), std::string::npos) << output;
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

#endif // !_WIN32

// ---- Catalogue files that are not what the program wrote -----------------------------------

// A catalogue file the program cannot make sense of is no error: the window starts and lists
// every section the reading rules find, as far as the section list reaches; nothing is shown
// in an error box. The start-up time is printed for the record.
class UnreadableCatalogue : public TUiFixture {
protected:
    // Opens the window and checks that its list holds what the crop file reads as.
    TfrmMain &OpenAndCompare(const char *what)
    {
        QElapsedTimer clock;
        clock.start();
        TfrmMain &w = Open();
        std::cout << "[ figures  ] " << what << ": window up with " << w.CorpsList->count() << " crops in "
                  << clock.elapsed() << " ms\n";
        QStringList expected;
        for (const std::string &name : TProfileFile(PathOf(QStringLiteral("corps.cfg"))).ListSections())
            expected << FromCp1251(name);
        QStringList rows;
        for (int i = 0; i < w.CorpsList->count(); ++i)
            rows << w.CorpsList->item(i)->text();
        EXPECT_EQ(rows, expected);
        EXPECT_TRUE(Errors.empty());
        return w;
    }

    void Pick(TfrmMain &w, const QString &crop)
    {
        const auto found = w.CorpsList->findItems(crop, Qt::MatchExactly);
        ASSERT_FALSE(found.isEmpty()) << crop.toStdString() << " is not listed";
        ClickRow(w.CorpsList, w.CorpsList->row(found.front()));
    }
};

TEST_F(UnreadableCatalogue, BinaryGarbageShowsTheSectionsThatFollowIt)
{
    std::mt19937 random(8);
    std::string garbage(1 << 20, '\0');
    for (char &byte : garbage)
        byte = static_cast<char>(random());
    WriteFile(QStringLiteral("corps.cfg"), garbage + "\r\n[Wheat]\r\nCost=300\r\nReward1=Iron\r\n");
    WriteFile(QStringLiteral("rewards.cfg"), garbage + "\r\n" + RewardsFile);

    TfrmMain &w = OpenAndCompare("1 MB of binary garbage");
    ASSERT_EQ(w.CorpsList->item(w.CorpsList->count() - 1)->text(), QStringLiteral("Wheat"));
    Pick(w, QStringLiteral("Wheat"));
    EXPECT_EQ(w.CorpsCost->text(), QStringLiteral("300"));
    EXPECT_EQ(w.Reward1->text(), QStringLiteral(" Iron"));
    EXPECT_EQ(w.Reward1Cost->text(), QStringLiteral("1000"));
}

TEST_F(UnreadableCatalogue, TenMegabytesListAsManyCropsAsTheSectionListHolds)
{
    std::string corps;
    int sections = 0;
    while (corps.size() < 10u << 20) {
        corps += "[Crop " + std::to_string(sections) + "]\r\nLevel=3\r\nCost=" + std::to_string(sections + 1) +
                 "\r\nReward1=Iron\r\nReward2=Silk\r\n; " + std::string(180, '.') + "\r\n";
        ++sections;
    }
    WriteFile(QStringLiteral("corps.cfg"), corps);
    WriteFile(QStringLiteral("rewards.cfg"), RewardsFile);

    TfrmMain &w = OpenAndCompare("10 MB crop file");
    ASSERT_GT(w.CorpsList->count(), 1000);
    ASSERT_LT(w.CorpsList->count(), sections);
    const int last = w.CorpsList->count() - 1;
    Pick(w, QStringLiteral("Crop %1").arg(last));
    EXPECT_EQ(w.CorpsCost->text(), QString::number(last + 1));
    EXPECT_EQ(w.Reward2->text(), QStringLiteral(" Silk"));
}

TEST_F(UnreadableCatalogue, LinesOfAHundredThousandBytes)
{
    const std::string longText(100000, 'x');
    // A long comment and a long icon name in Rose, a long reward name in Oat, then a section
    // whose long name does not fit the section list: listing stops before it, so Pea is not shown.
    WriteFile(QStringLiteral("corps.cfg"),
              "[Rose]\r\nCost=300\r\n;" + longText + "\r\nReward1=Iron\r\nIcon=" + longText +
                  "\r\n[Oat]\r\nCost=200\r\nReward1=" + longText + "\r\n[" + longText +
                  "]\r\nCost=1\r\n[Pea]\r\nCost=5\r\n");
    WriteFile(QStringLiteral("rewards.cfg"), RewardsFile + "[" + longText + "]\r\nCost=7\r\n");

    TfrmMain &w = OpenAndCompare("100,000-byte lines");
    EXPECT_EQ(w.CorpsList->count(), 2);
    Pick(w, QStringLiteral("Rose"));
    EXPECT_EQ(w.CorpsCost->text(), QStringLiteral("300"));
    EXPECT_EQ(w.Reward1->text(), QStringLiteral(" Iron"));
    EXPECT_FALSE(w.CorpsIcon->HasPicture()); // no icon file has a name that long
    Pick(w, QStringLiteral("Oat"));
    EXPECT_EQ(w.CorpsCost->text(), QStringLiteral("200"));
    EXPECT_EQ(w.Reward1->text(), QString()); // the cut name names no reward
    EXPECT_TRUE(Errors.empty());
}

// ---- Icon files that cannot be shown ---------------------------------------------------------

struct TBrokenIcon {
    const char *Name;
    QByteArray (*Bytes)();
    const char *Message; // the whole error text; %1 stands for the file's full path
};

QByteArray GoodPng() { return PngBytes(SolidImage(32, 32, qRgb(0, 120, 0))); }

const TBrokenIcon BrokenIcons[] = {
    {"damaged", [] { return WithBadIdatCrc(GoodPng()); }, "Cannot load image. CRC error found in PNG file."},
    {"truncated", [] { return GoodPng().left(GoodPng().size() / 2); }, "Cannot load image. The file %1 is damaged."},
    {"zero_bytes", [] { return QByteArray(); }, "Cannot load image. The file %1 is not a PNG file."},
    {"absurd_size", [] { return WithDeclaredSize(GoodPng(), 100000, 100000); },
     "Cannot load image. The image in %1 is 100000 x 100000 pixels; an icon may be at most 256 x 256 pixels."},
    {"too_large_a_file", [] { return WithChunkBefore(GoodPng(), "IEND", PngChunk("tEXt", QByteArray(1 << 20, 't'))); },
     "Cannot load image. The file %1 is larger than 1024 KB; an icon file may hold at most 1024 KB."},
};

// What the user sees, whatever is wrong with the file: one error box per broken file, the first
// time it is needed (a crop's own icon when its row is painted, a reward's icon when a crop
// naming it is clicked), then never again; no crash; the crop is shown without that icon and
// every other crop still shows its own.
class BrokenIcon : public TUiFixture, public ::testing::WithParamInterface<TBrokenIcon> {};

TEST_P(BrokenIcon, IsReportedOnceAndTheProgramGoesOn)
{
    const TBrokenIcon &kind = GetParam();
    WriteFile(QStringLiteral("corps.cfg"),
              "[Rose]\r\nIcon=rose\r\nCost=300\r\nReward1=Iron\r\nReward2=Silk\r\nRewardType=0\r\n"
              "[Oat]\r\nIcon=oat\r\nCost=200\r\nReward1=Silk\r\nRewardType=0\r\n"
              "[Weed]\r\nIcon=weed\r\nCost=100\r\nReward1=Silk\r\nRewardType=0\r\n");
    WriteFile(QStringLiteral("rewards.cfg"), RewardsFile);
    WriteIcon(QStringLiteral("corps"), QStringLiteral("rose"), Qt::red);
    WriteIcon(QStringLiteral("corps"), QStringLiteral("oat"), Qt::yellow);
    WriteIcon(QStringLiteral("rewards"), QStringLiteral("silk"), Qt::green);
    const QByteArray broken = kind.Bytes();
    WriteFile(QStringLiteral("icons/corps/weed.png"), broken.toStdString());
    WriteFile(QStringLiteral("icons/rewards/iron.png"), broken.toStdString());

    const auto expectMessage = [this, &kind](const QString &shown, const QString &file) {
        EXPECT_EQ(shown.toStdString(),
                  QString::fromUtf8(kind.Message).replace(QStringLiteral("%1"), QDir::toNativeSeparators(PathOf(file))).toStdString());
    };

    TfrmMain &w = Open();
    // Weed's row is painted at start-up.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !Errors.empty(); }));
    ASSERT_EQ(Errors.size(), 1u);
    expectMessage(Errors[0], QStringLiteral("icons/corps/weed.png"));

    ClickRow(w.CorpsList, 0); // Rose prefers Iron, whose icon is broken
    ASSERT_EQ(Errors.size(), 2u);
    expectMessage(Errors[1], QStringLiteral("icons/rewards/iron.png"));

    // Again, and every other crop: no further box, and the window shows what it can.
    ClickRow(w.CorpsList, 0);
    EXPECT_EQ(w.CorpsCost->text(), QStringLiteral("300"));
    EXPECT_EQ(w.Reward1->text(), QStringLiteral(" Iron"));
    EXPECT_TRUE(w.Reward1->isChecked());
    EXPECT_EQ(w.CorpsIcon->Picture().pixelColor(5, 5), QColor(Qt::red));
    ClickRow(w.CorpsList, 1);
    EXPECT_EQ(w.CorpsCost->text(), QStringLiteral("200"));
    EXPECT_EQ(w.CorpsIcon->Picture().pixelColor(5, 5), QColor(Qt::yellow));
    EXPECT_EQ(w.RewardIcon->Picture().pixelColor(5, 5), QColor(Qt::green));
    ClickRow(w.CorpsList, 2);
    EXPECT_EQ(w.CorpsCost->text(), QStringLiteral("100"));
    EXPECT_EQ(w.Reward1->text(), QStringLiteral(" Silk"));
    w.CorpsList->viewport()->repaint();
    QCoreApplication::processEvents();
    EXPECT_EQ(Errors.size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Kinds, BrokenIcon, ::testing::ValuesIn(BrokenIcons),
                         [](const auto &info) { return std::string(info.param.Name); });

} // namespace
