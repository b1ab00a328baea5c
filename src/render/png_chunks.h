#pragma once
// A first pass over the bytes of a PNG file, before any decoder sees them: the chunk list is
// walked and checked (lengths, types, checksums), and only the chunks that drawing needs are
// kept. Text, colour-profile and other ancillary chunks are skipped unread, so however much
// they would expand to, it costs nothing but the time to step over them.

#include <QByteArray>
#include <QByteArrayView>
#include <cstdint>

enum class TPngVerdict {
    Usable,       // Decodable holds the signature, IHDR, PLTE, tRNS, IDAT and IEND chunks
    NotPng,       // no PNG signature (an empty file too)
    Damaged,      // a chunk cut short, a malformed chunk or header, IDAT or IEND missing
    CrcError,     // a kept chunk whose checksum does not match its bytes
    Unsupported,  // a critical chunk this program does not know
};

struct TPngScan {
    TPngVerdict Verdict = TPngVerdict::Damaged;
    // Size from the header (0 until the header has been read).
    std::uint32_t Width = 0;
    std::uint32_t Height = 0;
    QByteArray Decodable; // only for Usable
};

// Checks `file` and gathers the chunks worth decoding. Linear in the file's size; reads nothing
// after IEND. Skipped ancillary chunks are not checksummed: a decoder would only drop them.
TPngScan ScanPng(QByteArrayView file);

// The CRC-32 that PNG chunks carry, over `bytes`.
std::uint32_t PngCrc32(QByteArrayView bytes);
