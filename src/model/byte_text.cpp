/*
 * Two case folds over single-byte text, with the trimming and comparisons that go with them.
 * FoldLatin changes a-z alone and serves SameName; a 256-entry table built at compile time serves
 * UpperByte, UpperText and SameText. Names that differ only in Cyrillic case therefore match under
 * SameText but not under SameName.
 */
#include "model/byte_text.h"

#include <array>
#include <cstdint>

namespace {

constexpr std::array<unsigned char, 256> MakeUpperTable()
{
    std::array<unsigned char, 256> t{};
    // Identity first, so a byte that no later step overwrites folds to itself.
    for (int i = 0; i < 256; ++i)
        t[i] = static_cast<unsigned char>(i);
    for (int c = 'a'; c <= 'z'; ++c)
        t[c] = static_cast<unsigned char>(c - 'a' + 'A');
    // These letters sit 0x20 above their capitals: 0xFF becomes 0xDF.
    for (int c = 0xE0; c <= 0xFF; ++c) // а-я
        t[c] = static_cast<unsigned char>(c - 0x20);
    // Small -> capital for the Cyrillic letters outside the А-Я block.
    constexpr unsigned char pairs[][2] = {
        {0x90, 0x80}, {0x83, 0x81}, {0x9A, 0x8A}, {0x9C, 0x8C}, {0x9D, 0x8D},
        {0x9E, 0x8E}, {0x9F, 0x8F}, {0xA2, 0xA1}, {0xBC, 0xA3}, {0xB4, 0xA5},
        {0xB8, 0xA8}, {0xBA, 0xAA}, {0xBF, 0xAF}, {0xB3, 0xB2}, {0xBE, 0xBD},
    };
    for (const auto &p : pairs)
        t[p[0]] = p[1];
    return t;
}

constexpr auto kUpper = MakeUpperTable();

// Without the cast, a signed char of 0x80 or above is negative and would be trimmed as blank.
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= 32; }

} // namespace

unsigned char FoldLatin(unsigned char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 'a' + 'A') : c;
}

std::string TrimBlanks(std::string_view text)
{
    size_t b = 0, e = text.size();
    while (b < e && IsBlank(text[b]))
        ++b;
    // The bound e > b makes an all-blank text end as empty.
    while (e > b && IsBlank(text[e - 1]))
        --e;
    return std::string(text.substr(b, e - b));
}

bool SameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (FoldLatin(static_cast<unsigned char>(a[i])) != FoldLatin(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

unsigned char UpperByte(unsigned char c) { return kUpper[c]; }

std::string UpperText(std::string_view text)
{
    std::string out(text);
    for (char &c : out)
        c = static_cast<char>(kUpper[static_cast<unsigned char>(c)]);
    return out;
}

bool SameText(std::string_view a, std::string_view b)
{
    // Folding maps one byte to one byte, so unequal lengths cannot match.
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (kUpper[static_cast<unsigned char>(a[i])] != kUpper[static_cast<unsigned char>(b[i])])
            return false;
    return true;
}
