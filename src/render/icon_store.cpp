#include "render/icon_store.h"

#include "model/byte_text.h"
#include "model/cp1251.h"
#include "render/resample.h"

#include <QColor>
#include <QFileInfo>
#include <QImageReader>
#include <QStringList>
#include <utility>

namespace {

bool IsSafeIconName(const std::string &name)
{
    if (name == "." || name == "..")
        return false;
    return name.find_first_of(std::string_view("/\\:\0", 4)) == std::string::npos;
}

// Collects what Qt's message handler receives while it is installed. libpng reports why a file
// failed only through a warning ("libpng error: IDAT: CRC error"); the reader's own error text
// is a generic "Unable to read image data". Messages of other origins are passed on.
class TDecoderMessages {
public:
    TDecoderMessages() : FPrevious(qInstallMessageHandler(&TDecoderMessages::Handle))
    {
        FActive = this;
    }
    ~TDecoderMessages()
    {
        FActive = nullptr;
        qInstallMessageHandler(FPrevious);
    }
    TDecoderMessages(const TDecoderMessages &) = delete;
    TDecoderMessages &operator=(const TDecoderMessages &) = delete;

    // The first libpng error, without its "libpng error: " prefix; empty when there was none.
    const QString &LibpngError() const { return FLibpngError; }

private:
    static void Handle(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        static const QString kError = QStringLiteral("libpng error: ");
        TDecoderMessages *self = FActive;
        if (self != nullptr && text.startsWith(kError)) {
            if (self->FLibpngError.isEmpty())
                self->FLibpngError = text.mid(kError.size()).trimmed();
            return;
        }
        if (self != nullptr && text.startsWith(QStringLiteral("libpng warning: ")))
            return;
        if (self != nullptr && self->FPrevious != nullptr)
            self->FPrevious(type, context, text);
    }

    static inline TDecoderMessages *FActive = nullptr;
    QtMessageHandler FPrevious;
    QString FLibpngError;
};

[[noreturn]] void RaiseImageError(const QString &reason)
{
    throw EImageError(("Cannot load image. " + reason).toStdString());
}

// Decodes the PNG file at `path`. The size the file declares is checked before any pixel is
// decoded, so a hostile header cannot make the reader allocate gigabytes.
QImage DecodePng(const QString &path)
{
    QImageReader reader(path, "png");
    // The file is a PNG by its name; another format under that name is an error.
    reader.setAutoDetectImageFormat(false);
    const QSize declared = reader.size();
    if (declared.isValid() && (declared.width() > TIconStore::kMaxIconSide ||
                               declared.height() > TIconStore::kMaxIconSide))
        RaiseImageError(QStringLiteral("The image is %1 x %2 pixels; at most %3 x %3 are accepted.")
                            .arg(declared.width())
                            .arg(declared.height())
                            .arg(TIconStore::kMaxIconSide));
    QImage image;
    QString libpngError;
    {
        TDecoderMessages messages;
        image = reader.read();
        libpngError = messages.LibpngError();
    }
    if (image.isNull())
        RaiseImageError(libpngError.isEmpty() ? reader.errorString() : libpngError);
    return image;
}

} // namespace

TIconStore::TIconStore(QString programFolder) : FFolder(std::move(programFolder)) {}

const QImage *TIconStore::GetIcon(const std::string &name)
{
    for (const TEntry &entry : FIconCache)
        if (SameText(entry.Name, name))
            return entry.Bitmap ? &*entry.Bitmap : nullptr;

    QString path;
    if (IsSafeIconName(name)) {
        const QString file = FromCp1251(name) + QStringLiteral(".png");
        for (const char *sub : {"/icons/corps/", "/icons/rewards/"}) {
            const QString candidate = FFolder + QLatin1String(sub) + file;
            if (QFileInfo(candidate).isFile()) {
                path = candidate;
                break;
            }
        }
    }
    if (path.isEmpty()) {
        FIconCache.push_back({name, std::nullopt});
        return nullptr;
    }

    // The entry goes in before decoding: a file that fails stays cached with an empty bitmap,
    // and only its first request raises.
    TEntry &entry = FIconCache.emplace_back(TEntry{name, QImage()});
    entry.Bitmap = DecodePng(path);
    return &*entry.Bitmap;
}

std::optional<QImage> TIconStore::GetScaledIcon(const std::string &name, int size)
{
    const QImage *icon = GetIcon(name);
    if (icon == nullptr)
        return std::nullopt;
    if (size < 1)
        return QImage();
    if (icon->isNull()) {
        QImage blank(size, size, QImage::Format_RGB888);
        blank.fill(Qt::white);
        return blank;
    }
    return BoxResample(*icon, size, size);
}

void TIconStore::Reset()
{
    FIconCache.clear();
}
