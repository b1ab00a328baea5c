#pragma once
// The plan file: the hand-in plan's rows, beside the executable and named after it like the
// link and settings files ("sowtally" -> "sowtally.plan", "sowtally.exe" -> "sowtally.plan").
// An INI file in the catalogue's conventions (Windows-1251, read and written by TProfileFile):
//
//   [Plan]  Rows=2
//   [Row1]  Crop=Ripe Rose  Count=11  Reward=1  Target=
//   [Row2]  Crop=Alternative Corn  Count=40  Reward=2  Target=10
//
// Rows counts the sections Row1 ... RowN that follow; Reward is 1 or 2; Count and Target are the
// texts as typed (Target empty: none). The file is the program's own: it is written whole, and
// anything else a hand put into it is not kept.

#include "model/link_template.h"
#include "model/plan.h"

#include <QString>

#include <cstddef>
#include <stdexcept>

// A plan file of MaxPlanRows rows with long names takes well under this.
inline constexpr std::size_t MaxPlanFileSize = 1024 * 1024;

QString PlanFileName(const QString &executableFilePath, TExecutableNaming naming = NativeExecutableNaming);

enum class TPlanFileRead {
    Read,       // the plan it holds
    Missing,    // no file: an empty plan
    Damaged,    // not a plan file of ours (no [Plan] Rows, a row without Crop or Reward 1 or 2,
                // more than MaxPlanRows rows)
    TooLarge,   // larger than MaxPlanFileSize
    NotRegular, // a folder, FIFO, device or a link to none
    Unreadable, // may not be read, or the read failed
};

// Reads the file at `path`. `plan` is the file's plan when the result is Read, otherwise empty.
TPlanFileRead ReadPlanFile(const QString &path, TPlan &plan);
// Reads a plan file's content from memory (Read or Damaged).
TPlanFileRead ParsePlanFile(std::string content, TPlan &plan);

// Raised when a plan's file would be larger than MaxPlanFileSize (rows with long names), so
// that it could not be read back; the file is then left as it was. what() is UTF-8.
class EPlanTooLarge : public std::length_error {
public:
    EPlanTooLarge();
};

// Makes the file at `path` hold `plan`, atomically (WriteWholeFile). Throws EIniFileException
// when that fails or is refused, EPlanTooLarge before writing a file ReadPlanFile would refuse;
// the file is then as it was.
void WritePlanFile(const QString &path, const TPlan &plan);
