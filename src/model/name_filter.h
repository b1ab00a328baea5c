#pragma once
// The crop list's find-as-you-type filter: which crops a typed text shows. A crop is shown
// when the text occurs anywhere in its name (the quality word is part of the name), comparing
// the Latin and the Cyrillic letters of Windows-1251 without regard to case and Ё/ё as Е/е.
// Wider than the catalogue's own name comparison (SameName), which lookups keep using.

#include <string>
#include <string_view>

// The byte that `c` compares as: a letter's capital, Ё and ё as Е, every other byte itself.
unsigned char MatchFoldByte(unsigned char c);

class TNameFilter {
public:
    TNameFilter() = default;
    explicit TNameFilter(std::string_view text);

    // True when no text is set: every name matches.
    bool IsEmpty() const { return FFolded.empty(); }
    bool Matches(std::string_view name) const;

private:
    std::string FFolded; // the text, folded byte by byte
};
