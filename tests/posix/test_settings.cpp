// The settings file and Autosave under what POSIX systems can do to a program's folder: a FIFO
// where the settings file should be, a folder that may not be written, a catalogue file that
// may not be written while Autosave is on. Each case says what the user sees.

#include "support/file_helpers.h"
#include "support/user_input.h"
#include "support/window_fixture.h"

#include "storage/catalogue_files.h"
#include "storage/settings.h"

#include <QProcess>
#include <QPushButton>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <ostream>
#include <string_view>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const std::string CorpsFile = "[Rose]\r\nLevel=5\r\nCost=300\r\nReward1=Iron\r\nReward2=Silk\r\nRewardType=0\r\n";
const std::string RewardsFile = "[Iron]\r\nIcon=iron\r\nCost=1000\r\n[Silk]\r\nIcon=silk\r\nCost=500\r\n";

constexpr char FolderVariable[] = "SOWTALLY_SETTINGS_FOLDER";

QString SettingsName()
{
    return SettingsFileName(QCoreApplication::applicationFilePath());
}

void Chmod(const QString &path, mode_t mode)
{
    ASSERT_EQ(chmod(QFile::encodeName(path).constData(), mode), 0) << path.toStdString();
}

class SettingsFaults : public TUiFixture {};

} // namespace

