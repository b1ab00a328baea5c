// The file layer on POSIX systems (Linux): plain system calls, so that a save can keep what
// the file is (links, owner, mode, attributes) and never opens what is not a regular file.

#include "storage/whole_file.h"

#include "storage/save_temp_name.h"

#include <QFile>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#ifdef __linux__
#include <sys/xattr.h>
#endif

namespace {

// A file descriptor, closed when it goes out of scope.
class TFd {
public:
    explicit TFd(int fd = -1) : FFd(fd) {}
    ~TFd() { Close(); }
    TFd(const TFd &) = delete;
    TFd &operator=(const TFd &) = delete;
    void Reset(int fd)
    {
        Close();
        FFd = fd;
    }
    int Get() const { return FFd; }
    bool Valid() const { return FFd >= 0; }
    // False when closing reports an error (a delayed write that failed).
    bool Close()
    {
        const int fd = FFd;
        FFd = -1;
        return fd < 0 || ::close(fd) == 0;
    }

private:
    int FFd;
};

// A write past the process's file-size limit (ulimit -f) raises SIGXFSZ, which would end the
// program and lose its unsaved edits. Ignored from start-up on, the write fails with EFBIG
// instead, and the save reports it as it reports a full disk.
[[maybe_unused]] const bool FileSizeSignalIgnored = [] {
    std::signal(SIGXFSZ, SIG_IGN);
    return true;
}();

// Writes `bytes` to the file open as `fd` from offset `at`. `written`, when given, is how many
// of them were written, also when the write failed part way.
bool WriteAt(int fd, std::string_view bytes, std::size_t at, std::size_t *written = nullptr)
{
    std::size_t done = 0;
    bool ok = true;
    while (done < bytes.size()) {
        const ssize_t n = ::pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(at + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ok = false;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    if (written)
        *written = done;
    return ok;
}

// Reads `bytes.size()` bytes of the file open as `fd` from its start. False when it has fewer.
bool ReadFromStart(int fd, std::string &bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pread(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// The folder a path names a file in.
std::string FolderOf(const std::string &path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : slash == 0 ? std::string("/") : path.substr(0, slash);
}

// The name of the file a path names, without its folder.
std::string_view NameOf(std::string_view path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// ---- Temporary files ----------------------------------------------------------------------------
//
// A save writes the new content to a temporary file beside the file (save_temp_name.h). The
// save holds a lock on it while it lives; one that no save holds was left by a save that was
// killed, and the next write of the same file removes it.

std::string TempNameOf(const std::string &target, std::uint32_t number)
{
    return FolderOf(target) + "/" + SaveTempNameOf(NameOf(target), number);
}

// Removes what killed saves of `target` left in its folder: regular files with a single link,
// named as its temporary files are, that no save holds locked. Nothing else is opened or
// removed, and no link is followed.
void RemoveLeftoversOf(const std::string &target)
{
    const std::unique_ptr<DIR, int (*)(DIR *)> folder(::opendir(FolderOf(target).c_str()), ::closedir);
    if (!folder)
        return;
    const std::string_view name = NameOf(target);
    std::vector<std::string> found;
    while (const dirent *entry = ::readdir(folder.get()))
        if (IsSaveTempNameOf(std::string_view(entry->d_name), name))
            found.emplace_back(entry->d_name);
    const int at = ::dirfd(folder.get());
    for (const std::string &entry : found) {
        struct stat st {};
        if (::fstatat(at, entry.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1)
            continue;
        const TFd fd(::openat(at, entry.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        struct stat opened {};
        if (!fd.Valid() || ::fstat(fd.Get(), &opened) != 0 || opened.st_dev != st.st_dev ||
            opened.st_ino != st.st_ino || opened.st_nlink != 1)
            continue;
        if (::flock(fd.Get(), LOCK_EX | LOCK_NB) == 0)
            ::unlinkat(at, entry.c_str(), 0);
    }
}

// ---- What only Linux has ---------------------------------------------------------------------

enum class TReserve { Reserved, Unsupported, Failed };

#ifdef __linux__

// Gives the file open as `fd` the extended attributes of the file at `from` (ACLs are kept in
// such attributes on Linux). False when one cannot be copied.
bool CopyAttributes(const std::string &from, int fd)
{
    ssize_t size = ::listxattr(from.c_str(), nullptr, 0);
    if (size < 0)
        return errno == ENOTSUP || errno == ENOSYS; // a file system without them
    std::vector<char> names(static_cast<std::size_t>(size));
    if (size > 0 && (size = ::listxattr(from.c_str(), names.data(), names.size())) < 0)
        return false;
    std::vector<char> value;
    for (std::size_t at = 0; at < static_cast<std::size_t>(size);) {
        const char *name = names.data() + at;
        at += std::char_traits<char>::length(name) + 1;
        ssize_t length = ::getxattr(from.c_str(), name, nullptr, 0);
        if (length < 0)
            return false;
        value.resize(static_cast<std::size_t>(length));
        if ((length = ::getxattr(from.c_str(), name, value.data(), value.size())) < 0 ||
            ::fsetxattr(fd, name, value.data(), static_cast<std::size_t>(length), 0) != 0)
            return false;
    }
    return true;
}

// Claims the disk blocks for the first `size` bytes of the file open as `fd`, without changing
// its length. Unsupported on file systems without fallocate() (ext2, for one).
TReserve ReserveSpace(int fd, off_t size)
{
    if (::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, size) == 0)
        return TReserve::Reserved;
    return errno == EOPNOTSUPP || errno == ENOSYS ? TReserve::Unsupported : TReserve::Failed;
}

#else

bool CopyAttributes(const std::string &, int) { return true; }

TReserve ReserveSpace(int, off_t) { return TReserve::Unsupported; }

#endif

// ---- Writing ----------------------------------------------------------------------------------

enum class TReplace { Done, Failed, KeepsNot };

// Writes `content` to a temporary file in the folder of `target` and renames it over `target`.
// `old` is the target as it is, or nullptr when it does not exist yet. KeepsNot (with nothing
// touched) when the replacement could not keep what the old file is; Failed when writing
// failed (nothing touched either).
TReplace ReplaceAtomically(const std::string &target, const struct stat *old, std::string_view content)
{
    std::string temp;
    TFd fd;
    for (int attempt = 0; attempt < 100 && !fd.Valid(); ++attempt) {
        temp = TempNameOf(target, QRandomGenerator::global()->generate());
        // A new file takes its mode from the process's umask; a replacement gets the old mode below.
        fd.Reset(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, old ? 0600 : 0666));
        if (!fd.Valid() && errno != EEXIST)
            break;
    }
    if (!fd.Valid())
        return old && (errno == EACCES || errno == EPERM) ? TReplace::KeepsNot : TReplace::Failed;
    // The lock that tells a save in progress from a killed one's leftover, held through a
    // descriptor of its own until the rename is done. Without locks (some network file systems)
    // no temporary file is ever taken for a leftover.
    const TFd lock(::dup(fd.Get()));
    if (lock.Valid())
        ::flock(lock.Get(), LOCK_EX | LOCK_NB);

    const auto discard = [&](TReplace result) {
        fd.Close();
        ::unlink(temp.c_str());
        return result;
    };
    if (old) {
        struct stat made {};
        if (::fstat(fd.Get(), &made) != 0)
            return discard(TReplace::Failed);
        if ((made.st_uid != old->st_uid || made.st_gid != old->st_gid) &&
            ::fchown(fd.Get(), old->st_uid, old->st_gid) != 0)
            return discard(TReplace::KeepsNot);
        if (::fchmod(fd.Get(), old->st_mode & 07777) != 0 || !CopyAttributes(target, fd.Get()))
            return discard(TReplace::KeepsNot);
    }
    if (!WriteAt(fd.Get(), content, 0) || ::fsync(fd.Get()) != 0 || !fd.Close())
        return discard(TReplace::Failed);
    // The file may have changed since it was looked at (another name made for it, say).
    if (old) {
        struct stat now {};
        if (::stat(target.c_str(), &now) != 0 || now.st_dev != old->st_dev || now.st_ino != old->st_ino ||
            now.st_nlink != 1)
            return discard(TReplace::KeepsNot);
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        // A sticky folder lets only the owner replace a file that others may write.
        const bool refused = errno == EACCES || errno == EPERM || errno == EBUSY;
        return discard(old && refused ? TReplace::KeepsNot : TReplace::Failed);
    }
    // The rename itself reaches the disk with the folder.
    TFd folder(::open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.Valid())
        ::fsync(folder.Get());
    return TReplace::Done;
}

// Writes `content` over the regular file `target`, cuts it to that length and syncs it. Room
// for a longer content is claimed before the old content is touched: with fallocate() where the
// file system has it, and in any case by writing the new tail past the old end first, which is
// cut off again when that fails. When a write over the old content fails after that, the old
// bytes are written back. False, with the file as it was, also for a file over MaxFileSize.
bool WriteInPlace(const std::string &target, std::string_view content)
{
    // O_NONBLOCK: should a FIFO have taken the file's place, the open does not wait for a reader.
    TFd fd(::open(target.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK));
    struct stat st {};
    if (!fd.Valid() || ::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode) ||
        static_cast<std::uint64_t>(st.st_size) > MaxFileSize)
        return false;
    const std::size_t oldSize = static_cast<std::size_t>(st.st_size);
    std::string old(oldSize, '\0');
    if (!ReadFromStart(fd.Get(), old))
        return false;

    if (content.size() > oldSize) {
        rlimit limit{};
        if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
            content.size() > limit.rlim_cur)
            return false;
        if (ReserveSpace(fd.Get(), static_cast<off_t>(content.size())) == TReserve::Failed ||
            !WriteAt(fd.Get(), content.substr(oldSize), oldSize)) {
            ::ftruncate(fd.Get(), static_cast<off_t>(oldSize));
            return false;
        }
    }
    // Only blocks the file has are written from here on, and written back on failure.
    const std::size_t head = std::min(oldSize, content.size());
    std::size_t written = 0;
    if (!WriteAt(fd.Get(), content.substr(0, head), 0, &written) ||
        ::ftruncate(fd.Get(), static_cast<off_t>(content.size())) != 0 || ::fsync(fd.Get()) != 0) {
        WriteAt(fd.Get(), std::string_view(old).substr(0, written), 0);
        ::ftruncate(fd.Get(), static_cast<off_t>(oldSize));
        ::fsync(fd.Get());
        return false;
    }
    return fd.Close();
}

} // namespace

TFileRead ReadWholeFile(const QString &path, std::string &content, std::size_t maxSize)
{
    maxSize = std::min(maxSize, MaxFileSize);
    content.clear();
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    if (::stat(name.constData(), &st) != 0) {
        const bool missing = (errno == ENOENT || errno == ENOTDIR) && ::lstat(name.constData(), &st) != 0;
        return missing ? TFileRead::Missing : TFileRead::NotRead;
    }
    // Only a regular file is opened: opening a device can have effects of its own.
    if (!S_ISREG(st.st_mode) || static_cast<std::uint64_t>(st.st_size) > maxSize)
        return TFileRead::NotRead;
    // O_NONBLOCK: a FIFO put in the file's place meanwhile does not hold the open up.
    TFd fd(::open(name.constData(), O_RDONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK));
    if (!fd.Valid())
        return errno == ENOENT ? TFileRead::Missing : TFileRead::NotRead;
    if (::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode))
        return TFileRead::NotRead;
    // The file may grow while it is read: it is read to its end, but never past the bound.
    std::size_t used = 0;
    content.resize(std::min<std::size_t>(static_cast<std::size_t>(st.st_size), maxSize) + 1);
    for (;;) {
        if (used == content.size()) {
            if (used > maxSize)
                break;
            content.resize(std::min(2 * used, maxSize + 1));
        }
        const ssize_t n = ::read(fd.Get(), content.data() + used, content.size() - used);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            content.clear();
            return TFileRead::NotRead;
        }
        if (n == 0)
            break;
        used += static_cast<std::size_t>(n);
    }
    if (used > maxSize) {
        content.clear();
        content.shrink_to_fit();
        return TFileRead::NotRead;
    }
    content.resize(used);
    return TFileRead::Read;
}

bool IsSameFile(const QString &a, const QString &b)
{
    struct stat x {}, y {};
    return ::stat(QFile::encodeName(a).constData(), &x) == 0 && ::stat(QFile::encodeName(b).constData(), &y) == 0 &&
           x.st_dev == y.st_dev && x.st_ino == y.st_ino;
}

bool WriteWholeFile(const QString &path, std::string_view content)
{
    const QByteArray name = QFile::encodeName(path);
    std::string target(name.constData(), static_cast<std::size_t>(name.size()));
    struct stat st {};
    if (::lstat(target.c_str(), &st) != 0) {
        if (errno != ENOENT)
            return false;
        RemoveLeftoversOf(target);
        return ReplaceAtomically(target, nullptr, content) == TReplace::Done;
    }
    if (S_ISLNK(st.st_mode)) {
        // The file a link leads to is written, not the link; a link that leads nowhere is left alone.
        char *real = ::realpath(target.c_str(), nullptr);
        if (!real)
            return false;
        target = real;
        std::free(real);
        if (::stat(target.c_str(), &st) != 0)
            return false;
    }
    // A file that may not be written stays as it is, although its folder would take a new one.
    if (!S_ISREG(st.st_mode) || ::access(target.c_str(), W_OK) != 0)
        return false;
    RemoveLeftoversOf(target);
    if (st.st_nlink == 1) {
        const TReplace replaced = ReplaceAtomically(target, &st, content);
        if (replaced != TReplace::KeepsNot)
            return replaced == TReplace::Done;
    }
    return WriteInPlace(target, content);
}
