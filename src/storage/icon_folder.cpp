/*
 * Turns a folder's entries into Windows-1251 icon names in one pass: read unsorted, filtered by
 * suffix and by IconNameFitsCatalogue, sorted while still Unicode, converted last. The filter has
 * to come before the conversion, which would otherwise alter names the code page cannot hold.
 */
#include "storage/icon_folder.h"

#include "model/cp1251.h"
#include "storage/profile_file.h"

#include <QDir>
#include <QStringList>
#include <algorithm>

bool IconNameFitsCatalogue(const QString &name)
{
    const std::string bytes = ToCp1251(name);
    if (FromCp1251(bytes) != name)
        return false; // a character the code page has no byte for
    if (bytes.size() >= TProfileFile::ValueBufferSize)
        return false;
    // The length 3 is given because a view made from the literal alone would end before its NUL.
    if (bytes.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos)
        return false;
    // Without the cast, Cyrillic bytes (128 and up) would be negative where char is signed, and
    // count as blanks.
    const auto blank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
    // An empty name passes, so an entry called just ".png" is listed as "".
    return bytes.empty() || (!blank(bytes.front()) && !blank(bytes.back()));
}

std::vector<std::string> ListIconFolder(const QString &folder)
{
    const QDir dir(folder);
    QStringList names = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                      QDir::NoSort);
    names.erase(std::remove_if(names.begin(), names.end(),
                               [](const QString &n) {
                                   return !n.endsWith(QLatin1String(".png"), Qt::CaseInsensitive) ||
                                          !IconNameFitsCatalogue(n.chopped(4));
                               }),
                names.end());
    // Names differing only in case (possible on this file system) keep a fixed order.
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        const int blind = a.compare(b, Qt::CaseInsensitive);
        return blind != 0 ? blind < 0 : a < b;
    });

    std::vector<std::string> result;
    result.reserve(names.size());
    for (const QString &n : names)
        result.push_back(ToCp1251(n.chopped(4)));
    return result;
}
