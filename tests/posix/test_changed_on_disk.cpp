// A change another program makes to a catalogue file at the very moment a save has put the
// file in its place, before the save is over. To make that moment exact, this test program
// brings its own rename(): it comes before the C library's for every caller in the process,
// calls the real one and then runs the armed change.

#include "storage/catalogue_files.h"

#include "support/file_helpers.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <functional>

namespace {

// Run once, right after the rename that puts a file named `name` in place.
struct TAfterRename {
    const char *Name;
    std::function<void(const char *path)> Change;
    bool Ran = false;
};
TAfterRename *ArmedChange = nullptr;

} // namespace

extern "C" int rename(const char *from, const char *to)
{
    using TRename = int (*)(const char *, const char *);
    static const auto real = reinterpret_cast<TRename>(dlsym(RTLD_NEXT, "rename"));
    const int result = real(from, to);
    TAfterRename *armed = ArmedChange;
    if (result == 0 && armed && !armed->Ran && QFileInfo(QFile::decodeName(to)).fileName() == QLatin1String(armed->Name)) {
        armed->Ran = true;
        armed->Change(to);
    }
    return result;
}

namespace {

TEST(ChangedOnDisk, AChangeMadeAsTheSaveRenamesIsSeenByTheNextSave)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString corps = dir.filePath("corps.cfg");
    WriteBytes(corps, "[Rose]\r\nLevel=5\r\nCost=300\r\n");
    WriteBytes(dir.filePath("rewards.cfg"), "[Iron]\r\nCost=1000\r\n");
    TNoProgress quiet;
    TCatalogue catalogue;
    LoadCatalogue(catalogue, dir.path(), quiet);
    catalogue.CorpsData.at(0).Cost = 450;

    TAfterRename kiwi{"corps.cfg", [](const char *path) {
                          WriteBytes(QFile::decodeName(path), ReadBytes(QFile::decodeName(path)) + "[Kiwi]\r\n");
                      }};
    ArmedChange = &kiwi;
    SaveCatalogue(catalogue, dir.path(), quiet);
    ArmedChange = nullptr;
    ASSERT_TRUE(kiwi.Ran) << "the save did not rename the crop file into place";
    const std::string changed = ReadBytes(corps);
    ASSERT_NE(changed.find("[Kiwi]"), std::string::npos);

    // The next save asks; answered no, the other program's section stays.
    QStringList questions;
    SaveCatalogue(catalogue, dir.path(), quiet, [&](const QString &path) {
        questions << path;
        return false;
    });
    EXPECT_EQ(questions, QStringList{QFileInfo(corps).absoluteFilePath()});
    EXPECT_EQ(ReadBytes(corps), changed);
}

} // namespace
