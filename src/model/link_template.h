#pragma once
// Link templates: per-control texts (Windows-1251 bytes) that a click copies to the clipboard
// once the item's icon name, name and a count are filled in.

#include <QString>
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// The template of a control: the text after the first "=" of the first line whose name (its
// text before that "=") equals controlName, letter case of Latin and Cyrillic ignored. Lines
// without "=" have no name and are passed over. No matching line gives the empty text.
std::string FindLinkTemplate(const std::vector<std::string> &links, std::string_view controlName);
// The same, but nothing when no line has that name (a line with an empty value gives "").
std::optional<std::string> LookUpLinkTemplate(const std::vector<std::string> &links, std::string_view controlName);

// The most bytes a filled template may have. Templates and values are at most 2047 bytes each,
// but values can hold placeholders for the later passes, so three passes can multiply a few
// kilobytes into gigabytes. Real link texts are a line or two; 1 MiB is far beyond any of them
// and still a size every clipboard takes at once.
inline constexpr std::size_t kMaxLinkTextBytes = 1024 * 1024;

// Raised when a filled template would exceed kMaxLinkTextBytes. what() names the control when
// one is given.
class ELinkTooLong : public std::length_error {
public:
    explicit ELinkTooLong(std::string_view controlName = {});
};

// Replaces "%IconName%", then "%ItemName%", then "%ItemCount%", in that order, by the values.
// Each placeholder is found whatever its letter case (Latin and Cyrillic folded for the search
// only) and every occurrence is replaced, left to right. A value is inserted as it is and is
// never searched by its own pass, but the later passes do search it. Throws ELinkTooLong as
// soon as a pass would make the text longer than kMaxLinkTextBytes; each pass takes time
// linear in the text it reads and the text it makes, so the whole costs at most a few MiB of
// copying.
std::string FillLinkTemplate(std::string tmpl, std::string_view iconName, std::string_view itemName,
                             std::string_view count);

// One placeholder ("%Name%") and the text that replaces it.
struct TPlaceholder {
    std::string_view Name;
    std::string_view Value;
};
// One pass per placeholder, in the order given, each as FillLinkTemplate's passes; the same
// bound and the same ELinkTooLong.
std::string FillPlaceholders(std::string tmpl, std::initializer_list<TPlaceholder> placeholders);

// How executables are named on a platform, which decides the link file's name.
enum class TExecutableNaming {
    WithExtension, // "prog.exe": the last four characters give way to ".cfg"
    NoExtension,   // "prog": ".cfg" is appended
};

#ifdef _WIN32
inline constexpr TExecutableNaming NativeExecutableNaming = TExecutableNaming::WithExtension;
#else
inline constexpr TExecutableNaming NativeExecutableNaming = TExecutableNaming::NoExtension;
#endif

// The link file's name (no folder) for the executable at executableFilePath.
QString LinkFileName(const QString &executableFilePath,
                     TExecutableNaming naming = NativeExecutableNaming);
