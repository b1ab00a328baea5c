// The file layer's saves on Windows: the temporary files that killed saves leave behind, and
// long paths with Cyrillic names.

#include "storage/whole_file.h"

#include "support/file_helpers.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace {

std::wstring Wide(const QString &path)
{
    return QDir::toNativeSeparators(path).toStdWString();
}

QStringList Entries(const QDir &folder)
{
    return folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// A save of corps.cfg removes the temporary files that killed saves of corps.cfg left, and only
// those: regular files with one name, named as its temporary files are, that no save holds open.
// The leftovers are made here under the exact names a save gives them; a killed save leaves
// nothing else behind, and the file itself stays whole until its replacement.
TEST(TemporaryFiles, ASaveRemovesWhatKilledSavesOfThatFileLeftAndNothingElse)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QDir folder(dir.path());
    const auto path = [&](const char *name) { return folder.filePath(QString::fromUtf8(name)); };
    WriteBytes(path("corps.cfg"), "[Old]\r\n");
    const char *removed[] = {".corps.cfg.sowtally-save-00000001", ".corps.cfg.sowtally-save-99999999"};
    for (const char *name : removed)
        WriteBytes(path(name), std::string(100000, 'x'));
    const char *kept[] = {
        ".rewards.cfg.sowtally-save-00000002", // another file's
        ".corps.cfg.sowtally-save-0000001",    // not named as the program names them
        ".corps.cfg.sowtally-save-000000010",
        ".corps.cfg.sowtally-save-0000000a",
        ".corps.cfg.sowtally-save-00000001.txt",
        "corps.cfg.sowtally-save-00000001",
        ".corps.cfg.sowtally-save-",
        "corps.cfg.12345678", // a user's backup, say, or what Qt's own save files are called
        "corps.cfg.backup",
        "kept.txt",
        "second name.txt",
    };
    for (const char *name : kept)
        WriteBytes(path(name), "mine");
    ASSERT_TRUE(folder.mkdir(QStringLiteral(".corps.cfg.sowtally-save-00000004")));
    ASSERT_TRUE(CreateHardLinkW(Wide(path(".corps.cfg.sowtally-save-00000006")).c_str(),
                                Wide(path("second name.txt")).c_str(), nullptr));
    // A save in progress, in this process or another: its file open as a save holds it, without
    // FILE_SHARE_DELETE.
    const HANDLE held = CreateFileW(Wide(path(".corps.cfg.sowtally-save-00000007")).c_str(), GENERIC_WRITE,
                                    FILE_SHARE_READ, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(held, "in progress", 11, &written, nullptr));

    QStringList expected = Entries(folder);
    for (const char *name : removed)
        expected.removeOne(QString::fromUtf8(name));
    EXPECT_TRUE(WriteWholeFile(path("corps.cfg"), "[New]\r\n"));
    CloseHandle(held);

    EXPECT_EQ(Entries(folder).join(" | ").toStdString(), expected.join(" | ").toStdString());
    EXPECT_EQ(ReadBytes(path("corps.cfg")), "[New]\r\n");
    EXPECT_EQ(ReadBytes(path(".corps.cfg.sowtally-save-00000006")), "mine");
    EXPECT_EQ(ReadBytes(path(".corps.cfg.sowtally-save-00000007")), "in progress");
    for (const char *name : kept)
        EXPECT_EQ(ReadBytes(path(name)), "mine") << name;

    // The leftovers of a file that is not there are kept by the save that makes it, since one
    // may hold its only copy, and removed by the next.
    EXPECT_TRUE(WriteWholeFile(path("rewards.cfg"), "[R]\r\n"));
    EXPECT_EQ(ReadBytes(path(".rewards.cfg.sowtally-save-00000002")), "mine");
    EXPECT_TRUE(WriteWholeFile(path("rewards.cfg"), "[S]\r\n"));
    EXPECT_FALSE(QFile::exists(path(".rewards.cfg.sowtally-save-00000002")));
    EXPECT_EQ(ReadBytes(path("rewards.cfg")), "[S]\r\n");
}

// What a save leaves in the folder: the file, new or replaced, and nothing else; a save that is
// refused (a folder in the file's place, a read-only file) leaves everything as it was.
TEST(TemporaryFiles, ASaveLeavesNoFileOfItsOwnBehind)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QDir folder(dir.path());
    const QString file = folder.filePath(QStringLiteral("corps.cfg"));
    EXPECT_TRUE(WriteWholeFile(file, "[A]\r\n"));
    EXPECT_TRUE(WriteWholeFile(file, std::string(3 << 20, 'b')));
    EXPECT_TRUE(WriteWholeFile(file, ""));
    EXPECT_EQ(Entries(folder), QStringList{QStringLiteral("corps.cfg")});
    EXPECT_EQ(ReadBytes(file), "");

    ASSERT_TRUE(SetFileAttributesW(Wide(file).c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_FALSE(WriteWholeFile(file, "[B]\r\n"));
    SetFileAttributesW(Wide(file).c_str(), FILE_ATTRIBUTE_NORMAL);
    ASSERT_TRUE(folder.mkdir(QStringLiteral("rewards.cfg")));
    EXPECT_FALSE(WriteWholeFile(folder.filePath(QStringLiteral("rewards.cfg")), "[C]\r\n"));
    EXPECT_EQ(Entries(folder), (QStringList{QStringLiteral("corps.cfg"), QStringLiteral("rewards.cfg")}));
    EXPECT_EQ(ReadBytes(file), "");
}

// A folder of Cyrillic names deeper than MAX_PATH (260 characters): saved into, replaced, its
// leftovers removed, and read back.
TEST(LongPaths, ACyrillicFolderPastMaxPathIsSavedInto)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QString deep = dir.path();
    for (int i = 0; i < 6; ++i)
        deep += QStringLiteral("/Каталог урожая %1 — папка с длинным именем").arg(i);
    ASSERT_TRUE(QDir().mkpath(deep));
    ASSERT_GT(QDir::toNativeSeparators(deep).size(), MAX_PATH);
    const QDir folder(deep);
    const QString file = folder.filePath(QStringLiteral("награды.cfg"));

    EXPECT_TRUE(WriteWholeFile(file, "[\xCC\xE5\xE4\xFC]\r\n"));
    WriteBytes(folder.filePath(QStringLiteral(".награды.cfg.sowtally-save-00000042")), "left");
    EXPECT_TRUE(WriteWholeFile(file, "[\xC6\xE5\xEB\xE5\xE7\xEE]\r\n"));
    EXPECT_EQ(Entries(folder), QStringList{QStringLiteral("награды.cfg")});
    std::string read;
    EXPECT_EQ(ReadWholeFile(file, read), TFileRead::Read);
    EXPECT_EQ(read, "[\xC6\xE5\xEB\xE5\xE7\xEE]\r\n");
}

} // namespace
