/*
 * Parses text in one forward pass: spaces, sign, prefix, then digits in either a hexadecimal or a
 * decimal branch. Each branch checks its limit after every digit, so the 64-bit accumulator cannot
 * overflow however long the text is.
 */
#include "model/integer_text.h"

namespace {

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

std::int32_t IntegerFromText(std::string_view text, std::int32_t fallback)
{
    size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }

    size_t prefix = 0;
    if (i < text.size() && (text[i] == '$' || text[i] == 'x' || text[i] == 'X'))
        prefix = 1;
    else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X'))
        prefix = 2;

    if (prefix) {
        i += prefix;
        // A prefix without digits, such as "$" or "-0x", is not a number.
        if (i == text.size())
            return fallback;
        std::uint64_t value = 0;
        for (; i < text.size(); ++i) {
            const int d = HexDigit(text[i]);
            if (d < 0)
                return fallback;
            value = value * 16 + static_cast<unsigned>(d);
            if (value > 0xFFFFFFFFull)
                return fallback;
        }
        // The 32 bits are taken as signed, then negated in two's complement for "-".
        std::uint32_t bits = static_cast<std::uint32_t>(value);
        // "$FFFFFFFF" reads as -1, and "-$FFFFFFFF" therefore as 1.
        if (negative)
            bits = 0u - bits;
        return static_cast<std::int32_t>(bits);
    }

    if (i == text.size())
        return fallback;
    std::uint64_t value = 0;
    // The negative side reaches one further: "-2147483648" is read, while "2147483648" yields the
    // fallback.
    const std::uint64_t limit = negative ? 2147483648ull : 2147483647ull;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            return fallback;
        value = value * 10 + static_cast<unsigned>(c - '0');
        if (value > limit)
            return fallback;
    }
    // Negated in 64 bits, because 2147483648 does not fit a 32-bit signed integer before the sign
    // is applied.
    return negative ? static_cast<std::int32_t>(-static_cast<std::int64_t>(value))
                    : static_cast<std::int32_t>(value);
}