// A FIFO of the settings file's name: the window starts at once with the defaults and no box,
// a changed mark and the close leave the FIFO as it is, and it is never opened for reading (a
// writer at its other end, tried every 20 ms, would end such a wait, and says so).
TEST_F(SettingsFaults, AFifoIsNeitherReadNorWritten)
{
    const QByteArray fifo = QFile::encodeName(PathOf(SettingsName()));
    ASSERT_EQ(mkfifo(fifo.constData(), 0644), 0);
    std::atomic<bool> done{false}, readerSeen{false};
    std::thread writer([&] {
        while (!done) {
            const int fd = ::open(fifo.constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) {
                readerSeen = true;
                ::close(fd);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });

    TfrmMain &w = Open();
    EXPECT_TRUE(w.mLevel->isChecked());
    EXPECT_FALSE(w.mAutoSave->isChecked());
    Choose(w.mCost);
    w.move(w.pos() + QPoint(-7, 9));
    Choose(w.mExit);
    done = true;
    writer.join();

    struct stat st {};
    ASSERT_EQ(lstat(fifo.constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_FALSE(readerSeen) << "the FIFO was opened for reading";
    EXPECT_TRUE(Errors.empty());
}

// Runs only in the child that ReadOnlyFolderAndFile starts, without root's rights, so that
// the modes hold.
TEST_F(SettingsFaults, DISABLED_ReadOnlyChild)
{
    const QString folder = qEnvironmentVariable(FolderVariable);
    if (geteuid() == 0) {
        ASSERT_EQ(chown(QFile::encodeName(Folder()).constData(), Nobody, NoGroup), 0);
    }
    ASSERT_TRUE(GiveUpRoot());
    const QString corps = QDir(folder).filePath(QStringLiteral("corps.cfg"));
    Chmod(corps, 0444);
    Chmod(folder, 0555);

    TfrmMain &w = OpenWithEditors(folder);
    ASSERT_TRUE(w.isActiveWindow());

    // A folder that may not be written: Autosave is checked, and no settings file, no box.
    Choose(w.mAutoSave);
    EXPECT_TRUE(w.mAutoSave->isChecked());
    EXPECT_FALSE(QFileInfo::exists(QDir(folder).filePath(SettingsName())));
    EXPECT_TRUE(Errors.empty());

    // A catalogue file that may not be written: the change is made, the save's error box names
    // the file, the file is as it was, and the change is saved by the next one once it may be.
    InEditor(w.mCorps, CorpsEditor.get(), [&] {
        ClickRow(CorpsEditor->CorpsList, 0);
        CorpsEditor->CorpsCost->selectAll();
        QTest::keyClicks(CorpsEditor->CorpsCost, QStringLiteral("450"));
        QTest::mouseClick(CorpsEditor->OK, Qt::LeftButton);
        EXPECT_EQ(Errors, std::vector<QString>{QStringLiteral("Unable to write to ") + QDir::toNativeSeparators(corps)});
        EXPECT_EQ(Catalogue.CorpsData.at(0).Cost, 450);
        EXPECT_EQ(ReadBytes(corps), CorpsFile);
        EXPECT_FALSE(w.Gauge->isVisible());

        Errors.clear();
        Chmod(corps, 0644);
        AnswerPrompt(QStringLiteral("Oat"));
        QTest::mouseClick(CorpsEditor->ADD, Qt::LeftButton);
        EXPECT_TRUE(Errors.empty());
    });
    TCatalogue saved;
    TNoProgress quiet;
    LoadCatalogue(saved, folder, quiet);
    ASSERT_EQ(saved.CorpsData.size(), 2u);
    EXPECT_EQ(saved.CorpsData[0].Cost, 450);
    EXPECT_EQ(saved.CorpsData[1].Name, "Oat");
    Chmod(folder, 0755);
}

TEST(SettingsFaultsAsAUser, ReadOnlyFolderAndFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    WriteBytes(dir.filePath("corps.cfg"), CorpsFile);
    WriteBytes(dir.filePath("rewards.cfg"), RewardsFile);
    Chmod(dir.path(), 0755);
    ExpectHiddenTestPasses(QStringLiteral("SettingsFaults.DISABLED_ReadOnlyChild"), {{FolderVariable, dir.path()}},
                           {dir.path(), dir.filePath("corps.cfg"), dir.filePath("rewards.cfg")});
    Chmod(dir.path(), 0755); // should the child have stopped before it gave the rights back
}

namespace {

enum class TLinkKind { Symbolic, Hard };

// The settings file made one of the program's other files: `from` becomes a link of `kind` to
// `to` (names relative to the program folder; "settings" and "links" stand for the settings
// file and the link file of the test program).
struct TLinkedSettingsCase {
    const char *Name;
    const char *From;
    const char *To;
    TLinkKind Kind;
};

void PrintTo(const TLinkedSettingsCase &c, std::ostream *out)
{
    *out << c.Name;
}

QString ProgramFileName(const char *name)
{
    if (std::string_view(name) == "settings")
        return SettingsName();
    if (std::string_view(name) == "links")
        return LinkFileName(QCoreApplication::applicationFilePath());
    return QString::fromLatin1(name);
}

class SettingsLinkedToProgramFile : public TUiFixture, public ::testing::WithParamInterface<TLinkedSettingsCase> {};

} // namespace

// Whatever links make the settings file, the catalogue and the link file keep their bytes when
// a View mark changes and the window closes, the links stay links, and nothing the catalogue
// holds is taken for a setting (its [Edit] section would check Autosave).
TEST_P(SettingsLinkedToProgramFile, NeitherReadNorWritten)
{
    const std::string corps = CorpsFile + "[Edit]\r\nAutoSave=1\r\n";
    const std::string links = "[Links]\r\nCorpsList=%ItemName%\r\n";
    WriteFile(QStringLiteral("corps.cfg"), corps);
    WriteFile(QStringLiteral("rewards.cfg"), RewardsFile);
    WriteFile(ProgramFileName("links"), links);
    const QByteArray from = QFile::encodeName(PathOf(ProgramFileName(GetParam().From)));
    const QByteArray to = QFile::encodeName(PathOf(ProgramFileName(GetParam().To)));
    // A link to the settings file takes over the content of the file it replaces.
    if (!QFileInfo::exists(QFile::decodeName(to))) {
        ASSERT_EQ(std::rename(from.constData(), to.constData()), 0);
    }
    std::remove(from.constData());
    const bool symbolic = GetParam().Kind == TLinkKind::Symbolic;
    ASSERT_EQ(symbolic ? symlink(to.constData(), from.constData()) : link(to.constData(), from.constData()), 0);

    TfrmMain &w = Open();
    EXPECT_FALSE(w.mAutoSave->isChecked());
    Choose(w.mCost);
    w.move(w.pos() + QPoint(5, 5));
    Choose(w.mExit);

    EXPECT_EQ(ReadBytes(PathOf(QStringLiteral("corps.cfg"))), corps);
    EXPECT_EQ(ReadBytes(PathOf(QStringLiteral("rewards.cfg"))), RewardsFile);
    EXPECT_EQ(ReadBytes(PathOf(ProgramFileName("links"))), links);
    struct stat st {};
    ASSERT_EQ(lstat(from.constData(), &st), 0);
    EXPECT_EQ(S_ISLNK(st.st_mode), symbolic);
    EXPECT_TRUE(Errors.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Links, SettingsLinkedToProgramFile,
    ::testing::Values(TLinkedSettingsCase{"SymlinkToCorps", "settings", "corps.cfg", TLinkKind::Symbolic},
                      TLinkedSettingsCase{"HardLinkOfCorps", "settings", "corps.cfg", TLinkKind::Hard},
                      TLinkedSettingsCase{"SymlinkToRewards", "settings", "rewards.cfg", TLinkKind::Symbolic},
                      TLinkedSettingsCase{"HardLinkOfLinkFile", "settings", "links", TLinkKind::Hard},
                      TLinkedSettingsCase{"CorpsASymlinkToSettings", "corps.cfg", "settings", TLinkKind::Symbolic}),
    [](const ::testing::TestParamInfo<TLinkedSettingsCase> &info) { return std::string(info.param.Name); });
