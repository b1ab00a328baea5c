#include "storage/profile_file.h"

#include "support/file_helpers.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class ProfileFileTest : public ::testing::Test {
protected:
    QString Path(const char *name = "test.cfg") const { return FDir.filePath(QString::fromUtf8(name)); }

    QTemporaryDir FDir;
};

// A disk that fills up during the flush: the error, and the file exactly as it was, also for a
// content small enough to be held back in the stream's buffer until the file is closed.
TEST_F(ProfileFileTest, FlushOntoAFullDiskLeavesTheFileAsItWas)
{
    const std::string before = "[Old]\r\nk=v\r\n";
    for (const std::size_t size : {1000u, 9000u, 40000u}) {
        WriteBytes(Path(), before);
        const int code = RunInChild(
            [&] {
                TProfileFile file(Path());
                file.WriteText("New", "k", std::string(size, 'x'));
                try {
                    file.Flush();
                } catch (const EIniFileException &) {
                    return 0;
                }
                return 2;
            },
            TChildUser::Same, 512);
        EXPECT_EQ(code, 0) << size << " bytes: (2: no error)";
        EXPECT_EQ(ReadBytes(Path()), before) << size << " bytes";
        EXPECT_EQ(QDir(FDir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1) << "a temporary file stayed";
    }
}

} // namespace
