#include "render/icon_store.h"

#include "model/byte_text.h"
#include "model/cp1251.h"
#include "render/png_chunks.h"
#include "render/resample.h"
#include "storage/whole_file.h"

#include <QBuffer>
#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QStringList>
#include <new>
#include <utility>

namespace {

bool IsSafeIconName(const std::string &name)
{
    if (name == "." || name == "..")
        return false;
    return name.find_first_of(std::string_view("/\\:\0", 4)) == std::string::npos;
}

QString Shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

[[noreturn]] void RaiseImageError(const QString &reason)
{
    throw EImageError(("Cannot load image. " + reason).toStdString());
}

[[noreturn]] void RaiseNoMemory(const QString &path)
{
    RaiseImageError(QStringLiteral("There is not enough memory for the icon %1.").arg(Shown(path)));
}

// The file's bytes, at most kMaxIconFileBytes of them. Only a regular file is opened, so an
// icon that is a FIFO or a device never blocks the program.
QByteArray ReadIconFile(const QString &path)
{
    std::string content;
    switch (ReadWholeFile(path, content, static_cast<std::size_t>(TIconStore::kMaxIconFileBytes))) {
    case TFileRead::Read:
        return QByteArray(content.data(), static_cast<qsizetype>(content.size()));
    case TFileRead::Missing:
        RaiseImageError(QStringLiteral("The file %1 cannot be opened: it does not exist.").arg(Shown(path)));
    case TFileRead::NotRead:
        break;
    }
    const QFileInfo info(path);
    if (info.isFile() && info.size() > TIconStore::kMaxIconFileBytes)
        RaiseImageError(QStringLiteral("The file %1 is larger than %2 KB; an icon file may hold at most %2 KB.")
                            .arg(Shown(path))
                            .arg(TIconStore::kMaxIconFileBytes / 1024));
    RaiseImageError(QStringLiteral("The file %1 cannot be read; it is not a regular file or may not be read.")
                        .arg(Shown(path)));
}

// Decodes the PNG file at `path` into a bitmap of 8 bits per channel (RGB32, or ARGB32 where
// the file has transparency; each pixel keeps its stored colour). Nothing the file declares
// is trusted before it has been checked: its size on disk, its chunks and their checksums, its
// pixel size and the amount its compressed data inflate to all are, before the decoder
// allocates anything.
QImage DecodePng(const QString &path)
{
    const QByteArray file = ReadIconFile(path);
    const TPngScan scan = ScanPng(file);
    switch (scan.Verdict) {
    case TPngVerdict::Usable:
        break;
    case TPngVerdict::CrcError:
        RaiseImageError(QStringLiteral("CRC error found in PNG file."));
    case TPngVerdict::NotPng:
        RaiseImageError(QStringLiteral("The file %1 is not a PNG file.").arg(Shown(path)));
    case TPngVerdict::Unsupported:
        RaiseImageError(QStringLiteral("The file %1 is damaged or is not a plain PNG file.").arg(Shown(path)));
    case TPngVerdict::Damaged:
        RaiseImageError(QStringLiteral("The file %1 is damaged.").arg(Shown(path)));
    }
    if (scan.Width > std::uint32_t(TIconStore::kMaxIconSide) || scan.Height > std::uint32_t(TIconStore::kMaxIconSide))
        RaiseImageError(QStringLiteral("The image in %1 is %2 x %3 pixels; an icon may be at most %4 x %4 pixels.")
                            .arg(Shown(path))
                            .arg(scan.Width)
                            .arg(scan.Height)
                            .arg(TIconStore::kMaxIconSide));

    // The decoder would inflate every byte of the compressed data, however far past the pixels
    // they go, only to throw the surplus away. Measured here first, with the inflating stopped
    // one byte past the need, a file that hides a huge stream in a few bytes costs no more than
    // a sound one of its pixel size.
    const std::uint64_t need = PngImageDataSize(scan);
    if (InflatedPngData(scan, need) > need)
        RaiseImageError(QStringLiteral("The file %1 is damaged.").arg(Shown(path)));

    QByteArray decodable = scan.Decodable;
    QBuffer buffer(&decodable);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "png");
    reader.setAutoDetectImageFormat(false);
    reader.setAllocationLimit(TIconStore::kDecodeAllocationLimitMB);
    const QImage decoded = reader.read();
    if (decoded.isNull()) {
        // The chunks were sound, so either their contents are not (bad compressed data, a
        // header field out of range), or the pixels could not be allocated.
        const QImage probe(int(scan.Width), int(scan.Height), QImage::Format_RGBA64);
        if (probe.isNull())
            RaiseNoMemory(path);
        RaiseImageError(QStringLiteral("The file %1 is damaged.").arg(Shown(path)));
    }
    if (decoded.format() == QImage::Format_RGB32 || decoded.format() == QImage::Format_ARGB32)
        return decoded;
    const QImage converted =
        decoded.convertToFormat(decoded.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (converted.isNull())
        RaiseNoMemory(path);
    return converted;
}

} // namespace

