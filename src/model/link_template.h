#pragma once
// Link templates: per-control texts (Windows-1251 bytes) that a click copies to the clipboard
// once the item's icon name, name and a count are filled in.

#include <QString>
#include <string>
#include <string_view>
#include <vector>

// The template of a control: the text after the first "=" of the first line whose name (its
// text before that "=") equals controlName, letter case of Latin and Cyrillic ignored. Lines
// without "=" have no name and are passed over. No matching line gives the empty text.
std::string FindLinkTemplate(const std::vector<std::string> &links, std::string_view controlName);

// Replaces "%IconName%", then "%ItemName%", then "%ItemCount%", in that order, by the values.
// Each placeholder is found whatever its letter case (Latin and Cyrillic folded for the search
// only) and every occurrence is replaced, left to right. A value is inserted as it is and is
// never searched by its own pass, but the later passes do search it.
std::string FillLinkTemplate(std::string tmpl, std::string_view iconName, std::string_view itemName,
                             std::string_view count);

// How executables are named on a platform, which decides the link file's name.
enum class TExecutableNaming {
    WithExtension, // "prog.exe": the last four characters give way to ".cfg"
    NoExtension,   // "prog": ".cfg" is appended
};

#ifdef Q_OS_WIN
inline constexpr TExecutableNaming NativeExecutableNaming = TExecutableNaming::WithExtension;
#else
inline constexpr TExecutableNaming NativeExecutableNaming = TExecutableNaming::NoExtension;
#endif

// The link file's name (no folder) for the executable at executableFilePath.
QString LinkFileName(const QString &executableFilePath,
                     TExecutableNaming naming = NativeExecutableNaming);
