#pragma once
// The icon store: icon names resolved to PNG files in <folder>/icons/corps/ and
// <folder>/icons/rewards/, decoded once and kept until Reset. Names match case-blind over
// Latin and Cyrillic letters (SameText). Entries are never removed one by one.
//
// Names come from catalogue files that anybody may edit, so a name is a file-name part, never
// a path: a name holding "/", "\", ":" or a NUL byte, or that is "." or "..", has no icon and
// no file is looked at for it. Any other name goes into the path verbatim (Windows-1251 bytes
// turned into the file system's encoding), trailing spaces included.

#include <QImage>
#include <QString>
#include <cstddef>
#include <deque>
#include <optional>
#include <stdexcept>
#include <string>

// Raised when an icon file exists but cannot be decoded, or declares a size beyond
// kMaxIconSide on either side. The message (UTF-8) is "Cannot load image. " followed by the
// decoder's reason (libpng's own words when it gave any).
class EImageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TIconStore {
public:
    static constexpr int kMaxIconSide = 4096;

    explicit TIconStore(QString programFolder);

    // The cached bitmap for `name`, or nullptr when no file of that name exists. The first
    // request for a name that has an undecodable file throws EImageError; the entry then stays
    // with an empty bitmap and later requests return it without raising. The pointer stays
    // valid until Reset or destruction.
    const QImage *GetIcon(const std::string &name);

    // A new size x size copy of the icon in Format_RGB888 (24 bits, no alpha), resampled with
    // BoxResample (render/resample.h), or nothing when the name has no icon. An empty cached
    // bitmap (a file that failed to decode) gives a white square. A size below 1 gives a null
    // image for a name that has an icon. Throws as GetIcon does.
    std::optional<QImage> GetScaledIcon(const std::string &name, int size);

    // Releases every cached bitmap; files are looked at again on the next request.
    void Reset();

    const QString &Folder() const { return FFolder; }
    std::size_t EntryCount() const { return FIconCache.size(); }

private:
    struct TEntry {
        std::string Name;
        std::optional<QImage> Bitmap; // nothing = no file of that name
    };

    QString FFolder;
    // A deque, so that the bitmaps handed out stay where they are while entries are appended.
    std::deque<TEntry> FIconCache;
};
