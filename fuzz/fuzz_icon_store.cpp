// The icon decoding path on arbitrary bytes, stored as icons/corps/fuzz.png (and, the same
// bytes, other.png) in a temporary program folder. The first request gives an icon (8 bits per
// channel, pixels only, within the size bound, compressed data no larger than its pixels need)
// or raises EImageError; either way the scaled copy is 19 x 19 in RGB888, white for a file that
// did not decode. The store's pixel budget is one byte, so asking for the other name lets the
// first icon's pixels go, and they come back the same.

#include "fuzz_check.h"
#include "render/icon_store.h"
#include "render/png_chunks.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace {

// The decoder is not instrumented, so the fuzzer cannot see that a mutation broke a chunk's
// checksum. Inputs of even length get their chunk checksums recomputed, which lets mutations
// reach the decoding behind them; inputs of odd length go in as they are.
std::uint32_t Crc32(const std::uint8_t *data, std::size_t size)
{
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

std::string WithChunkChecksums(const std::uint8_t *data, std::size_t size)
{
    std::string bytes(reinterpret_cast<const char *>(data), size);
    if (size % 2 != 0)
        return bytes;
    constexpr std::size_t kSignature = 8;
    for (std::size_t at = kSignature; at + 12 <= size;) {
        const auto byteAt = [&](std::size_t i) { return static_cast<std::uint32_t>(data[i]); };
        const std::uint32_t length = byteAt(at) << 24 | byteAt(at + 1) << 16 | byteAt(at + 2) << 8 | byteAt(at + 3);
        if (length > size - at - 12)
            break;
        const std::uint32_t crc = Crc32(data + at + 4, 4 + length);
        const std::size_t end = at + 8 + length;
        for (int i = 0; i < 4; ++i)
            bytes[end + i] = static_cast<char>(crc >> (24 - 8 * i));
        at = end + 4;
    }
    return bytes;
}

// The application is never destroyed: Qt's teardown has no place in exit handlers.
QGuiApplication *GApplication = nullptr;
std::unique_ptr<QTemporaryDir> GFolder;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    GApplication = new QGuiApplication(*argc, *argv);
    GFolder = std::make_unique<QTemporaryDir>();
    FUZZ_CHECK(GFolder->isValid());
    FUZZ_CHECK(QDir(GFolder->path()).mkpath(QStringLiteral("icons/corps")));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string bytes = WithChunkChecksums(data, size);
    for (const char *name : {"/icons/corps/fuzz.png", "/icons/corps/other.png"}) {
        QFile file(GFolder->path() + QLatin1String(name));
        FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        FUZZ_CHECK(file.write(bytes.data(), static_cast<qint64>(bytes.size())) == static_cast<qint64>(bytes.size()));
    }

    TIconStore store(GFolder->path(), 1);
    bool decoded = false;
    QImage first;
    try {
        const QImage *icon = store.GetIcon("fuzz");
        FUZZ_CHECK(icon != nullptr);
        FUZZ_CHECK(!icon->isNull());
        FUZZ_CHECK(icon->width() <= TIconStore::kMaxIconSide && icon->height() <= TIconStore::kMaxIconSide);
        FUZZ_CHECK(icon->format() == QImage::Format_RGB32 || icon->format() == QImage::Format_ARGB32);
        FUZZ_CHECK(icon->textKeys().isEmpty());
        first = *icon;
        decoded = true;
    } catch (const EImageError &) {
        // Only the first request raises; the entry stays with an empty bitmap.
        const QImage *icon = store.GetIcon("fuzz");
        FUZZ_CHECK(icon != nullptr && icon->isNull());
    }
    if (decoded) {
        const TPngScan scan = ScanPng(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
        FUZZ_CHECK(scan.Verdict == TPngVerdict::Usable);
        const std::uint64_t need = PngImageDataSize(scan);
        FUZZ_CHECK(InflatedPngData(scan, need) <= need);

        const QImage *other = store.GetIcon("other"); // the same bytes, so no error
        FUZZ_CHECK(other != nullptr && *other == first);
        FUZZ_CHECK(store.PixelBytes() == static_cast<std::size_t>(first.sizeInBytes()));
        const QImage *again = store.GetIcon("fuzz"); // decoded again
        FUZZ_CHECK(again != nullptr && *again == first);
    }

    // Names match case-blind, so this is the cached entry and nothing raises.
    const std::optional<QImage> scaled = store.GetScaledIcon("FUZZ", 19);
    FUZZ_CHECK(store.EntryCount() == (decoded ? 2u : 1u));
    FUZZ_CHECK(scaled.has_value());
    FUZZ_CHECK(scaled->width() == 19 && scaled->height() == 19);
    FUZZ_CHECK(scaled->format() == QImage::Format_RGB888);
    if (!decoded)
        for (int y = 0; y < 19; ++y)
            for (int x = 0; x < 19; ++x)
                FUZZ_CHECK(scaled->pixel(x, y) == qRgb(255, 255, 255));
    return 0;
}
