#pragma once
// Text rules that turn catalogue figures into the parts of a list row. Pure: no state, no
// drawing, no Qt. Separators are fixed marks whatever the regional settings.

#include <cstdint>
#include <optional>
#include <string>

// Decimal text with "," between groups of three digits, counted from the right: 1234567 gives
// "1,234,567". A negative value is grouped by its digits with the "-" in front ("-1,234"); the
// sign never counts toward the three-character threshold.
std::string FormatThousands(std::int32_t value);

// Decimal text followed by ".", padded on the right with spaces to `width`; a longer text is
// left whole. (5, 3) gives "5. ", (100, 3) gives "100.".
std::string FormatLevel(std::int32_t value, int width);

// Cuts a leading quality word ("Alternative", "Mature", "Ripe", Latin letters matched without
// regard to case) off `name`. The word is the part before the first space, trimmed of bytes of
// code 32 and below. On a match the name loses everything up to and including that first space
// and the word is returned as written in the name; otherwise the name is left as it is and the
// result is empty.
std::string SplitQuality(std::string &name);

// The colour of a price in a list row, 0xRRGGBB: prices above 9999 are coloured by their
// number of decimal digits modulo 4, from a bright set on the focused row and a dark set
// elsewhere. nullopt means: keep the current text colour.
std::optional<std::uint32_t> CostColor(std::int32_t price, bool focused);
