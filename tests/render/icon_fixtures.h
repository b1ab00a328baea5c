#pragma once
// PNG fixtures made on the fly: solid icons, and damaged or hostile variants of a good file.

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QString>
#include <cstdint>

inline QImage SolidImage(int width, int height, QRgb colour, QImage::Format format = QImage::Format_RGB32)
{
    QImage image(width, height, format);
    image.fill(colour);
    return image;
}

inline QByteArray PngBytes(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

inline void WriteFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(path.left(path.lastIndexOf(QLatin1Char('/'))));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
}

inline std::uint32_t PngCrc(const char *data, int size)
{
    std::uint32_t crc = 0xFFFFFFFFu;
    for (int i = 0; i < size; ++i) {
        crc ^= static_cast<unsigned char>(data[i]);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

inline void PutBigEndian(QByteArray &bytes, int at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<char>(value >> (24 - 8 * i));
}

// Position of a chunk's type field ("IHDR", "IDAT"...); its 4-byte length precedes it.
inline int ChunkType(const QByteArray &png, const char *type)
{
    return png.indexOf(type);
}

// The first IDAT chunk's CRC field changed: libpng reports "IDAT: CRC error".
inline QByteArray WithBadIdatCrc(QByteArray png)
{
    const int type = ChunkType(png, "IDAT");
    const auto length = static_cast<int>((std::uint8_t(png[type - 4]) << 24) | (std::uint8_t(png[type - 3]) << 16) |
                                         (std::uint8_t(png[type - 2]) << 8) | std::uint8_t(png[type - 1]));
    const int crcAt = type + 4 + length;
    png[crcAt] = static_cast<char>(png[crcAt] ^ 0x5A);
    return png;
}

// The header rewritten (with a correct CRC) to declare width x height; the pixel data stay.
inline QByteArray WithDeclaredSize(QByteArray png, std::uint32_t width, std::uint32_t height)
{
    const int type = ChunkType(png, "IHDR");
    PutBigEndian(png, type + 4, width);
    PutBigEndian(png, type + 8, height);
    PutBigEndian(png, type + 4 + 13, PngCrc(png.constData() + type, 4 + 13));
    return png;
}
