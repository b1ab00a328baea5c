#pragma once
// Texts of the catalogue are bytes in Windows-1251. These are the comparisons and case rules
// that the catalogue, the profile files, the icon store and the link templates share.

#include <cstddef>
#include <string>
#include <string_view>

// Removes every byte of code 32 or below from both ends.
std::string TrimBlanks(std::string_view text);

// The catalogue's letter fold: a-z to A-Z; every other byte as it is.
unsigned char FoldLatin(unsigned char c);

// The catalogue's name comparison: equal length, and equal byte for byte once the Latin
// letters a-z are folded to A-Z. No other byte is folded (Cyrillic must be identical).
bool SameName(std::string_view a, std::string_view b);

// Upper-cases one byte: the Latin letters and every Cyrillic letter of Windows-1251
// (А-Я/а-я, Ё/ё, Ђ/ђ, Ѓ/ѓ, Є/є, Ѕ/ѕ, І/і, Ї/ї, Ј/ј, Љ/љ, Њ/њ, Ћ/ћ, Ќ/ќ, Ў/ў, Џ/џ, Ґ/ґ).
// Every other byte is returned as it is.
unsigned char UpperByte(unsigned char c);
std::string UpperText(std::string_view text);

// Case-blind comparison over Latin and Cyrillic letters; other bytes compare as themselves.
// Used for icon names, stale catalogue sections, template keys and combo-box selection.
bool SameText(std::string_view a, std::string_view b);