TIconStore::TIconStore(QString programFolder, std::size_t pixelBudgetBytes)
    : FFolder(std::move(programFolder)), FPixelBudget(pixelBudgetBytes)
{
}

// The file `name`.png in icon folder `which`, or empty when there is none. Icon names match
// files without regard to letter case, as they do on Windows; where the file system tells case
// apart, a name that differs only in case is looked up in an index of the folder, made the
// first time one is needed and kept until Reset.
QString TIconStore::FindIconFile(int which, const std::string &name)
{
    const QString folder = FFolder + QLatin1String(which == 0 ? "/icons/corps/" : "/icons/rewards/");
    const QString exact = folder + FromCp1251(name) + QStringLiteral(".png");
    if (QFileInfo(exact).isFile())
        return exact;

    TFolderIndex &index = FFolderIndex[which];
    if (!index.Built) {
        const QDir dir(folder);
        for (const QString &entry : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
            index.Files.emplace(UpperText(ToCp1251(entry)), dir.filePath(entry)); // the first one stays
        index.Built = true;
        ++FFolderListings;
    }
    const auto found = index.Files.find(UpperText(name + ".png"));
    if (found != index.Files.end() && QFileInfo(found->second).isFile())
        return found->second;
    return QString();
}

// Decodes the entry's file into its bitmap, which becomes the one used last; then the bitmaps
// used longest ago let go of their pixels until the budget holds again (the new one stays
// whatever its size). A file that fails leaves the bitmap empty for good and raises, this once.
void TIconStore::Decode(TEntry &entry)
{
    entry.LetGo = false;
    try {
        QImage bitmap = DecodePng(entry.Path);
        FUse.push_front(&entry);
        entry.Use = FUse.begin();
        FPixelBytes += static_cast<std::size_t>(bitmap.sizeInBytes());
        entry.Bitmap = std::move(bitmap);
    } catch (const std::bad_alloc &) {
        RaiseNoMemory(entry.Path);
    }
    while (FPixelBytes > FPixelBudget && FUse.size() > 1) {
        TEntry &oldest = *FUse.back();
        Release(oldest);
        oldest.LetGo = true;
    }
}

// Empties a bitmap that holds pixels.
void TIconStore::Release(TEntry &entry)
{
    FPixelBytes -= static_cast<std::size_t>(entry.Bitmap->sizeInBytes());
    entry.Bitmap = QImage();
    FUse.erase(entry.Use);
}

TIconStore::TEntry &TIconStore::Entry(const std::string &name)
{
    for (TEntry &entry : FIconCache)
        if (SameText(entry.Name, name)) {
            if (entry.LetGo)
                Decode(entry);
            else if (entry.Bitmap && !entry.Bitmap->isNull())
                FUse.splice(FUse.begin(), FUse, entry.Use);
            return entry;
        }

    QString path;
    if (IsSafeIconName(name)) {
        for (int which = 0; which < 2 && path.isEmpty(); ++which)
            path = FindIconFile(which, name);
    }
    if (path.isEmpty())
        return FIconCache.emplace_back(TEntry{name, std::nullopt, QString()});

    // The entry goes in before decoding: a file that fails stays cached with an empty bitmap,
    // and only its first request raises.
    TEntry &entry = FIconCache.emplace_back(TEntry{name, QImage(), path});
    Decode(entry);
    return entry;
}

const QImage *TIconStore::GetIcon(const std::string &name)
{
    TEntry &entry = Entry(name);
    return entry.Bitmap ? &*entry.Bitmap : nullptr;
}

std::optional<QImage> TIconStore::GetScaledIcon(const std::string &name, int size)
{
    TEntry &entry = Entry(name);
    if (!entry.Bitmap)
        return std::nullopt;
    if (size < 1)
        return QImage();
    if (entry.Bitmap->isNull()) {
        QImage blank(size, size, QImage::Format_RGB888);
        if (!blank.isNull())
            blank.fill(Qt::white);
        return blank;
    }
    QImage scaled = BoxResample(*entry.Bitmap, size, size);
    if (scaled.isNull()) {
        // Out of memory: the icon fails as a damaged file does, once, and is blank from now on.
        Release(entry);
        RaiseNoMemory(entry.Path);
    }
    return scaled;
}

void TIconStore::Reset()
{
    FUse.clear();
    FPixelBytes = 0;
    FIconCache.clear();
    FFolderIndex = {};
}
