// What a load and a save do with a catalogue file over the read bound or a folder in its place,
// on every platform. The cases of owners, modes, links, FIFOs and devices are POSIX's own:
// tests/posix/test_file_identity.cpp.

#include "storage/catalogue_files.h"
#include "storage/profile_file.h"
#include "storage/whole_file.h"

#include "support/file_helpers.h"
#include "support/file_identity_fixture.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Sets the file's size, as a truncate does: a larger file gets a hole of zero bytes.
bool Resize(const QString &path, qint64 size) { return QFile(path).resize(size); }

using FileIdentityTest = TFileIdentityFixture;

// ---- Bounds and refusals that hold on every platform -----------------------------------------

// A folder where a catalogue file should be, and a file over the bound: loaded as missing, and
// the save, with crops added since, names that file as not read at load, leaving it as it was
// and the reward file as edited.
TEST_F(FileIdentityTest, AFolderOrAFileOverTheBoundIsNeitherReadNorWritten)
{
    for (const bool folder : {true, false}) {
        SCOPED_TRACE(folder ? "folder" : "file over the bound");
        QTemporaryDir dir;
        const QString corps = dir.filePath("corps.cfg");
        WriteBytes(dir.filePath("rewards.cfg"), RewardsBefore);
        if (folder) {
            ASSERT_TRUE(QDir(dir.path()).mkdir("corps.cfg"));
        } else {
            WriteBytes(corps, CorpsBefore);
            ASSERT_TRUE(Resize(corps, static_cast<qint64>(MaxFileSize) + 1));
        }
        TCatalogue loaded;
        TNoProgress quiet;
        EXPECT_TRUE(LoadCatalogue(loaded, dir.path(), quiet).empty());
        EXPECT_TRUE(loaded.CorpsData.empty());
        try {
            SaveCatalogue(Edited(), dir.path(), quiet);
            ADD_FAILURE() << "no error";
        } catch (const ECatalogueNotRead &e) {
            EXPECT_EQ(e.FileNames(), QStringList{QFileInfo(corps).absoluteFilePath()});
        }
        EXPECT_EQ(QFileInfo(corps).isDir(), folder);
        if (!folder) {
            EXPECT_EQ(QFileInfo(corps).size(), static_cast<qint64>(MaxFileSize) + 1);
            EXPECT_TRUE(ReadBytes(corps).starts_with(CorpsBefore));
        }
        const TProfileFile rewards(dir.filePath("rewards.cfg"));
        EXPECT_EQ(rewards.ReadInteger("Iron", "Cost", -1), 900);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 2)
            << "a temporary file stayed";
    }
}

// A file the load could not read stays refused by the save though it could be read by then:
// the catalogue in memory was made without it, and the user has added a crop. A load that reads
// it ends that.
TEST_F(FileIdentityTest, AFileNotReadAtLoadIsNotReplacedOnceReadable)
{
    WriteBytes(Corps(), CorpsBefore);
    ASSERT_TRUE(Resize(Corps(), static_cast<qint64>(MaxFileSize) + 1));
    TCatalogue loaded;
    TNoProgress quiet;
    EXPECT_TRUE(LoadCatalogue(loaded, Folder(), quiet).empty());
    ASSERT_TRUE(Resize(Corps(), static_cast<qint64>(CorpsBefore.size())));

    loaded.CorpsData.push_back(TCorps{1, "Oat", 200, "Iron", "none", false, "oat"});
    try {
        SaveCatalogue(loaded, Folder(), quiet);
        ADD_FAILURE() << "no error";
    } catch (const ECatalogueNotRead &e) {
        EXPECT_EQ(e.FileNames(), QStringList{QFileInfo(Corps()).absoluteFilePath()});
    }
    EXPECT_EQ(ReadBytes(Corps()), CorpsBefore);

    TCatalogue reloaded;
    LoadCatalogue(reloaded, Folder(), quiet);
    ASSERT_EQ(reloaded.CorpsData.size(), 1u);
    reloaded.CorpsData.push_back(loaded.CorpsData.back());
    SaveCatalogue(reloaded, Folder(), quiet);
    TCatalogue saved;
    LoadCatalogue(saved, Folder(), quiet);
    EXPECT_EQ(saved.CorpsData, reloaded.CorpsData);
}

// The bound itself: a file of exactly MaxFileSize bytes is read, one byte more is not.
TEST_F(FileIdentityTest, ReadsRegularFilesUpToTheBound)
{
    std::string content;
    WriteBytes(Corps(), CorpsBefore);
    ASSERT_TRUE(Resize(Corps(), static_cast<qint64>(MaxFileSize)));
    EXPECT_EQ(ReadWholeFile(Corps(), content), TFileRead::Read);
    EXPECT_EQ(content.size(), MaxFileSize);
    EXPECT_TRUE(content.starts_with(CorpsBefore));
    ASSERT_TRUE(Resize(Corps(), static_cast<qint64>(MaxFileSize) + 1));
    EXPECT_EQ(ReadWholeFile(Corps(), content), TFileRead::NotRead);
    EXPECT_TRUE(content.empty());
    EXPECT_EQ(ReadWholeFile(FDir.filePath("missing.cfg"), content), TFileRead::Missing);
    EXPECT_EQ(ReadWholeFile(FDir.filePath("missing/corps.cfg"), content), TFileRead::Missing);
}

// A caller's smaller bound (the icon store's) holds the same way.
TEST_F(FileIdentityTest, ReadsUpToACallersBound)
{
    std::string content;
    WriteBytes(Corps(), std::string(100, 'x'));
    EXPECT_EQ(ReadWholeFile(Corps(), content, 100), TFileRead::Read);
    EXPECT_EQ(content.size(), 100u);
    EXPECT_EQ(ReadWholeFile(Corps(), content, 99), TFileRead::NotRead);
    EXPECT_TRUE(content.empty());
}

} // namespace
