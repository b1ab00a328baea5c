#pragma once
// A file read or written whole: the only code of the storage that differs between platforms,
// in whole_file_posix.cpp and whole_file_windows.cpp (the build takes one of them).
//
// Reading takes regular files only, and only up to MaxFileSize bytes: a FIFO, a device, a
// folder or a file larger than that is not read (and never blocks or fills the memory).
//
// Writing keeps the file what it is. On POSIX systems the new content goes to a temporary
// file in the same folder, is synced and renamed over the file, when that keeps everything the
// file is: a regular file with one name, its owner and group (restored where the process may),
// its mode and its extended attributes (ACLs among them). Otherwise (more than one hard link,
// an owner that cannot be restored, a folder that takes no new files or no rename while the
// file itself may be written) the file is written in place: room for the new content is
// claimed first (reserved, or written past the old end and cut off again when that fails),
// then the whole content is written over the old, cut to its length and synced; a write that
// fails puts the old bytes back. A crash in the middle of an in-place write can leave the file
// partly new. Anything that is not a regular file, or a link that leads to none, is never
// written. A temporary file is named ".<name>.sowtally-save-<8 digits>"; one that a killed save
// left is removed by the next write of the same file. A write past the process's file-size
// limit fails like a write to a full disk (SIGXFSZ is ignored from start-up on).
//
// On Windows the new content goes to a temporary file of the same name pattern, held open
// against deletion while it is written, flushed, and put in the file's place with ReplaceFileW
// (which keeps the old file's security, attributes and alternate streams; MoveFileExW where
// only a rename can do it) or, for a new file, with MoveFileExW. A link is followed to the file
// it leads to. A folder, a read-only file, or a file another program holds open without sharing
// is not written. Leftovers are removed as on POSIX systems (regular files with one name, named
// as the file's temporary files are, that no running save holds open), but only while the file
// itself exists: until then one of them may hold its only copy.

#include <QString>

#include <cstddef>
#include <string>
#include <string_view>

// The largest file that is read: 64 MiB. The largest catalogue the program can list and read
// whole is about 49 MiB: the section list holds at most 8,191 names (16,384 bytes), and a crop
// section whose three texts fill their 2,047-byte value buffers takes about 6.2 kB.
inline constexpr std::size_t MaxFileSize = std::size_t{64} << 20;

enum class TFileRead {
    Read,    // a regular file, read whole
    Missing, // nothing of that name
    NotRead, // something that was not read: not a regular file (or a link to none), a file that
             // may not be read, one larger than MaxFileSize, or one whose read failed
};

// Reads the file at `path` into `content`, which is left empty unless the result is Read. A
// file larger than `maxSize` bytes (at most MaxFileSize) is not read.
TFileRead ReadWholeFile(const QString &path, std::string &content, std::size_t maxSize = MaxFileSize);

// True when both paths lead, through any links, to one existing file: the same device and
// inode on POSIX systems (so also two hard links of one file), the same volume and file index on
// Windows. Nothing is opened for reading or writing; false when either cannot be looked at.
bool IsSameFile(const QString &a, const QString &b);

// Makes `content` the whole content of the file at `path`, creating it when missing. False
// when that fails or is refused (a file that is not regular, or may not be written); the file
// is then as it was, unless putting the old bytes back after a failed in-place write failed too.
bool WriteWholeFile(const QString &path, std::string_view content);
