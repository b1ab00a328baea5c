/*
 * Checks a PNG held in memory before a decoder sees it. ScanPng walks the chunks, reads the header
 * and gathers the chunks worth decoding into Decodable. From that scan PngImageDataSize works out
 * how many bytes the pixels need once inflated, and InflatedPngData counts how many the compressed
 * data really give, so a caller can compare the two. Both expect a scan whose verdict is Usable:
 * they repeat none of the header or bounds checks.
 */
#include "render/png_chunks.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <new>

namespace {

// The array also holds the literal's closing NUL, so comparisons use kSignatureSize and not
// sizeof.
constexpr char kSignature[] = "\x89PNG\r\n\x1A\n";
constexpr qsizetype kSignatureSize = 8;
constexpr std::uint32_t kMaxChunkLength = 0x7FFFFFFFu; // the format's own limit

constexpr std::array<std::uint32_t, 256> MakeCrcTable()
{
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        // Each entry is the effect of shifting one byte value through the CRC, low bit first. For
        // n = 128 seven plain shifts leave 1, and the eighth gives 0xEDB88320.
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
    // Read as unsigned, since a plain char of 0x80 or more could be negative and its sign bits
    // would spoil the sum.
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

// Samples per pixel for a colour type whose bit depth is allowed, or 0.
int Channels(std::uint8_t colourType, std::uint8_t depth)
{
    const bool eightOrSixteen = depth == 8 || depth == 16;
    switch (colourType) {
    case 0: // grey
        return depth == 1 || depth == 2 || depth == 4 || eightOrSixteen ? 1 : 0;
    case 2: // red, green, blue
        return eightOrSixteen ? 3 : 0;
    case 3: // palette
        return depth == 1 || depth == 2 || depth == 4 || depth == 8 ? 1 : 0;
    case 4: // grey, alpha
        return eightOrSixteen ? 2 : 0;
    case 6: // red, green, blue, alpha
        return eightOrSixteen ? 4 : 0;
    default:
        return 0;
    }
}

// Where each of the seven interlace passes starts and how far it steps, across and down.
struct TPass {
    std::uint32_t X, Y, StepX, StepY;
};
constexpr TPass kAdam7[] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                            {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};

std::uint32_t PassSpan(std::uint32_t size, std::uint32_t start, std::uint32_t step)
{
    // Rounds up, so a partly filled step still counts. With start 4 and step 8, a width of 5 gives
    // (1 + 7) / 8 = 1 and a width of 4 gives 0; the test also keeps the unsigned subtraction from
    // wrapping.
    return size > start ? (size - start + step - 1) / step : 0;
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
    // A bare return further down leaves the verdict as TPngScan initialises it; only the exits
    // that set one report something more specific.
    TPngScan scan;
    if (file.size() < kSignatureSize || std::memcmp(file.data(), kSignature, kSignatureSize) != 0) {
        scan.Verdict = TPngVerdict::NotPng;
        return scan;
    }
    QByteArray kept(file.first(kSignatureSize).toByteArray());
    bool seenHeader = false;
    bool seenData = false;
    for (qsizetype at = kSignatureSize;;) {
        // Length, type and checksum take four bytes each, so even an empty chunk needs 12. This
        // also makes the reads of length and type below stay inside the file.
        if (file.size() - at < 12)
            return scan; // cut short, or no IEND
        const std::uint32_t length = BigEndian(file.data() + at);
        const char *type = file.data() + at + 4;
        // The declared length is compared with what remains instead of being added to the
        // position, so a huge value cannot overflow.
        if (length > kMaxChunkLength || length > std::uint64_t(file.size() - at - 12))
            return scan;
        if (!IsLetter(type[0]) || !IsLetter(type[1]) || !IsLetter(type[2]) || !IsLetter(type[3]))
            return scan;
        const qsizetype chunkSize = 12 + qsizetype(length);
        // Insisting on 13 data bytes is what allows the header fields to be read up to type[16]
        // without another bounds check.
        if (!seenHeader && !(Is(type, "IHDR") && length == 13))
            return scan; // the header must come first
        if (IsKept(type)) {
            const QByteArrayView typeAndData = file.sliced(at + 4, 4 + qsizetype(length));
            // The checksum covers type and data but not the length field, and is stored right
            // after the data. Skipped chunks never get this check, so a wrong checksum there does
            // not reject the file.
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
                scan.BitDepth = static_cast<std::uint8_t>(type[12]);
                scan.ColourType = static_cast<std::uint8_t>(type[13]);
                const char compression = type[14];
                const char filter = type[15];
                const char interlace = type[16];
                scan.Interlaced = interlace == 1;
                if (scan.Width == 0 || scan.Height == 0 || scan.Width > kMaxChunkLength || scan.Height > kMaxChunkLength)
                    return scan;
                if (Channels(scan.ColourType, scan.BitDepth) == 0 || compression != 0 || filter != 0 ||
                    (interlace != 0 && interlace != 1))
                    return scan;
            }
            seenData |= Is(type, "IDAT");
            // The chunk is copied whole, with its length and checksum, so the gathered bytes still
            // form a PNG stream.
            kept.append(file.sliced(at, chunkSize));
            if (Is(type, "IEND")) {
                if (!seenData)
                    return scan;
                // Decodable is filled only here, and whatever follows IEND in the file is left out
                // of it.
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

std::uint64_t PngImageDataSize(const TPngScan &scan)
{
    constexpr std::uint64_t kMost = std::numeric_limits<std::uint64_t>::max();
    const std::uint64_t bitsPerPixel = std::uint64_t(Channels(scan.ColourType, scan.BitDepth)) * scan.BitDepth;
    std::uint64_t total = 0;
    const auto add = [&](std::uint32_t width, std::uint32_t rows) {
        if (width == 0 || rows == 0)
            return; // a pass without pixels has no rows at all, not even filter bytes
        // Each row is one filter byte plus its pixels rounded up to whole bytes: 10 pixels of 1
        // bit take 1 + 17 / 8 = 3 bytes.
        const std::uint64_t row = 1 + (width * bitsPerPixel + 7) / 8; // width < 2^31: no overflow
        // Tested by division because row * rows could itself overflow; a total too large for 64
        // bits stays at the maximum.
        if (row > (kMost - total) / rows)
            total = kMost;
        else
            total += row * rows;
    };
    if (!scan.Interlaced) {
        add(scan.Width, scan.Height);
        return total;
    }
    for (const TPass &pass : kAdam7)
        add(PassSpan(scan.Width, pass.X, pass.StepX), PassSpan(scan.Height, pass.Y, pass.StepY));
    return total;
}

std::uint64_t InflatedPngData(const TPngScan &scan, std::uint64_t limit)
{
    // One byte past the limit is enough to tell "exactly the limit" from "more". The largest limit
    // is kept as it is, since adding 1 would wrap to 0 and nothing would be inflated.
    const std::uint64_t stopAt = limit == std::numeric_limits<std::uint64_t>::max() ? limit : limit + 1;
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        throw std::bad_alloc(); // the one failure left once the library and its version match
    // Overwritten on each round: only the number of bytes matters, so memory use does not grow
    // with the output.
    std::array<Bytef, 16384> scratch;
    std::uint64_t out = 0;
    int status = Z_OK;
    const QByteArrayView file(scan.Decodable);
    // The chunks were checked when they were gathered: every one is whole.
    for (qsizetype at = 8; at < file.size() && status == Z_OK && out < stopAt;) {
        const std::uint32_t length = BigEndian(file.data() + at);
        const char *type = file.data() + at + 4;
        if (Is(type, "IDAT")) {
            // The stream carries over from one IDAT to the next, as their data form a single zlib
            // stream. The cast only suits zlib's non-const pointer; inflate does not write to its
            // input.
            stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(type + 4));
            stream.avail_in = length;
            while (status == Z_OK && out < stopAt && stream.avail_in > 0) {
                // Capping the room keeps the count from passing stopAt: with a limit of 4128, the
                // first round offers 4129 bytes and not 16384.
                const auto room = static_cast<uInt>(std::min<std::uint64_t>(scratch.size(), stopAt - out));
                stream.next_out = scratch.data();
                stream.avail_out = room;
                status = inflate(&stream, Z_NO_FLUSH);
                out += room - stream.avail_out;
                // Not fatal in zlib: the status is reset so that the outer loop goes on with the
                // next chunk.
                if (status == Z_BUF_ERROR) { // no progress possible with this chunk
                    status = Z_OK;
                    break;
                }
            }
        }
        at += 12 + qsizetype(length);
    }
    inflateEnd(&stream);
    // Raised only after inflateEnd, so the stream's memory is freed first. Corrupt data does not
    // raise; it ends the loops, and the count reached so far is returned.
    if (status == Z_MEM_ERROR)
        throw std::bad_alloc();
    return out;
}
