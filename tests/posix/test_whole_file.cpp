// The file layer's writes under faults: a disk that fills up or a write that fails while a file
// is written in place, and the temporary files that killed saves leave behind.

#include "storage/whole_file.h"

#include "support/file_helpers.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <iostream>
#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// ---- Faults injected under the file layer ------------------------------------------------------
//
// This program has its own pwrite() and fallocate(), which the file layer, linked in statically,
// calls instead of the C library's. They pass every call on to the system unless a fault is set.

struct TFaults {
    int FallocateError = 0; // fallocate() fails with this (EOPNOTSUPP: a file system without it)
    off_t DiskFullAt = -1;  // a write past this offset fails with ENOSPC, as on a full disk
    off_t FailingAt = -1;   // a write that covers this offset fails with EIO
};
TFaults Faults;

// Sets the faults for as long as it lives.
struct TInjected {
    explicit TInjected(const TFaults &faults) { Faults = faults; }
    ~TInjected() { Faults = {}; }
};

ssize_t FaultyPwrite(int fd, const void *data, size_t size, off_t at)
{
    const off_t end = at + static_cast<off_t>(size);
    if (Faults.FailingAt >= 0 && at <= Faults.FailingAt && Faults.FailingAt < end) {
        errno = EIO;
        return -1;
    }
    if (Faults.DiskFullAt >= 0 && end > Faults.DiskFullAt) {
        if (at >= Faults.DiskFullAt) {
            errno = ENOSPC;
            return -1;
        }
        size = static_cast<size_t>(Faults.DiskFullAt - at); // what still fits
    }
    return static_cast<ssize_t>(::syscall(SYS_pwrite64, fd, data, size, at));
}

int FaultyFallocate(int fd, int mode, off_t at, off_t size)
{
    if (Faults.FallocateError != 0) {
        errno = Faults.FallocateError;
        return -1;
    }
    return static_cast<int>(::syscall(SYS_fallocate, fd, mode, at, size));
}

} // namespace

extern "C" {
ssize_t pwrite(int fd, const void *data, size_t size, off_t at) { return FaultyPwrite(fd, data, size, at); }
ssize_t pwrite64(int fd, const void *data, size_t size, off64_t at) { return FaultyPwrite(fd, data, size, at); }
int fallocate(int fd, int mode, off_t at, off_t size) { return FaultyFallocate(fd, mode, at, size); }
int fallocate64(int fd, int mode, off64_t at, off64_t size) { return FaultyFallocate(fd, mode, at, size); }
}

namespace {

// `size` bytes of catalogue-like lines, each numbered and marked with `mark`: any mix of two
// contents with different marks differs from both.
std::string Lines(std::size_t size, char mark)
{
    std::string text;
    for (int i = 0; text.size() < size; ++i)
        text += "[Crop " + std::to_string(i) + "]\r\nReward1=" + std::string(20, mark) + "\r\n";
    text.resize(size);
    return text;
}

std::string Native(const QString &path) { return QFile::encodeName(path).toStdString(); }

// ---- In-place saves --------------------------------------------------------------------------
//
// A file with a second hard link is written in place. What the user sees when that fails:
// "Unable to write to <the file>", and the file, through both its names, byte for byte as it
// was. When it does not fail, the new content through both names.

struct TInPlaceCase {
    const char *Name;
    std::size_t Before, After; // sizes of the old and the new content
    TFaults Faults;
    bool Written;
};

const TInPlaceCase InPlaceCases[] = {
    // The file system has no fallocate() (ext2) and the disk fills up 12,288 bytes into the file.
    {"longer, no fallocate, disk full", 10000, 20000, {EOPNOTSUPP, 12288, -1}, false},
    {"longer, fallocate finds the disk full", 10000, 20000, {ENOSPC, 12288, -1}, false},
    {"longer, a write over the old content fails", 10000, 20000, {0, -1, 5000}, false},
    {"longer, no fallocate, a write over the old content fails", 10000, 20000, {EOPNOTSUPP, -1, 5000}, false},
    {"shorter, a write fails", 10000, 6000, {0, -1, 3000}, false},
    {"longer, no fallocate, room enough", 10000, 20000, {EOPNOTSUPP, -1, -1}, true},
    {"shorter, disk full", 10000, 6000, {EOPNOTSUPP, 12288, -1}, true},
};

TEST(InPlaceSave, AFailedWriteLeavesTheFileAsItWas)
{
    for (const TInPlaceCase &c : InPlaceCases) {
        SCOPED_TRACE(c.Name);
        QTemporaryDir dir;
        const QString file = dir.filePath("corps.cfg"), link = dir.filePath("second name.cfg");
        const std::string before = Lines(c.Before, 'o'), after = Lines(c.After, 'n');
        WriteBytes(file, before);
        ASSERT_EQ(::link(Native(file).c_str(), Native(link).c_str()), 0);

        bool written = false;
        {
            const TInjected injected(c.Faults);
            written = WriteWholeFile(file, after);
        }
        EXPECT_EQ(written, c.Written);
        const std::string now = ReadBytes(file);
        const std::string &expected = c.Written ? after : before;
        EXPECT_TRUE(now == expected) << now.size() << " bytes, the first difference at "
                                     << std::mismatch(now.begin(), now.end(), expected.begin(), expected.end()).first - now.begin();
        EXPECT_EQ(ReadBytes(link), now);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 2);
    }
}

