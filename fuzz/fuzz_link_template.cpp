// Link templates on arbitrary bytes. The input is split at line feeds: icon name, item name,
// count, control name, then the lines of the link file. Each link line, and the template that
// FindLinkTemplate finds for the control name, is filled and checked.

#include "fuzz_check.h"
#include "model/byte_text.h"
#include "model/link_template.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::array<std::string_view, 3> kPlaceholders = {"%IconName%", "%ItemName%", "%ItemCount%"};

// One pass written as a plain scan: at each position, either the placeholder (any case) or
// one byte of text. Nothing when the result would pass the bound on a filled text.
std::optional<std::string> ReferencePass(std::string_view text, std::string_view placeholder, std::string_view value)
{
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text.size() - i >= placeholder.size() && SameText(text.substr(i, placeholder.size()), placeholder)) {
            out += value;
            i += placeholder.size();
        } else {
            out += text[i++];
        }
        if (out.size() > kMaxLinkTextBytes)
            return std::nullopt;
    }
    return out;
}

std::optional<std::string> ReferenceFill(std::string_view tmpl, const std::array<std::string, 3> &values)
{
    std::optional<std::string> text(std::in_place, tmpl);
    for (std::size_t i = 0; i < kPlaceholders.size() && text; ++i)
        text = ReferencePass(*text, kPlaceholders[i], values[i]);
    return text;
}

// The filled text, or nothing when FillLinkTemplate refuses it as too long.
std::optional<std::string> Fill(const std::string &tmpl, const std::array<std::string, 3> &values)
{
    try {
        return FillLinkTemplate(tmpl, values[0], values[1], values[2]);
    } catch (const ELinkTooLong &) {
        return std::nullopt;
    }
}

bool HoldsPlaceholder(std::string_view text)
{
    const std::string upper = UpperText(text);
    for (const std::string_view placeholder : kPlaceholders)
        if (upper.find(UpperText(placeholder)) != std::string::npos)
            return true;
    return false;
}

// A byte that can be part of a placeholder, in any case.
bool IsPlaceholderByte(char c)
{
    const unsigned char upper = UpperByte(static_cast<unsigned char>(c));
    for (const std::string_view placeholder : kPlaceholders)
        if (UpperText(placeholder).find(static_cast<char>(upper)) != std::string::npos)
            return true;
    return false;
}

// `value` without any byte that could help form a placeholder; never empty, since an empty
// value lets the text on its two sides join into one.
std::string InertValue(std::string_view value)
{
    std::string out;
    for (const char c : value)
        if (!IsPlaceholderByte(c))
            out += c;
    return out.empty() ? "1" : out;
}

void CheckTemplate(const std::string &tmpl, const std::array<std::string, 3> &values)
{
    // Refused exactly when the text would pass the bound after some pass.
    FUZZ_CHECK(Fill(tmpl, values) == ReferenceFill(tmpl, values));

    // Values that hold no placeholder byte cannot form a placeholder with the text around
    // them, so every placeholder is gone. (With other values one can survive: a later pass
    // may join "%Icon" and "Name%" around an empty count.)
    const std::array<std::string, 3> inert = {InertValue(values[0]), InertValue(values[1]), InertValue(values[2])};
    if (const std::optional<std::string> filled = Fill(tmpl, inert))
        FUZZ_CHECK(!HoldsPlaceholder(*filled));

    // Filled with their own names, the placeholders only take their own letter case: the
    // text reads the same case-blind, and filling it again changes nothing. It never grows.
    const std::array<std::string, 3> names = {std::string(kPlaceholders[0]), std::string(kPlaceholders[1]),
                                              std::string(kPlaceholders[2])};
    const std::optional<std::string> once = Fill(tmpl, names);
    FUZZ_CHECK(once.has_value());
    FUZZ_CHECK(UpperText(*once) == UpperText(tmpl));
    FUZZ_CHECK(Fill(*once, names) == once);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char *>(data), size);
    std::vector<std::string> parts;
    for (std::size_t from = 0;;) {
        const std::size_t end = input.find('\n', from);
        parts.emplace_back(input.substr(from, end == std::string_view::npos ? std::string_view::npos : end - from));
        if (end == std::string_view::npos)
            break;
        from = end + 1;
    }
    parts.resize(std::max<std::size_t>(parts.size(), 4));
    const std::array<std::string, 3> values = {parts[0], parts[1], parts[2]};
    const std::string &control = parts[3];
    const std::vector<std::string> links(parts.begin() + 4, parts.end());

    // The template of a control is the value of the first line named like it.
    std::string expected;
    for (const std::string &line : links)
        if (const std::size_t eq = line.find('='); eq != std::string::npos && SameText(line.substr(0, eq), control)) {
            expected = line.substr(eq + 1);
            break;
        }
    const std::string found = FindLinkTemplate(links, control);
    FUZZ_CHECK(found == expected);
    FUZZ_CHECK(FindLinkTemplate(links, UpperText(control)) == found);

    CheckTemplate(found, values);
    for (const std::string &line : links)
        CheckTemplate(line, values);
    return 0;
}
