#pragma once
// A first pass over the bytes of a PNG file, before any decoder sees them: the chunk list is
// walked and checked (lengths, types, checksums), and only the chunks that drawing needs are
// kept. Text, colour-profile and other ancillary chunks are skipped unread, so however much
// they would expand to, it costs nothing but the time to step over them. The compressed image
// data can be measured against what the header's pixels need before a decoder inflates them.

#include <QByteArray>
#include <QByteArrayView>
#include <cstdint>

enum class TPngVerdict {
    Usable,       // Decodable holds the signature, IHDR, PLTE, tRNS, IDAT and IEND chunks
    NotPng,       // no PNG signature (an empty file too)
    Damaged,      // a chunk cut short, a malformed chunk or header (bit depth, colour type,
                  // methods), IDAT or IEND missing
    CrcError,     // a kept chunk whose checksum does not match its bytes
    Unsupported,  // a critical chunk this program does not know
};

struct TPngScan {
    TPngVerdict Verdict = TPngVerdict::Damaged;
    // Size from the header (0 until the header has been read).
    std::uint32_t Width = 0;
    std::uint32_t Height = 0;
    std::uint8_t BitDepth = 0;
    std::uint8_t ColourType = 0;
    bool Interlaced = false;
    QByteArray Decodable; // only for Usable
};

// Checks `file` and gathers the chunks worth decoding. Linear in the file's size; reads nothing
// after IEND. Skipped ancillary chunks are not checksummed: a decoder would only drop them.
TPngScan ScanPng(QByteArrayView file);

// The CRC-32 that PNG chunks carry, over `bytes`.
std::uint32_t PngCrc32(QByteArrayView bytes);

// How many bytes the image data of a Usable scan inflate to when they are just what the header
// declares: for each pass of the image (one, or seven when interlaced) that has pixels, its rows
// times (1 filter byte + the bytes of one row). At most UINT64_MAX.
std::uint64_t PngImageDataSize(const TPngScan &scan);

// Inflates the compressed image data of a Usable scan (its IDAT chunks in order, one zlib
// stream) into a small buffer that is thrown away, and stops as soon as `limit` + 1 bytes have
// come out, or the stream ends or breaks. Gives how many bytes came out: more than `limit`
// means the data hold more than `limit` bytes. Throws std::bad_alloc when zlib finds no memory
// for its state.
std::uint64_t InflatedPngData(const TPngScan &scan, std::uint64_t limit);
