/*
 * Turns settings into INI keys and back, through a TProfileFile built over the file's whole text.
 * Reading starts from a default TSettings and replaces a member only where the text holds a usable
 * value. Writing loads the present text first, changes its own keys in it and flushes the result,
 * so foreign keys survive. Both directions share the section names and the order table, and both
 * compare the path with the program's other files, reading before it opens anything and writing
 * just before the flush.
 */
#include "storage/settings.h"

#include "model/byte_text.h"
#include "storage/profile_file.h"
#include "storage/whole_file.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace {

// Reader and writer both use these section names; a changed spelling would leave the values in
// existing files unread.
constexpr std::string_view View = "View";
constexpr std::string_view Sort = "Sort";
constexpr std::string_view Edit = "Edit";
constexpr std::string_view Window = "Window";
constexpr std::string_view Plan = "Plan";

// Searched by name when reading and by value when writing, so a new order needs an entry here to
// survive a restart. The first entry is also what NameOf falls back on.
constexpr std::array<std::pair<TSortOrder, std::string_view>, 4> SortOrderNames{{
    {TSortOrder::File, "File"},
    {TSortOrder::Level, "Level"},
    {TSortOrder::Name, "Name"},
    {TSortOrder::Cost, "Cost"},
}};

// Only "0" and "1" (as the integer text rule reads them) are flags; anything else is damage.
bool ReadFlag(const TProfileFile &file, std::string_view section, std::string_view key, bool fallback)
{
    // The fallback -1 is neither flag value, so a missing key ends at the caller's default just as
    // a stored 2 does.
    const std::int32_t value = file.ReadInteger(section, key, -1);
    return value == 0 || value == 1 ? value == 1 : fallback;
}

std::optional<std::int32_t> ReadCoordinate(const TProfileFile &file, std::string_view section,
                                           std::string_view key, std::int32_t least)
{
    // Two readings with different fallbacks tell a missing or damaged value from any number.
    const std::int32_t a = file.ReadInteger(section, key, least - 1);
    const std::int32_t b = file.ReadInteger(section, key, least - 2);
    // With least 1, a missing Width reads as 0 and then -1, which differ, so there is no value. A
    // stored 0 reads as 0 twice and fails the range check, while 250 passes, as does the limit
    // 100000 itself.
    if (a != b || a < least || a > MaxSettingsCoordinate)
        return std::nullopt;
    return a;
}

TSortOrder ReadSortOrder(const TProfileFile &file)
{
    const std::string text = file.ReadText(Sort, "Order", "");
    for (const auto &[order, name] : SortOrderNames)
        if (SameText(TrimBlanks(text), name))
            return order;
    // A missing key gives empty text, which matches no name and ends here, like an unknown name.
    return TSortOrder::File;
}

std::string_view NameOf(TSortOrder order)
{
    for (const auto &[o, name] : SortOrderNames)
        if (o == order)
            return name;
    return SortOrderNames[0].second;
}

// A path that does not exist yet matches nothing, since IsSameFile needs both files to exist; a
// first save is therefore not refused here.
bool IsProgramFile(const QString &path, const QStringList &programFiles)
{
    for (const QString &other : programFiles)
        if (IsSameFile(path, other))
            return true;
    return false;
}

// A pair with one half missing or out of range leaves its output untouched, so the caller's
// earlier value stays.
void ReadPlace(const TProfileFile &file, std::string_view section, std::optional<QPoint> &position,
               std::optional<QSize> &size)
{
    const auto left = ReadCoordinate(file, section, "Left", -MaxSettingsCoordinate);
    const auto top = ReadCoordinate(file, section, "Top", -MaxSettingsCoordinate);
    if (left && top)
        position = QPoint(*left, *top);
    // Sizes start at 1, whereas positions may be negative, as on a screen left of or above the
    // main one.
    const auto width = ReadCoordinate(file, section, "Width", 1);
    const auto height = ReadCoordinate(file, section, "Height", 1);
    if (width && height)
        size = QSize(*width, *height);
}

