#include "render/png_chunks.h"

#include <array>
#include <cstring>

namespace {

constexpr char kSignature[] = "\x89PNG\r\n\x1A\n";
constexpr qsizetype kSignatureSize = 8;
constexpr std::uint32_t kMaxChunkLength = 0x7FFFFFFFu; // the format's own limit

constexpr std::array<std::uint32_t, 256> MakeCrcTable()
{
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

constexpr std::array<std::uint32_t, 256> kCrcTable = MakeCrcTable();

std::uint32_t BigEndian(const char *p)
{
    const auto *u = reinterpret_cast<const unsigned char *>(p);
    return std::uint32_t(u[0]) << 24 | std::uint32_t(u[1]) << 16 | std::uint32_t(u[2]) << 8 | u[3];
}

bool IsLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool Is(const char *type, const char *name)
{
    return std::memcmp(type, name, 4) == 0;
}

// Chunks the decoder gets: the critical ones, and tRNS, which decides the decoded pixel format.
bool IsKept(const char *type)
{
    return Is(type, "IHDR") || Is(type, "PLTE") || Is(type, "IDAT") || Is(type, "IEND") || Is(type, "tRNS");
}

bool IsCritical(const char *type)
{
    return (type[0] & 0x20) == 0; // an upper-case first letter
}

} // namespace

std::uint32_t PngCrc32(QByteArrayView bytes)
{
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char c : bytes)
        crc = kCrcTable[(crc ^ static_cast<unsigned char>(c)) & 0xFFu] ^ (crc >> 8);
    return ~crc;
}

TPngScan ScanPng(QByteArrayView file)
{
    TPngScan scan;
    if (file.size() < kSignatureSize || std::memcmp(file.data(), kSignature, kSignatureSize) != 0) {
        scan.Verdict = TPngVerdict::NotPng;
        return scan;
    }
    QByteArray kept(file.first(kSignatureSize).toByteArray());
    bool seenHeader = false;
    bool seenData = false;
    for (qsizetype at = kSignatureSize;;) {
        if (file.size() - at < 12)
            return scan; // cut short, or no IEND
        const std::uint32_t length = BigEndian(file.data() + at);
        const char *type = file.data() + at + 4;
        if (length > kMaxChunkLength || length > std::uint64_t(file.size() - at - 12))
            return scan;
        if (!IsLetter(type[0]) || !IsLetter(type[1]) || !IsLetter(type[2]) || !IsLetter(type[3]))
            return scan;
        const qsizetype chunkSize = 12 + qsizetype(length);
        if (!seenHeader && !(Is(type, "IHDR") && length == 13))
            return scan; // the header must come first
        if (IsKept(type)) {
            const QByteArrayView typeAndData = file.sliced(at + 4, 4 + qsizetype(length));
            if (PngCrc32(typeAndData) != BigEndian(file.data() + at + 8 + length)) {
                scan.Verdict = TPngVerdict::CrcError;
                return scan;
            }
            if (Is(type, "IHDR")) {
                if (seenHeader)
                    return scan;
                seenHeader = true;
                scan.Width = BigEndian(type + 4);
                scan.Height = BigEndian(type + 8);
                if (scan.Width == 0 || scan.Height == 0 || scan.Width > kMaxChunkLength || scan.Height > kMaxChunkLength)
                    return scan;
            }
            seenData |= Is(type, "IDAT");
            kept.append(file.sliced(at, chunkSize));
            if (Is(type, "IEND")) {
                if (!seenData)
                    return scan;
                scan.Verdict = TPngVerdict::Usable;
                scan.Decodable = std::move(kept);
                return scan;
            }
        } else if (IsCritical(type)) {
            scan.Verdict = TPngVerdict::Unsupported;
            return scan;
        }
        at += chunkSize;
    }
}
