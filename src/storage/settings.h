#pragma once
// The program's settings between runs: the View marks, the crop list's order, Autosave and the
// main window's place, kept in a small INI file beside the executable, named after it like the
// link file ("sowtally" -> "sowtally.ini", "sowtally.exe" -> "sowtally.ini"):
//
//   [View]   Level=1  Cost=1  Style=0  CostColor=0      (1 shown / 0 hidden)
//            OnTop=0                                   (1: the window stays above the others)
//   [Sort]   Order=File                                 (File, Level, Name or Cost)
//   [Edit]   AutoSave=0
//   [Window] Left=  Top=  Width=  Height=              (frame position, window size; pixels)
//   [Plan]   Open=0  Left=  Top=  Width=  Height=      (the plan window: open at the last close,
//                                                       its place as [Window] gives the main one)
//
// Settings are a convenience: reading never fails and writing never raises. A missing key, or
// one whose value is not one of those above, gives that key's default; a file that is missing,
// is not a regular file, may not be read or is larger than MaxSettingsFileSize gives all the
// defaults. Left and Top are taken only together, and Width and Height.
//
// The settings file is never one of the program's other files (`programFiles`: the catalogue
// files and the link file), whatever its name: one that is the same file as any of them, as a
// link or a second hard link of it, is neither read (all the defaults) nor written.

#include "model/link_template.h"
#include "model/sort_order.h"
#include "model/view_settings.h"

#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <optional>

struct TSettings {
    TViewSettings View;
    bool OnTop = false;       // the main window stays above the other windows
    TSortOrder SortOrder = TSortOrder::File;
    bool AutoSave = false;
    std::optional<QPoint> Position; // the window frame's top-left corner; none: the design position
    std::optional<QSize> Size;      // the window's size without its frame; none: the design size
    bool PlanOpen = false;
    std::optional<QPoint> PlanPosition;
    std::optional<QSize> PlanSize;

    bool operator==(const TSettings &) const = default;
};

// A settings file holds a few dozen bytes; anything beyond this is not a settings file of ours
// and is neither read nor replaced.
inline constexpr std::size_t MaxSettingsFileSize = 64 * 1024;
// Coordinates and sizes beyond this are taken as damage, not as a place on any screen.
inline constexpr int MaxSettingsCoordinate = 100000;

// The settings file's name (no folder) for the executable at executableFilePath.
QString SettingsFileName(const QString &executableFilePath, TExecutableNaming naming = NativeExecutableNaming);

TSettings ReadSettings(const QString &path, const QStringList &programFiles = {});
// Writes every key of `settings` into the file at `path`, keeping whatever else the file holds
// (other keys, comments). The file is replaced whole or not at all; a file that ReadSettings
// would not read is left alone. False when nothing was written.
bool WriteSettings(const QString &path, const TSettings &settings, const QStringList &programFiles = {}) noexcept;
