/*
 * Converts a plan to and from INI text through TProfileFile. Reading goes from ReadPlanFile, which
 * loads the bytes under a size limit, to ParsePlanFile, which checks each row and hands over the
 * plan only when all rows are good. Writing first bounds the file's size, then builds the sections
 * in memory and writes them with one Flush. Both directions number rows from 1 through RowSection.
 */
#include "storage/plan_file.h"

#include "storage/profile_file.h"
#include "storage/whole_file.h"

#include <QFileInfo>

#include <string>
#include <utility>

namespace {

constexpr std::string_view PlanSection = "Plan";
// A key no file of ours leaves out; its fallback tells a missing key from any value.
constexpr std::string_view Absent = "\n";

std::string RowSection(std::size_t number)
{
    return "Row" + std::to_string(number);
}

// The most bytes the row takes in the file: "[RowN]", "Crop=", "Count=", "Reward=1",
// "Target=" with their line ends, and a pair of quotes around each text.
std::size_t RowBytes(std::size_t number, const TPlanRow &row)
{
    // 47 is 31 bytes of fixed text (5 for the brackets and "Row", then 5, 6, 8 and 7 for the
    // keys), 10 for five line ends of two bytes, and 6 for three pairs of quotes.
    return 47 + std::to_string(number).size() + row.Crop.size() + row.Count.size() + row.Target.size();
}

} // namespace

EPlanTooLarge::EPlanTooLarge()
    : std::length_error("The plan is too large to keep: its file would be larger than " +
                        std::to_string(MaxPlanFileSize) + " bytes. Remove rows with long names.")
{
}

QString PlanFileName(const QString &executableFilePath, TExecutableNaming naming)
{
    return LinkFileName(executableFilePath, naming).chopped(4) + QStringLiteral(".plan");
}

TPlanFileRead ParsePlanFile(std::string content, TPlan &plan)
{
    plan.Clear();
    const TProfileFile file(QString(), std::move(content));
    // A missing Rows reads as -1 and is refused with the negative counts; Rows=0 is a valid empty
    // plan.
    const std::int32_t rows = file.ReadInteger(PlanSection, "Rows", -1);
    if (rows < 0 || static_cast<std::size_t>(rows) > MaxPlanRows)
        return TPlanFileRead::Damaged;
    // Rows gather here, so a damaged row, even the last, leaves `plan` empty and not half filled.
    TPlan read;
    for (std::size_t i = 1; i <= static_cast<std::size_t>(rows); ++i) {
        const std::string section = RowSection(i);
        TPlanRow row;
        row.Crop = file.ReadText(section, "Crop", Absent);
        const std::int32_t reward = file.ReadInteger(section, "Reward", -1);
        // An empty Crop is accepted; only a missing one is damage.
        if (row.Crop == Absent || (reward != 1 && reward != 2))
            return TPlanFileRead::Damaged;
        row.Reward = static_cast<TRewardSlot>(reward);
        row.Count = file.ReadText(section, "Count", "");
        row.Target = file.ReadText(section, "Target", "");
        read.Append(std::move(row));
    }
    plan = std::move(read);
    return TPlanFileRead::Read;
}

TPlanFileRead ReadPlanFile(const QString &path, TPlan &plan)
{
    plan.Clear();
    std::string content;
    switch (ReadWholeFile(path, content, MaxPlanFileSize)) {
    case TFileRead::Read:
        return ParsePlanFile(std::move(content), plan);
    case TFileRead::Missing:
        return TPlanFileRead::Missing;
    case TFileRead::NotRead:
        break;
    }
    // NotRead does not say why, so the reason is looked up afterwards. The type is tested before
    // the size, which means little for a folder or device.
    const QFileInfo info(path);
    if (!info.isFile())
        return TPlanFileRead::NotRegular;
    if (info.size() > static_cast<qint64>(MaxPlanFileSize))
        return TPlanFileRead::TooLarge;
    return TPlanFileRead::Unreadable;
}

void WritePlanFile(const QString &path, const TPlan &plan)
{
    // 32 covers "[Plan]" and "Rows=N" with their line ends: 15 bytes plus at most 10 digits.
    std::size_t bytes = 32;
    for (std::size_t i = 0; i < plan.Size(); ++i)
        bytes += RowBytes(i + 1, plan.Rows()[i]);
    if (bytes > MaxPlanFileSize)
        throw EPlanTooLarge();
    // Starts from empty content, not from the file at `path`, so rows of a longer earlier plan
    // cannot survive. Writing Rows marks the content changed, so Flush writes even an empty plan.
    TProfileFile file(path, std::string());
    file.WriteInteger(PlanSection, "Rows", static_cast<std::int32_t>(plan.Size()));
    std::size_t number = 0;
    for (const TPlanRow &row : plan.Rows()) {
        const std::string section = RowSection(++number);
        // WriteText throws on a line break or zero byte; as nothing reaches the disk before Flush,
        // the old file then stays.
        file.WriteText(section, "Crop", row.Crop);
        file.WriteText(section, "Count", row.Count);
        file.WriteInteger(section, "Reward", static_cast<std::int32_t>(row.Reward));
        file.WriteText(section, "Target", row.Target);
    }
    file.Flush();
}