// An empty optional writes nothing, so coordinates already in the file stay there.
void WritePlace(TProfileFile &file, std::string_view section, const std::optional<QPoint> &position,
                const std::optional<QSize> &size)
{
    if (position) {
        file.WriteInteger(section, "Left", position->x());
        file.WriteInteger(section, "Top", position->y());
    }
    if (size) {
        file.WriteInteger(section, "Width", size->width());
        file.WriteInteger(section, "Height", size->height());
    }
}

} // namespace

QString SettingsFileName(const QString &executableFilePath, TExecutableNaming naming)
{
    // The link file's name with ".ini" for its ".cfg", so that the two always go together.
    return LinkFileName(executableFilePath, naming).chopped(4) + QStringLiteral(".ini");
}

TSettings ReadSettings(const QString &path, const QStringList &programFiles)
{
    TSettings settings;
    std::string content;
    if (IsProgramFile(path, programFiles) || ReadWholeFile(path, content, MaxSettingsFileSize) != TFileRead::Read)
        return settings;
    const TProfileFile file(path, std::move(content));
    // Each present value is passed as its own fallback, which keeps the defaults in TSettings
    // alone.
    settings.View.mLevel = ReadFlag(file, View, "Level", settings.View.mLevel);
    settings.View.mCost = ReadFlag(file, View, "Cost", settings.View.mCost);
    settings.View.mStyle = ReadFlag(file, View, "Style", settings.View.mStyle);
    settings.View.mCostColor = ReadFlag(file, View, "CostColor", settings.View.mCostColor);
    settings.OnTop = ReadFlag(file, View, "OnTop", settings.OnTop);
    settings.SortOrder = ReadSortOrder(file);
    settings.AutoSave = ReadFlag(file, Edit, "AutoSave", settings.AutoSave);

    ReadPlace(file, Window, settings.Position, settings.Size);
    settings.PlanOpen = ReadFlag(file, Plan, "Open", settings.PlanOpen);
    ReadPlace(file, Plan, settings.PlanPosition, settings.PlanSize);
    return settings;
}

bool WriteSettings(const QString &path, const TSettings &settings, const QStringList &programFiles) noexcept
{
    try {
        std::string content;
        // Missing is let through with empty content, and the keys below then make up a new file.
        // NotRead stops here, because writing over text that was never loaded would lose it.
        if (ReadWholeFile(path, content, MaxSettingsFileSize) == TFileRead::NotRead)
            return false;
        TProfileFile file(path, std::move(content));
        file.WriteFlag(View, "Level", settings.View.mLevel);
        file.WriteFlag(View, "Cost", settings.View.mCost);
        file.WriteFlag(View, "Style", settings.View.mStyle);
        file.WriteFlag(View, "CostColor", settings.View.mCostColor);
        file.WriteFlag(View, "OnTop", settings.OnTop);
        file.WriteText(Sort, "Order", NameOf(settings.SortOrder));
        file.WriteFlag(Edit, "AutoSave", settings.AutoSave);
        WritePlace(file, Window, settings.Position, settings.Size);
        // A first start that never opened the plan leaves the file as it was.
        if (settings.PlanOpen || settings.PlanPosition || file.ReadText(Plan, "Open", "") != "") {
            // Once Open has a value it is rewritten at each save, so closing the plan is recorded
            // as well.
            file.WriteFlag(Plan, "Open", settings.PlanOpen);
            WritePlace(file, Plan, settings.PlanPosition, settings.PlanSize);
        }
        // Looked at last, just before the write: a link made while the file was read counts too.
        if (IsProgramFile(path, programFiles))
            return false;
        file.Flush();
        return true;
    } catch (...) {
        // Anything thrown above, by the flush too, becomes false, as noexcept would otherwise end
        // the program.
        return false;
    }
}
