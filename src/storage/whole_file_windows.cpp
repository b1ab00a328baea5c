// The file layer on Windows: a file is replaced as Qt's QSaveFile replaces it.

#include "storage/whole_file.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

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

bool WriteWholeFile(const QString &path, std::string_view content)
{
    const QFileInfo info(path);
    if (info.exists() && !info.isFile())
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // A short content reaches the file only when the buffer is flushed, and commit() would put
    // the file in place even when that flush fails (a full disk): the flush is checked first.
    if (file.write(content.data(), static_cast<qint64>(content.size())) != static_cast<qint64>(content.size()) ||
        !file.flush()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}
