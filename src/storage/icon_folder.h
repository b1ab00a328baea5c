#pragma once
// The names the editors offer in their icon pickers: the PNG entries of one icon folder.

#include <QString>
#include <string>
#include <vector>

// Every entry of `folder` whose name ends in ".png" in any letter case, files and folders,
// hidden ones included, each with exactly its last four characters cut off, converted to
// Windows-1251 ("?" for a character the code page cannot hold). Sorted by name ignoring
// case, so the picker is easy to scan. A missing or unreadable folder gives an empty list.
std::vector<std::string> ListIconFolder(const QString &folder);
