#pragma once
// The names the editors offer in their icon pickers: the PNG entries of one icon folder.

#include <QString>
#include <string>
#include <vector>

// Whether `name` can be an icon name that a catalogue save keeps: set as a record's icon,
// saved and loaded again, it still names the same file. Not so for a name with a character
// that Windows-1251 has no byte for, a CR, LF or NUL (a profile value holds none of them),
// a byte of code 32 or below at either end (the save trims those), or of 2048 bytes or more
// (a value reads back cut to 2047).
bool IconNameFitsCatalogue(const QString &name);

// Every entry of `folder` whose name ends in ".png" in any letter case, files and folders,
// hidden ones included, each with exactly its last four characters cut off and converted to
// Windows-1251; entries whose name does not fit a catalogue (IconNameFitsCatalogue) are left
// out. Sorted by name ignoring case, so the picker is easy to scan. A missing or unreadable
// folder gives an empty list.
std::vector<std::string> ListIconFolder(const QString &folder);
