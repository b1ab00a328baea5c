#include "render/icon_store.h"

#include "model/byte_text.h"
#include "model/cp1251.h"
#include "render/resample.h"

#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QStringList>
#include <cstdio>
#include <utility>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {

bool IsSafeIconName(const std::string &name)
{
    if (name == "." || name == "..")
        return false;
    return name.find_first_of(std::string_view("/\\:\0", 4)) == std::string::npos;
}

constexpr QLatin1StringView kLibpngError("libpng error: ");
constexpr QLatin1StringView kLibpngWarning("libpng warning: ");

// Collects libpng's own words while a file is decoded. Qt's reader only says "Unable to read
// image data"; libpng says why ("IDAT: CRC error"). Qt hands libpng no error callback, so
// libpng writes its errors to the standard error stream itself; some Qt builds route them
// through the message handler instead. Both are watched. The stream is redirected to a
// temporary file for the duration, and whatever was not libpng's is written back afterwards.
// Decoding runs on the user-interface thread only.
class TDecoderMessages {
public:
    TDecoderMessages() : FPrevious(qInstallMessageHandler(&TDecoderMessages::Handle))
    {
        FActive = this;
#ifdef Q_OS_UNIX
        std::fflush(stderr);
        FCapture = std::tmpfile();
        if (FCapture != nullptr) {
            FSavedStderr = ::dup(STDERR_FILENO);
            if (FSavedStderr < 0 || ::dup2(::fileno(FCapture), STDERR_FILENO) < 0) {
                if (FSavedStderr >= 0)
                    ::close(FSavedStderr);
                FSavedStderr = -1;
            }
        }
#endif
    }

    ~TDecoderMessages() { Finish(); }
    TDecoderMessages(const TDecoderMessages &) = delete;
    TDecoderMessages &operator=(const TDecoderMessages &) = delete;

    // Ends the collection; returns the first libpng error without its prefix, or nothing.
    QString Finish()
    {
        if (FActive == this) {
            FActive = nullptr;
            qInstallMessageHandler(FPrevious);
        }
#ifdef Q_OS_UNIX
        if (FCapture != nullptr) {
            std::fflush(stderr);
            if (FSavedStderr >= 0) {
                ::dup2(FSavedStderr, STDERR_FILENO);
                ::close(FSavedStderr);
                FSavedStderr = -1;
            }
            std::rewind(FCapture);
            std::string text;
            char buffer[4096];
            for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, FCapture)) > 0;)
                text.append(buffer, n);
            std::fclose(FCapture);
            FCapture = nullptr;
            for (const QString &line : QString::fromLocal8Bit(text).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
                if (!Take(line))
                    std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
        }
#endif
        return FLibpngError;
    }

private:
    // True when `line` is libpng's and has been taken.
    bool Take(const QString &line)
    {
        if (line.startsWith(kLibpngError)) {
            if (FLibpngError.isEmpty())
                FLibpngError = line.mid(kLibpngError.size()).trimmed();
            return true;
        }
        return line.startsWith(kLibpngWarning);
    }

    static void Handle(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        TDecoderMessages *self = FActive;
        if (self != nullptr && self->Take(text))
            return;
        if (self != nullptr && self->FPrevious != nullptr)
            self->FPrevious(type, context, text);
    }

    static inline TDecoderMessages *FActive = nullptr;
    QtMessageHandler FPrevious;
    QString FLibpngError;
#ifdef Q_OS_UNIX
    std::FILE *FCapture = nullptr;
    int FSavedStderr = -1;
#endif
};

[[noreturn]] void RaiseImageError(const QString &reason)
{
    throw EImageError(("Cannot load image. " + reason).toStdString());
}

// Decodes the PNG file at `path`. The size the file declares is checked before any pixel is
// decoded, so a hostile header cannot make the reader allocate gigabytes.
QImage DecodePng(const QString &path)
{
    // libpng may already give up while the header is read, so the messages are collected
    // from the start.
    TDecoderMessages messages;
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
    const QImage image = reader.read();
    const QString libpngError = messages.Finish();
    if (image.isNull())
        RaiseImageError(libpngError.isEmpty() ? reader.errorString() : libpngError);
    return image;
}

// The file `name`.png in `folder` (which ends in a separator), or empty when there is none.
// Icon names match files without regard to letter case, as they do on Windows; where the file
// system tells case apart, the folder is searched for a name that differs only in case.
QString FindIconFile(const QString &folder, const std::string &name)
{
    const QString exact = folder + FromCp1251(name) + QStringLiteral(".png");
    if (QFileInfo(exact).isFile())
        return exact;
    const std::string wanted = name + ".png";
    const QDir dir(folder);
    for (const QString &entry : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (SameText(ToCp1251(entry), wanted) && QFileInfo(dir.filePath(entry)).isFile())
            return dir.filePath(entry);
    }
    return QString();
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
        for (const char *sub : {"/icons/corps/", "/icons/rewards/"}) {
            path = FindIconFile(FFolder + QLatin1String(sub), name);
            if (!path.isEmpty())
                break;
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
