// The file layer on Windows: the wide Win32 file functions, so that a save writes a temporary
// file of its own naming, keeps what the old file carries (ReplaceFileW) and can tell a save in
// progress from a killed one's leftover.

#include "storage/whole_file.h"

#include "storage/save_temp_name.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// A handle, closed when it goes out of scope.
class THandle {
public:
    explicit THandle(HANDLE handle = INVALID_HANDLE_VALUE) : FHandle(handle) {}
    ~THandle() { Close(); }
    THandle(const THandle &) = delete;
    THandle &operator=(const THandle &) = delete;
    void Reset(HANDLE handle)
    {
        Close();
        FHandle = handle;
    }
    HANDLE Get() const { return FHandle; }
    bool Valid() const { return FHandle != INVALID_HANDLE_VALUE; }
    // False when closing reports an error.
    bool Close()
    {
        const HANDLE handle = FHandle;
        FHandle = INVALID_HANDLE_VALUE;
        return handle == INVALID_HANDLE_VALUE || CloseHandle(handle);
    }

private:
    HANDLE FHandle;
};

// The path as the wide functions take it: absolute, with backslashes, and with the "\\?\"
// prefix when it is long enough that it, or the name of its temporary file, could pass
// MAX_PATH.
std::wstring NativePath(const QString &path)
{
    QString native = QDir::toNativeSeparators(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    const qsizetype tempLength = 1 + static_cast<qsizetype>(SaveTempMark.size() + SaveTempDigits);
    if (native.size() + tempLength >= MAX_PATH - 12 && !native.startsWith(QLatin1String("\\\\?\\")) &&
        !native.startsWith(QLatin1String("\\\\.\\")))
        native = native.startsWith(QLatin1String("\\\\")) ? QLatin1String("\\\\?\\UNC\\") + native.mid(2)
                                                           : QLatin1String("\\\\?\\") + native;
    return native.toStdWString();
}

// The folder part of a native path (without the last backslash), and the name after it.
std::wstring FolderOf(const std::wstring &path)
{
    return path.substr(0, path.rfind(L'\\'));
}

std::wstring_view NameOf(const std::wstring &path)
{
    return std::wstring_view(path).substr(path.rfind(L'\\') + 1);
}

bool IsMissing(DWORD error)
{
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

// ---- Temporary files ----------------------------------------------------------------------------
//
// A save writes the new content to a temporary file beside the file (save_temp_name.h). It
// holds it open without FILE_SHARE_DELETE until it is written, so that no other save can remove
// it meanwhile; one that nobody holds was left by a save that was killed, and the next write of
// the same file removes it.

// Removes what killed saves of `target` left in its folder: regular files (no folder, no link or
// other reparse point) with a single name, named as its temporary files are, that no one holds
// open against deletion. Each is checked and removed through one handle, so nothing else that
// takes its name meanwhile is removed.
void RemoveLeftoversOf(const std::wstring &target)
{
    const std::wstring folder = FolderOf(target);
    const std::wstring_view name = NameOf(target);
    const std::wstring pattern = folder + L"\\." + std::wstring(name) + L"*";
    WIN32_FIND_DATAW entry;
    const HANDLE search = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &entry, FindExSearchNameMatch,
                                           nullptr, 0);
    if (search == INVALID_HANDLE_VALUE)
        return;
    std::vector<std::wstring> found;
    do {
        if (IsSaveTempNameOf(std::wstring_view(entry.cFileName), name))
            found.emplace_back(entry.cFileName);
    } while (FindNextFileW(search, &entry));
    FindClose(search);

    for (const std::wstring &leftover : found) {
        const std::wstring path = folder + L"\\" + leftover;
        // Without FILE_SHARE_DELETE in a save's own handle, this open fails while that save runs.
        const THandle file(CreateFileW(path.c_str(), DELETE | FILE_READ_ATTRIBUTES,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                       FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr));
        BY_HANDLE_FILE_INFORMATION info{};
        if (!file.Valid() || !GetFileInformationByHandle(file.Get(), &info) ||
            (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0 ||
            info.nNumberOfLinks != 1)
            continue;
        FILE_DISPOSITION_INFO remove{};
        remove.DeleteFile = TRUE;
        SetFileInformationByHandle(file.Get(), FileDispositionInfo, &remove, sizeof remove);
    }
}

// Writes `content` to the file open as `file`.
bool WriteAll(HANDLE file, std::string_view content)
{
    while (!content.empty()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(content.size(), std::size_t{1} << 24));
        DWORD written = 0;
        if (!WriteFile(file, content.data(), chunk, &written, nullptr) || written == 0)
            return false;
        content.remove_prefix(written);
    }
    return true;
}

// ReplaceFileW failed with `error` and left the old file and the new one under their own names:
// true when MoveFileExW may still do the replacement. It does where ReplaceFileW asks for more
// than a rename (the rights to read and merge the old file's security, streams and attributes,
// or a file system that has no such merging); not where the old file is held by another
// program, the disk is full or anything else went wrong, which a rename would not mend.
bool FallsBackToMove(DWORD error)
{
    switch (error) {
    case ERROR_ACCESS_DENIED:
    case ERROR_NOT_SUPPORTED:
    case ERROR_INVALID_FUNCTION:
    case ERROR_INVALID_PARAMETER:
    case ERROR_CALL_NOT_IMPLEMENTED:
        return true;
    default:
        return false;
    }
}

// Writes `content` to a new temporary file beside `target` and puts it in the file's place:
// with ReplaceFileW over an existing file (`exists`), which keeps the old file's security,
// attributes and alternate streams, else with MoveFileExW, which takes no file that appeared
// meanwhile. False, with the file as it was and the temporary file gone, when that fails (but
// for the one case where the old file is gone, below). The temporary file is closed before it
// is put in place, as ReplaceFileW opens it itself: only another save of the same file, at that
// very moment, could remove it then, and this save would fail with the file as it was.
bool ReplaceWith(const std::wstring &target, bool exists, std::string_view content)
{
    std::wstring temp;
    THandle file;
    for (int attempt = 0; attempt < 100 && !file.Valid(); ++attempt) {
        temp = FolderOf(target) + L"\\" + SaveTempNameOf(NameOf(target), QRandomGenerator::global()->generate());
        file.Reset(CreateFileW(temp.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                               FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file.Valid() && GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS)
            break;
    }
    if (!file.Valid())
        return false;
    const auto discard = [&] {
        file.Close();
        DeleteFileW(temp.c_str());
        return false;
    };
    if (!WriteAll(file.Get(), content) || !FlushFileBuffers(file.Get()) || !file.Close())
        return discard();

    if (!exists)
        return MoveFileExW(temp.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH) || discard();
    if (ReplaceFileW(target.c_str(), temp.c_str(), nullptr,
                     REPLACEFILE_IGNORE_MERGE_ERRORS | REPLACEFILE_IGNORE_ACL_ERRORS, nullptr, nullptr))
        return true;
    const DWORD error = GetLastError();
    // The old file is gone and the new one still under its temporary name: the move completes
    // the replacement.
    const bool moveCompletes = error == ERROR_UNABLE_TO_MOVE_REPLACEMENT || error == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2;
    if ((moveCompletes || FallsBackToMove(error)) &&
        MoveFileExW(temp.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    // Should the old file be gone after all, the temporary file holds the only copy of the
    // catalogue on the disk and stays.
    if (moveCompletes && GetFileAttributesW(target.c_str()) == INVALID_FILE_ATTRIBUTES &&
        IsMissing(GetLastError()))
        return false;
    return discard();
}

} // namespace

TFileRead ReadWholeFile(const QString &path, std::string &content, std::size_t maxSize)
{
    maxSize = std::min(maxSize, MaxFileSize);
    content.clear();
    const QFileInfo info(path);
    if (!info.exists())
        return info.isSymLink() ? TFileRead::NotRead : TFileRead::Missing;
    if (!info.isFile() || info.size() > static_cast<qint64>(maxSize))
        return TFileRead::NotRead;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return TFileRead::NotRead;
    const QByteArray bytes = file.read(static_cast<qint64>(maxSize) + 1);
    if (file.error() != QFileDevice::NoError || bytes.size() > static_cast<qsizetype>(maxSize))
        return TFileRead::NotRead;
    content.assign(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    return TFileRead::Read;
}

bool IsSameFile(const QString &a, const QString &b)
{
    // Opened for no access at all: only the attributes are asked for, links are followed.
    const auto identify = [](const QString &path, BY_HANDLE_FILE_INFORMATION &info) {
        const THandle file(CreateFileW(NativePath(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                       nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
        return file.Valid() && GetFileInformationByHandle(file.Get(), &info);
    };
    BY_HANDLE_FILE_INFORMATION x{}, y{};
    return identify(a, x) && identify(b, y) && x.dwVolumeSerialNumber == y.dwVolumeSerialNumber &&
           x.nFileIndexHigh == y.nFileIndexHigh && x.nFileIndexLow == y.nFileIndexLow;
}

bool WriteWholeFile(const QString &path, std::string_view content)
{
    std::wstring target = NativePath(path);
    const DWORD attributes = GetFileAttributesW(target.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        if (!IsMissing(GetLastError()))
            return false;
        // Leftovers of a file that is not there are kept: one may hold its only copy (see
        // ReplaceWith; and Wine's ReplaceFileW moves the old file away before it moves the new
        // one in, so a save killed in between leaves nothing else).
        return ReplaceWith(target, false, content);
    }
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        // The file a link leads to is written, not the link; a link that leads nowhere, or to a
        // folder, is left alone.
        const THandle linked(CreateFileW(target.c_str(), FILE_READ_ATTRIBUTES,
                                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                         OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
        if (!linked.Valid())
            return false;
        std::wstring real(32768, L'\0');
        const DWORD length = GetFinalPathNameByHandleW(linked.Get(), real.data(), static_cast<DWORD>(real.size()),
                                                       FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (length == 0 || length >= real.size())
            return false;
        real.resize(length);
        target = real;
    }
    // A folder in the file's place, or a read-only file, is refused before anything is written.
    const DWORD now = GetFileAttributesW(target.c_str());
    if (now == INVALID_FILE_ATTRIBUTES || (now & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) != 0)
        return false;
    RemoveLeftoversOf(target);
    return ReplaceWith(target, true, content);
}
