#pragma once
// The icon store: icon names resolved to PNG files in <folder>/icons/corps/ and
// <folder>/icons/rewards/, decoded once and kept until Reset. Names match case-blind over
// Latin and Cyrillic letters (SameText). Entries are never removed one by one.

#include <QImage>
#include <QString>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// Raised when an icon file exists but cannot be decoded. The message (UTF-8) starts with
// "Cannot load image." and gives the decoder's reason.
class EImageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TIconStore {
public:
    explicit TIconStore(QString programFolder);

    // The cached bitmap for `name`, or nullptr when no file of that name exists. The first
    // request for a name that has an undecodable file throws EImageError; the entry then stays
    // with an empty bitmap and later requests return it without raising. The pointer stays
    // valid until Reset or destruction.
    const QImage *GetIcon(const std::string &name);

    // A new size x size, 24-bit, opaque copy of the icon resampled with a box filter per axis,
    // or nothing when the name has no icon. An empty cached bitmap gives a white square.
    std::optional<QImage> GetScaledIcon(const std::string &name, int size);

    // Releases every cached bitmap; files are looked at again on the next request.
    void Reset();

    const QString &Folder() const { return FFolder; }

private:
    struct TEntry {
        std::string Name;
        std::optional<QImage> Bitmap; // nothing = no file of that name
    };

    QString FFolder;
    std::vector<TEntry> FIconCache;
};
