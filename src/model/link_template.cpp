#include "model/link_template.h"

#include "model/byte_text.h"

#include <QFileInfo>

#include <cstdint>
#include <string>
#include <utility>

namespace {

// One pass: every case-blind occurrence of placeholder in text, left to right, becomes value.
// Upper-casing maps byte to byte, so positions in the upper-cased copy are positions in text.
// The occurrences are counted first, so that a result beyond kMaxLinkTextBytes is refused
// before it is built; the work is linear in the sizes of text and result.
std::string ReplaceEvery(const std::string &text, std::string_view placeholder, std::string_view value)
{
    const std::string upperText = UpperText(text);
    const std::string upperKey = UpperText(placeholder);
    std::vector<std::size_t> found;
    for (size_t at = 0; (at = upperText.find(upperKey, at)) != std::string::npos; at += upperKey.size())
        found.push_back(at);
    if (found.empty())
        return text;
    // Counted in 64 bits: found.size() * value.size() can exceed what a 32-bit size_t holds.
    const std::uint64_t size =
        std::uint64_t(text.size()) - std::uint64_t(found.size()) * placeholder.size() +
        std::uint64_t(found.size()) * value.size();
    if (size > kMaxLinkTextBytes)
        throw ELinkTooLong();
    std::string result;
    result.reserve(static_cast<std::size_t>(size));
    size_t from = 0;
    for (const std::size_t at : found) {
        result.append(text, from, at - from);
        result.append(value);
        from = at + placeholder.size();
    }
    result.append(text, from, std::string::npos);
    return result;
}

} // namespace

ELinkTooLong::ELinkTooLong(std::string_view controlName)
    : std::length_error("The link text" + (controlName.empty() ? std::string() : " for " + std::string(controlName)) +
                        " would be longer than " + std::to_string(kMaxLinkTextBytes) +
                        " bytes once filled in; nothing was copied to the clipboard.")
{
}

std::optional<std::string> LookUpLinkTemplate(const std::vector<std::string> &links, std::string_view controlName)
{
    for (const std::string &line : links) {
        const size_t eq = line.find('=');
        if (eq == std::string::npos)
            continue;
        if (SameText(std::string_view(line).substr(0, eq), controlName))
            return line.substr(eq + 1);
    }
    return std::nullopt;
}

std::string FindLinkTemplate(const std::vector<std::string> &links, std::string_view controlName)
{
    return LookUpLinkTemplate(links, controlName).value_or(std::string());
}

std::string FillPlaceholders(std::string tmpl, std::initializer_list<TPlaceholder> placeholders)
{
    for (const TPlaceholder &p : placeholders)
        tmpl = ReplaceEvery(tmpl, p.Name, p.Value);
    if (tmpl.size() > kMaxLinkTextBytes)
        throw ELinkTooLong(); // a template without placeholders, longer than any file gives
    return tmpl;
}

std::string FillLinkTemplate(std::string tmpl, std::string_view iconName, std::string_view itemName,
                             std::string_view count)
{
    return FillPlaceholders(std::move(tmpl),
                            {{"%IconName%", iconName}, {"%ItemName%", itemName}, {"%ItemCount%", count}});
}

QString LinkFileName(const QString &executableFilePath, TExecutableNaming naming)
{
    const QString name = QFileInfo(executableFilePath).fileName();
    if (naming == TExecutableNaming::WithExtension)
        return name.left(qMax(0, name.size() - 4)) + QStringLiteral(".cfg");
    return name + QStringLiteral(".cfg");
}
