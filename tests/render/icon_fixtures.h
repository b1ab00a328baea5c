#pragma once
// PNG fixtures made on the fly: solid icons, and damaged or hostile variants of a good file.

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QString>
#include <cstdint>
#include <utility>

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

// A whole chunk: length, type, data and a correct CRC.
inline QByteArray PngChunk(const char *type, const QByteArray &data)
{
    QByteArray chunk(4, '\0');
    PutBigEndian(chunk, 0, static_cast<std::uint32_t>(data.size()));
    chunk += QByteArray(type, 4) + data;
    chunk += QByteArray(4, '\0');
    PutBigEndian(chunk, chunk.size() - 4, PngCrc(chunk.constData() + 4, 4 + static_cast<int>(data.size())));
    return chunk;
}

// `chunk` inserted before the first chunk of type `before`.
inline QByteArray WithChunkBefore(QByteArray png, const char *before, const QByteArray &chunk)
{
    png.insert(ChunkType(png, before) - 4, chunk);
    return png;
}

// A zTXt chunk whose text inflates to `expanded` bytes.
inline QByteArray CompressedTextChunk(int expanded)
{
    const QByteArray zlib = qCompress(QByteArray(expanded, 'a'), 9).mid(4); // qCompress adds a length
    return PngChunk("zTXt", QByteArray("Comment\0\0", 9) + zlib);
}

// The CRC field of the first chunk of `type` changed.
inline QByteArray WithBadCrc(QByteArray png, const char *type)
{
    const int at = ChunkType(png, type);
    const auto length = static_cast<int>((std::uint8_t(png[at - 4]) << 24) | (std::uint8_t(png[at - 3]) << 16) |
                                         (std::uint8_t(png[at - 2]) << 8) | std::uint8_t(png[at - 1]));
    png[at + 4 + length] = static_cast<char>(png[at + 4 + length] ^ 0x5A);
    return png;
}

// The first IDAT chunk replaced by one holding `data` (with a correct CRC).
inline QByteArray WithIdatData(QByteArray png, const QByteArray &data)
{
    const int at = ChunkType(png, "IDAT");
    const auto length = static_cast<int>((std::uint8_t(png[at - 4]) << 24) | (std::uint8_t(png[at - 3]) << 16) |
                                         (std::uint8_t(png[at - 2]) << 8) | std::uint8_t(png[at - 1]));
    png.replace(at - 4, 12 + length, PngChunk("IDAT", data));
    return png;
}

inline QByteArray WithBadIdatCrc(QByteArray png)
{
    return WithBadCrc(std::move(png), "IDAT");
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

// A PNG built from its parts: a header declaring width x height, bit depth, colour type and
// interlacing, a palette when one is given, one IDAT chunk holding `imageData` compressed, and
// the end chunk. `imageData` is what a decoder inflates: the filtered rows, each led by its
// filter byte, pass after pass for an interlaced image.
inline QByteArray PngFromImageData(std::uint32_t width, std::uint32_t height, int bitDepth, int colourType,
                                   bool interlaced, const QByteArray &imageData, const QByteArray &palette = {})
{
    QByteArray header(13, '\0');
    PutBigEndian(header, 0, width);
    PutBigEndian(header, 4, height);
    header[8] = static_cast<char>(bitDepth);
    header[9] = static_cast<char>(colourType);
    header[12] = interlaced ? 1 : 0;
    QByteArray png("\x89PNG\r\n\x1A\n", 8);
    png += PngChunk("IHDR", header);
    if (!palette.isEmpty())
        png += PngChunk("PLTE", palette);
    png += PngChunk("IDAT", qCompress(imageData, 9).mid(4)); // qCompress puts a length first
    return png + PngChunk("IEND", {});
}
