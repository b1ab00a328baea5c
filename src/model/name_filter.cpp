#include "model/name_filter.h"

#include <array>
#include <cstddef>

namespace {

constexpr std::array<unsigned char, 256> MakeMatchFoldTable()
{
    std::array<unsigned char, 256> t{};
    for (int i = 0; i < 256; ++i)
        t[i] = static_cast<unsigned char>(i);
    for (int c = 'a'; c <= 'z'; ++c)
        t[c] = static_cast<unsigned char>(c - 'a' + 'A');
    for (int c = 0xE0; c <= 0xFF; ++c) // а-я -> А-Я
        t[c] = static_cast<unsigned char>(c - 0x20);
    // Small -> capital for the Cyrillic letters outside the А-Я block (ђ ѓ љ њ ќ ћ џ ў ј ґ є ї і ѕ).
    constexpr unsigned char pairs[][2] = {
        {0x90, 0x80}, {0x83, 0x81}, {0x9A, 0x8A}, {0x9C, 0x8C}, {0x9D, 0x8D},
        {0x9E, 0x8E}, {0x9F, 0x8F}, {0xA2, 0xA1}, {0xBC, 0xA3}, {0xB4, 0xA5},
        {0xBA, 0xAA}, {0xBF, 0xAF}, {0xB3, 0xB2}, {0xBE, 0xBD},
    };
    for (const auto &p : pairs)
        t[p[0]] = p[1];
    t[0xA8] = 0xC5; // Ё -> Е
    t[0xB8] = 0xC5; // ё -> Е
    return t;
}

constexpr auto kMatchFold = MakeMatchFoldTable();

} // namespace

unsigned char MatchFoldByte(unsigned char c)
{
    return kMatchFold[c];
}

TNameFilter::TNameFilter(std::string_view text) : FFolded(text)
{
    for (char &c : FFolded)
        c = static_cast<char>(kMatchFold[static_cast<unsigned char>(c)]);
}

// A plain scan: names are short, and this runs once per crop for each keystroke.
bool TNameFilter::Matches(std::string_view name) const
{
    const std::size_t n = FFolded.size();
    if (n == 0)
        return true;
    if (name.size() < n)
        return false;
    const auto first = static_cast<unsigned char>(FFolded[0]);
    for (std::size_t at = 0; at + n <= name.size(); ++at) {
        if (kMatchFold[static_cast<unsigned char>(name[at])] != first)
            continue;
        std::size_t i = 1;
        while (i < n && kMatchFold[static_cast<unsigned char>(name[at + i])] == static_cast<unsigned char>(FFolded[i]))
            ++i;
        if (i == n)
            return true;
    }
    return false;
}
