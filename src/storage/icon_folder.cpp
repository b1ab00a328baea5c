#include "storage/icon_folder.h"

#include "model/cp1251.h"

#include <QDir>
#include <QStringList>
#include <algorithm>

std::vector<std::string> ListIconFolder(const QString &folder)
{
    const QDir dir(folder);
    QStringList names = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                      QDir::NoSort);
    names.erase(std::remove_if(names.begin(), names.end(),
                               [](const QString &n) {
                                   return !n.endsWith(QLatin1String(".png"), Qt::CaseInsensitive);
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
