#pragma once
// The names of the temporary files that a save writes beside a file: ".<name>.sowtally-save-"
// followed by 8 decimal digits, <name> being the file's own name. Hidden on POSIX systems,
// marked as this program's and of no file type, so that nobody takes one for a file of theirs;
// the file layer of each platform removes those that killed saves of a file left, and nothing
// else. Templates, for the narrow names of POSIX systems and the wide names of Windows.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

inline constexpr std::string_view SaveTempMark = ".sowtally-save-";
inline constexpr std::size_t SaveTempDigits = 8;

// The name (no folder) of the temporary file number `number` (taken modulo 10^8) of the file
// called `name`.
template <class TChar>
std::basic_string<TChar> SaveTempNameOf(std::basic_string_view<TChar> name, std::uint32_t number)
{
    std::basic_string<TChar> temp(1, TChar('.'));
    temp += name;
    for (const char c : SaveTempMark)
        temp += TChar(c);
    std::basic_string<TChar> digits(SaveTempDigits, TChar('0'));
    number %= 100000000u;
    for (std::size_t i = SaveTempDigits; i-- > 0; number /= 10)
        digits[i] = TChar('0' + number % 10);
    return temp + digits;
}

// True when `entry` (a name without folder) is named exactly as a temporary file of the file
// called `name`: letter case counts, and the digits are 8, neither more nor fewer.
template <class TChar>
bool IsSaveTempNameOf(std::basic_string_view<TChar> entry, std::basic_string_view<TChar> name)
{
    const std::size_t prefix = 1 + name.size() + SaveTempMark.size();
    if (entry.size() != prefix + SaveTempDigits || entry[0] != TChar('.') || entry.substr(1, name.size()) != name)
        return false;
    const std::basic_string_view<TChar> mark = entry.substr(1 + name.size(), SaveTempMark.size());
    if (!std::equal(mark.begin(), mark.end(), SaveTempMark.begin(),
                    [](TChar a, char b) { return a == TChar(b); }))
        return false;
    return std::all_of(entry.begin() + static_cast<std::ptrdiff_t>(prefix), entry.end(),
                       [](TChar c) { return c >= TChar('0') && c <= TChar('9'); });
}
