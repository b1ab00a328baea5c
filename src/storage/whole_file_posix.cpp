// The file layer on POSIX systems (Linux): plain system calls, so that a save can keep what
// the file is (links, owner, mode, attributes) and never opens what is not a regular file.

#include "storage/whole_file.h"

#include <QFile>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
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

bool WriteAll(int fd, std::string_view content)
{
    std::size_t done = 0;
    while (done < content.size()) {
        const ssize_t n = ::pwrite(fd, content.data() + done, content.size() - done, static_cast<off_t>(done));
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
// its length.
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
        temp = target + '.' + std::to_string(QRandomGenerator::global()->bounded(100000000u));
        // A new file takes its mode from the process's umask; a replacement gets the old mode below.
        fd.Reset(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, old ? 0600 : 0666));
        if (!fd.Valid() && errno != EEXIST)
            break;
    }
    if (!fd.Valid())
        return old && (errno == EACCES || errno == EPERM) ? TReplace::KeepsNot : TReplace::Failed;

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
    if (!WriteAll(fd.Get(), content) || ::fsync(fd.Get()) != 0 || !fd.Close())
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

// Writes `content` over the regular file `target`, cuts it to that length and syncs it.
bool WriteInPlace(const std::string &target, std::string_view content)
{
    // O_NONBLOCK: should a FIFO have taken the file's place, the open does not wait for a reader.
    TFd fd(::open(target.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK));
    struct stat st {};
    if (!fd.Valid() || ::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    // Room for the new content first, so that a full disk or a size limit is met before the
    // old content is touched.
    if (static_cast<off_t>(content.size()) > st.st_size) {
        rlimit limit{};
        if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
            content.size() > limit.rlim_cur)
            return false;
        if (ReserveSpace(fd.Get(), static_cast<off_t>(content.size())) == TReserve::Failed)
            return false;
    }
    return WriteAll(fd.Get(), content) && ::ftruncate(fd.Get(), static_cast<off_t>(content.size())) == 0 &&
           ::fsync(fd.Get()) == 0 && fd.Close();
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

bool WriteWholeFile(const QString &path, std::string_view content)
{
    const QByteArray name = QFile::encodeName(path);
    std::string target(name.constData(), static_cast<std::size_t>(name.size()));
    struct stat st {};
    if (::lstat(target.c_str(), &st) != 0)
        return errno == ENOENT && ReplaceAtomically(target, nullptr, content) == TReplace::Done;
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
    if (st.st_nlink == 1) {
        const TReplace replaced = ReplaceAtomically(target, &st, content);
        if (replaced != TReplace::KeepsNot)
            return replaced == TReplace::Done;
    }
    return WriteInPlace(target, content);
}
