#include "model/link_template.h"

#include "model/byte_text.h"

#include <QFileInfo>

namespace {

// One pass: every case-blind occurrence of placeholder in text, left to right, becomes value.
// Upper-casing maps byte to byte, so positions in the upper-cased copy are positions in text.
std::string ReplaceEvery(const std::string &text, std::string_view placeholder, std::string_view value)
{
    const std::string upperText = UpperText(text);
    const std::string upperKey = UpperText(placeholder);
    std::string result;
    size_t from = 0;
    for (size_t at; (at = upperText.find(upperKey, from)) != std::string::npos;
         from = at + upperKey.size()) {
        result.append(text, from, at - from);
        result.append(value);
    }
    result.append(text, from, std::string::npos);
    return result;
}

} // namespace

std::string FindLinkTemplate(const std::vector<std::string> &links, std::string_view controlName)
{
    for (const std::string &line : links) {
        const size_t eq = line.find('=');
        if (eq == std::string::npos)
            continue;
        if (SameText(std::string_view(line).substr(0, eq), controlName))
            return line.substr(eq + 1);
    }
    return {};
}

std::string FillLinkTemplate(std::string tmpl, std::string_view iconName, std::string_view itemName,
                             std::string_view count)
{
    tmpl = ReplaceEvery(tmpl, "%IconName%", iconName);
    tmpl = ReplaceEvery(tmpl, "%ItemName%", itemName);
    return ReplaceEvery(tmpl, "%ItemCount%", count);
}

QString LinkFileName(const QString &executableFilePath, TExecutableNaming naming)
{
    const QString name = QFileInfo(executableFilePath).fileName();
    if (naming == TExecutableNaming::WithExtension)
        return name.left(qMax(0, name.size() - 4)) + QStringLiteral(".cfg");
    return name + QStringLiteral(".cfg");
}
