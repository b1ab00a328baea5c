// The integer text rule against a second reading of it, written from the rule's wording:
// string_view searches for the shape, std::from_chars for the value.

#include "fuzz_check.h"
#include "model/integer_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace {

std::optional<std::int32_t> SecondReading(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return std::nullopt;
    text.remove_prefix(first);
    const bool negative = text.starts_with('-');
    if (negative || text.starts_with('+'))
        text.remove_prefix(1);

    // "0x" before "x": "0x1" is hexadecimal, not a zero followed by junk.
    constexpr std::array<std::string_view, 5> prefixes = {"0x", "0X", "$", "x", "X"};
    for (const std::string_view prefix : prefixes) {
        if (!text.starts_with(prefix))
            continue;
        std::string_view digits = text.substr(prefix.size());
        if (digits.empty() || digits.find_first_not_of("0123456789abcdefABCDEF") != std::string_view::npos)
            return std::nullopt;
        digits.remove_prefix(std::min(digits.find_first_not_of('0'), digits.size()));
        std::uint32_t bits = 0;
        if (!digits.empty()) {
            const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), bits, 16);
            if (error != std::errc() || end != digits.data() + digits.size())
                return std::nullopt;
        }
        if (negative)
            bits = ~bits + 1u;
        return static_cast<std::int32_t>(bits);
    }

    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    const std::string signedDigits = (negative ? "-" : "") + std::string(text);
    std::int32_t value = 0;
    const auto [end, error] =
        std::from_chars(signedDigits.data(), signedDigits.data() + signedDigits.size(), value, 10);
    if (error != std::errc() || end != signedDigits.data() + signedDigits.size())
        return std::nullopt;
    return value;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char *>(data), size);
    const std::optional<std::int32_t> expected = SecondReading(text);
    // Two fallbacks that no text can both produce tell "the fallback" from a value read.
    const std::int32_t a = IntegerFromText(text, 5);
    const std::int32_t b = IntegerFromText(text, -7);
    if (expected) {
        FUZZ_CHECK(a == *expected);
        FUZZ_CHECK(b == *expected);
    } else {
        FUZZ_CHECK(a == 5);
        FUZZ_CHECK(b == -7);
    }
    return 0;
}
