#pragma once
// The icon store: icon names resolved to PNG files in <folder>/icons/corps/ and
// <folder>/icons/rewards/, decoded when first asked for and remembered until Reset. Names match
// case-blind over Latin and Cyrillic letters (SameText). Entries are never removed one by one,
// but the pixels they hold are kept within a budget: when a new bitmap would take the store
// past it, the bitmaps used longest ago let go of their pixels, and such an icon's file is
// decoded again when it is next asked for. What the store knows of a name without a file, or
// of a file that failed (its error is raised once), is never let go.
//
// Names come from catalogue files that anybody may edit, so a name is a file-name part, never
// a path: a name holding "/", "\", ":" or a NUL byte, or that is "." or "..", has no icon and
// no file is looked at for it. Any other name goes into the path verbatim (Windows-1251 bytes
// turned into the file system's encoding), trailing spaces included.

#include <QImage>
#include <QString>
#include <array>
#include <cstddef>
#include <deque>
#include <list>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>

// Raised when an icon file exists but cannot be shown: it cannot be read, is larger than
// kMaxIconFileBytes, is not a PNG, is damaged, declares more than kMaxIconSide pixels on a
// side, or memory ran out while it was decoded or scaled. what() is UTF-8: "Cannot load
// image. " and a sentence that names the file and what is wrong with it; a checksum error is
// "Cannot load image. CRC error found in PNG file."
class EImageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What one icon may cost. Real icons are 32 x 32 and a few KB; these bounds leave room for
// icons eight times as large on a side while keeping a cached bitmap at 256 KB at most.
class TIconStore {
public:
    // A larger file is not read at all.
    static constexpr qint64 kMaxIconFileBytes = 1024 * 1024;
    // Width and height as the file's header declares them, checked before decoding.
    static constexpr int kMaxIconSide = 256;
    // What the decoder may allocate for one image, in MB (a 256 x 256 image of 16-bit RGBA
    // needs 0.5 MB).
    static constexpr int kDecodeAllocationLimitMB = 2;
    // The pixels all cached bitmaps may hold together: 32 icons of the largest size, or 2,048
    // real ones. A page of the crop list (11 rows), the reward icons beside it and an editor's
    // icon fit twice over even at the largest size, so drawing a page decodes nothing twice.
    static constexpr std::size_t kPixelBudgetBytes = 8 * 1024 * 1024;

    explicit TIconStore(QString programFolder, std::size_t pixelBudgetBytes = kPixelBudgetBytes);

    // The cached bitmap for `name`, or nullptr when no file of that name exists. The first
    // request for a name whose file cannot be shown throws EImageError; the entry then stays
    // with an empty bitmap and later requests return it without raising. The bitmap asked for
    // last always stays cached; an icon whose pixels were let go for the budget is decoded
    // again here (should its file have become unreadable meanwhile, that is its first error).
    // The pointer stays valid until Reset or destruction, but a later request may empty the
    // bitmap it points to: take a copy (QImage shares the pixels) before asking for another
    // icon. A bitmap holds 8 bits per channel (RGB32, or ARGB32 for a file with transparency),
    // each pixel in its stored colour.
    const QImage *GetIcon(const std::string &name);

    // A new size x size copy of the icon in Format_RGB888 (24 bits, no alpha), resampled with
    // BoxResample (render/resample.h), or nothing when the name has no icon. An empty cached
    // bitmap (a file that failed to decode) gives a white square. A size below 1 gives a null
    // image for a name that has an icon. Throws as GetIcon does; when memory runs out while
    // scaling, the icon's bitmap becomes empty and EImageError is raised, this once.
    std::optional<QImage> GetScaledIcon(const std::string &name, int size);

    // Releases every cached bitmap and folder index; files are looked at again on the next
    // request.
    void Reset();

    const QString &Folder() const { return FFolder; }
    std::size_t EntryCount() const { return FIconCache.size(); }
    // The bytes of pixels the cached bitmaps hold now: at most the budget, or the one bitmap
    // asked for last where that alone is larger.
    std::size_t PixelBytes() const { return FPixelBytes; }
    // How often an icon folder has been listed to find a name in another letter case: at most
    // once per folder between resets.
    std::size_t FolderListings() const { return FFolderListings; }

private:
    struct TEntry {
        std::string Name;
        std::optional<QImage> Bitmap; // nothing = no file of that name; empty = failed or let go
        QString Path;
        bool LetGo = false; // the pixels were released for the budget: decode again when asked
        std::list<TEntry *>::iterator Use{}; // its place in FUse while it holds pixels
    };
    // The files of one icon folder by their Windows-1251 names upper-cased (UpperText).
    struct TFolderIndex {
        bool Built = false;
        std::unordered_map<std::string, QString> Files;
    };

    TEntry &Entry(const std::string &name);
    QString FindIconFile(int which, const std::string &name);
    void Decode(TEntry &entry);
    void Release(TEntry &entry);

    QString FFolder;
    // A deque, so that the bitmaps handed out stay where they are while entries are appended.
    std::deque<TEntry> FIconCache;
    // The entries that hold pixels, the one used last first.
    std::list<TEntry *> FUse;
    std::size_t FPixelBytes = 0;
    std::size_t FPixelBudget;
    std::array<TFolderIndex, 2> FFolderIndex; // crop folder, reward folder
    std::size_t FFolderListings = 0;
};