// A loop-mounted ext2 file system of its own for as long as it lives, where this process may
// make one (as root, with loop devices); Path() is empty where it may not.
class TSmallExt2 {
public:
    explicit TSmallExt2(qint64 size)
    {
        const QString image = FDir.filePath("disk.img"), mountPoint = FDir.filePath("mnt");
        QFile file(image);
        if (!QDir(FDir.path()).mkdir("mnt") || !file.open(QIODevice::WriteOnly) || !file.resize(size))
            return;
        file.close();
        if (QProcess::execute("mkfs.ext2", {"-q", "-F", "-b", "4096", image}) != 0)
            return;
        if (QProcess::execute("mount", {"-o", "loop", image, mountPoint}) != 0)
            return;
        FPath = mountPoint;
    }
    ~TSmallExt2()
    {
        if (!FPath.isEmpty() && QProcess::execute("umount", {FPath}) != 0)
            QProcess::execute("umount", {"-l", FPath});
    }
    TSmallExt2(const TSmallExt2 &) = delete;
    TSmallExt2 &operator=(const TSmallExt2 &) = delete;
    QString Path() const { return FPath; }

private:
    QTemporaryDir FDir;
    QString FPath;
};

// The fault itself: a hard-linked file on a full ext2 disk, saved longer. Only where this test
// may mount a file system (not in an unprivileged container).
TEST(InPlaceSave, OnAFullExt2DiskTheFileStaysAsItWas)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "mounting a loop file system needs root";
    const TSmallExt2 disk(1 << 20);
    if (disk.Path().isEmpty())
        GTEST_SKIP() << "no loop file system could be made and mounted here";
    const QString file = disk.Path() + "/corps.cfg", link = disk.Path() + "/second name.cfg";
    const std::string before = Lines(10000, 'o'), after = Lines(40000, 'n');
    WriteBytes(file, before);
    ASSERT_EQ(::link(Native(file).c_str(), Native(link).c_str()), 0);
    {
        const int fd = ::open(Native(file).c_str(), O_WRONLY);
        const bool reserves = ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, 4096) == 0;
        ::close(fd);
        std::cout << "[ note     ] the file system " << (reserves ? "has" : "has no") << " fallocate()\n";
    }
    // Fill the disk.
    const QString filler = disk.Path() + "/filler";
    {
        const int fd = ::open(Native(filler).c_str(), O_WRONLY | O_CREAT, 0600);
        ASSERT_GE(fd, 0);
        const std::string block(4096, 'f');
        while (::write(fd, block.data(), block.size()) > 0) {
        }
        const std::string byte(1, 'f');
        while (::write(fd, byte.data(), 1) > 0) {
        }
        ::close(fd);
    }

    EXPECT_FALSE(WriteWholeFile(file, after));
    EXPECT_TRUE(ReadBytes(file) == before);
    EXPECT_TRUE(ReadBytes(link) == before);

    ASSERT_TRUE(QFile::remove(filler));
    EXPECT_TRUE(WriteWholeFile(file, after));
    EXPECT_TRUE(ReadBytes(file) == after);
    EXPECT_TRUE(ReadBytes(link) == after);
}

// ---- Temporary files -----------------------------------------------------------------------

// A save of corps.cfg removes the temporary files that killed saves of corps.cfg left, and only
// those: regular files with one name, named as its temporary files are, that no save holds.
TEST(TemporaryFiles, ASaveRemovesWhatKilledSavesOfThatFileLeftAndNothingElse)
{
    QTemporaryDir dir;
    const QDir folder(dir.path());
    const auto path = [&](const char *name) { return Native(folder.filePath(QString::fromUtf8(name))); };
    WriteBytes(folder.filePath("corps.cfg"), "[Old]\r\n");
    const char *removed[] = {".corps.cfg.sowtally-save-00000001", ".corps.cfg.sowtally-save-99999999"};
    for (const char *name : removed)
        WriteBytes(folder.filePath(name), std::string(1000, 'x'));
    const char *kept[] = {
        ".rewards.cfg.sowtally-save-00000002", // another file's
        ".corps.cfg.sowtally-save-0000001",    // not named as the program names them
        ".corps.cfg.sowtally-save-000000010",
        ".corps.cfg.sowtally-save-0000000a",
        "corps.cfg.sowtally-save-00000001",
        "corps.cfg.12345678", // a user's backup, say
        "kept.txt",
        "second name.txt",
    };
    for (const char *name : kept)
        WriteBytes(folder.filePath(name), "mine");
    ASSERT_EQ(::symlink("kept.txt", path(".corps.cfg.sowtally-save-00000003").c_str()), 0);
    ASSERT_TRUE(folder.mkdir(".corps.cfg.sowtally-save-00000004"));
    ASSERT_EQ(::mkfifo(path(".corps.cfg.sowtally-save-00000005").c_str(), 0600), 0);
    ASSERT_EQ(::link(path("second name.txt").c_str(), path(".corps.cfg.sowtally-save-00000006").c_str()), 0);
    // A save in progress, in another process as far as the lock goes.
    WriteBytes(folder.filePath(".corps.cfg.sowtally-save-00000007"), "in progress");
    const int held = ::open(path(".corps.cfg.sowtally-save-00000007").c_str(), O_RDONLY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    const auto names = [&] {
        return folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).join(" | ").toStdString();
    };
    QStringList expected = folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const char *name : removed)
        expected.removeOne(QString::fromUtf8(name));
    EXPECT_TRUE(WriteWholeFile(folder.filePath("corps.cfg"), "[New]\r\n"));
    ::close(held);

    EXPECT_EQ(names(), expected.join(" | ").toStdString());
    EXPECT_EQ(ReadBytes(folder.filePath("corps.cfg")), "[New]\r\n");
    EXPECT_EQ(ReadBytes(folder.filePath(".corps.cfg.sowtally-save-00000003")), "mine");
    EXPECT_EQ(ReadBytes(folder.filePath(".corps.cfg.sowtally-save-00000007")), "in progress");
}

} // namespace
