/*
 * Builds the text and colour pieces of a list row from plain numbers and names. The functions
 * share no state; SplitQuality alone changes its argument, so a caller who still needs the full
 * name must copy it first.
 */
#include "render/label_format.h"

#include "model/byte_text.h"

#include <array>
#include <string_view>

std::string FormatThousands(std::int32_t value)
{
    // Magnitude in 64 bits so that -2147483648 has a positive counterpart.
    const std::int64_t wide = value;
    const std::string digits = std::to_string(wide < 0 ? -wide : wide);
    std::string text;
    if (wide < 0)
        text += '-';
    // The first group takes the leftover digits, or a full three: 1234567 gives 1, then ,234 and
    // ,567, while 123456 starts with 123 rather than with a comma.
    const size_t lead = digits.size() % 3 == 0 ? 3 : digits.size() % 3;
    text.append(digits, 0, lead);
    for (size_t i = lead; i < digits.size(); i += 3) {
        text += ',';
        text.append(digits, i, 3);
    }
    return text;
}

std::string FormatLevel(std::int32_t value, int width)
{
    std::string text = std::to_string(value) + '.';
    if (width > 0 && text.size() < static_cast<size_t>(width))
        text.resize(static_cast<size_t>(width), ' ');
    return text;
}

std::string SplitQuality(std::string &name)
{
    static constexpr std::array<std::string_view, 3> kQualities = {"Alternative", "Mature", "Ripe"};
    const size_t space = name.find(' ');
    if (space == std::string::npos)
        return {};
    std::string word = TrimBlanks(std::string_view(name).substr(0, space + 1));
    for (const std::string_view quality : kQualities) {
        if (SameName(word, quality)) {
            // Only one space goes, so further spaces stay at the front of the name.
            name.erase(0, space + 1);
            return word;
        }
    }
    return {};
}

std::optional<std::uint32_t> CostColor(std::int32_t price, bool focused)
{
    if (price <= 9999)
        return std::nullopt;
    // Indexed by the digit count modulo 4: lime/green, aqua/blue, fuchsia/maroon, yellow/olive.
    static constexpr std::array<std::uint32_t, 4> kBright = {0x00FF00, 0x00FFFF, 0xFF00FF, 0xFFFF00};
    static constexpr std::array<std::uint32_t, 4> kDark = {0x008000, 0x0000FF, 0x800000, 0x808000};
    // Above 9999 there are five to ten digits: 12345 has five, so index 1; 10000000 has eight, so
    // index 0.
    const size_t digits = std::to_string(price).size();
    return focused ? kBright[digits % 4] : kDark[digits % 4];
}
