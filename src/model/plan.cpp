/*
 * Keeps the plan's rows and works out what they come to. Edits go through TPlan, which stores
 * counts and targets as text; EvaluatePlanRow turns one row into figures against a catalogue, and
 * PlanTotals sums those figures per reward. Figures hold indexes into the catalogue, so they go
 * stale once its records are removed or moved.
 */
#include "model/plan.h"

#include "model/byte_text.h"
#include "model/integer_text.h"

#include <unordered_map>
#include <utility>

namespace {

std::string PlanText(std::string_view text)
{
    std::string result(text.substr(0, MaxPlanText));
    for (char &c : result)
        if (c == '\r' || c == '\n' || c == '\0')
            c = ' ';
    return result;
}

// Reports whether the stored text differs afterwards, which is what the setters return to their
// callers.
bool Replace(std::string &field, std::string value)
{
    if (field == value)
        return false;
    field = std::move(value);
    return true;
}

} // namespace

// Both sides are trimmed before comparing. Append does not look for duplicates, so two rows may
// name the same crop; the first one is then found.
int TPlan::FindRow(std::string_view crop) const
{
    const std::string key = TrimBlanks(crop);
    for (std::size_t i = 0; i < FRows.size(); ++i)
        if (SameName(TrimBlanks(FRows[i].Crop), key))
            return static_cast<int>(i);
    return -1;
}

TPlanAdd TPlan::Add(std::string_view crop, std::int32_t count, TRewardSlot reward, int *row)
{
    const int found = FindRow(crop);
    if (row)
        *row = found;
    if (found < 0) {
        // When Append refuses, *row keeps the -1 that FindRow gave.
        if (!Append({std::string(crop), std::to_string(count), reward, {}}))
            return TPlanAdd::Full;
        if (row)
            *row = static_cast<int>(FRows.size()) - 1;
        return TPlanAdd::Added;
    }
    TPlanRow &existing = FRows[static_cast<std::size_t>(found)];
    // Empty or unreadable text becomes -1 and so fails the test below, leaving the sum at the new
    // count alone.
    const std::int32_t held = IntegerFromText(existing.Count, -1);
    std::int64_t sum = count;
    if (held >= 1)
        sum += held;
    // The sum is 64-bit, so 2147483647 + 1 is caught here instead of wrapping. The row is still
    // untouched at this point, although *row already names it.
    if (sum > MaxPlanCount)
        return TPlanAdd::TooLarge;
    // The text is rewritten in decimal: a held "$10" plus 4 becomes "20".
    existing.Count = std::to_string(sum);
    existing.Reward = reward;
    return TPlanAdd::Merged;
}

int TPlan::AddCrop(std::string_view crop, TRewardSlot reward)
{
    const int found = FindRow(crop);
    if (found >= 0)
        return found;
    if (!Append({std::string(crop), {}, reward, {}}))
        return -1;
    return static_cast<int>(FRows.size()) - 1;
}

bool TPlan::Append(TPlanRow row)
{
    if (FRows.size() >= MaxPlanRows)
        return false;
    // Rows handed in whole get the same cleaning as typed text. Crop is stored unchanged, since
    // lookups depend on it.
    row.Count = PlanText(row.Count);
    row.Target = PlanText(row.Target);
    FRows.push_back(std::move(row));
    return true;
}

bool TPlan::SetCount(int row, std::string_view text)
{
    if (row < 0 || static_cast<std::size_t>(row) >= FRows.size())
        return false;
    return Replace(FRows[static_cast<std::size_t>(row)].Count, PlanText(text));
}

bool TPlan::SetTarget(int row, std::string_view text)
{
    if (row < 0 || static_cast<std::size_t>(row) >= FRows.size())
        return false;
    return Replace(FRows[static_cast<std::size_t>(row)].Target, PlanText(text));
}

bool TPlan::SetReward(int row, TRewardSlot reward)
{
    if (row < 0 || static_cast<std::size_t>(row) >= FRows.size() || FRows[static_cast<std::size_t>(row)].Reward == reward)
        return false;
    FRows[static_cast<std::size_t>(row)].Reward = reward;
    return true;
}

bool TPlan::RemoveAt(int row)
{
    if (row < 0 || static_cast<std::size_t>(row) >= FRows.size())
        return false;
    FRows.erase(FRows.begin() + row);
    return true;
}

// Each early return leaves the later fields at their defaults, so Status must be read before
// Counts, Leftover or Missing. The default status, CropMissing, is what the first return reports.
TRowFigures EvaluatePlanRow(const TCatalogue &catalogue, const TPlanRow &row)
{
    TRowFigures figures;
    figures.CropIndex = catalogue.FindCorps(row.Crop);
    if (figures.CropIndex < 0)
        return figures;
    const TCorps &crop = catalogue.CorpsData[static_cast<std::size_t>(figures.CropIndex)];
    figures.RewardIndex = FindCropReward(catalogue, crop, row.Reward);
    if (figures.RewardIndex < 0) {
        figures.Status = TRowStatus::RewardMissing;
        return figures;
    }
    const std::int32_t count = IntegerFromText(row.Count, -1);
    const std::int32_t rewardPrice = catalogue.RewardData[static_cast<std::size_t>(figures.RewardIndex)].Cost;
    const std::optional<TRewardCounts> counts = CalculateRewardCounts(count, crop.Cost, rewardPrice);
    if (!counts) {
        figures.Status = TRowStatus::DataError;
        return figures;
    }
    figures.Status = TRowStatus::Valid;
    figures.Counts = *counts;
    // The dereference relies on CalculateLeftover giving a result for the same three inputs that
    // CalculateRewardCounts has just accepted.
    figures.Leftover = *CalculateLeftover(count, crop.Cost, rewardPrice);
    const std::int32_t target = IntegerFromText(row.Target, -1);
    if (target >= 1) {
        // No value means that the target is out of reach; Missing is then 0, as it is for a target
        // already reached, and only the Target state tells the two apart.
        const std::optional<std::uint64_t> missing = CropsMissingFor(target, count, crop.Cost, rewardPrice);
        figures.Target = missing ? TTargetState::Missing : TTargetState::Unreachable;
        figures.Missing = missing.value_or(0);
    }
    return figures;
}

std::vector<TPlanTotal> PlanTotals(const std::vector<TRowFigures> &figures)
{
    std::vector<TPlanTotal> totals;
    std::unordered_map<int, std::size_t> place;
    for (const TRowFigures &row : figures) {
        if (row.Status != TRowStatus::Valid)
            continue;
        // totals.size() is the place a new total is about to take, and an existing entry keeps its
        // old one. Rows with reward indexes 4, 2, 4 give two totals, for 4 and then 2.
        const auto [at, added] = place.try_emplace(row.RewardIndex, totals.size());
        if (added)
            totals.push_back({row.RewardIndex, 0, 0, false});
        TPlanTotal &total = totals[at->second];
        // Compares with the room left, because the addition itself would wrap before it could be
        // tested.
        if (row.Counts.RewardCount > UINT64_MAX - total.RewardCount) {
            total.RewardCount = UINT64_MAX;
            total.Saturated = true;
        } else {
            total.RewardCount += row.Counts.RewardCount;
        }
        total.CorpsToHandIn += row.Counts.CorpsOptimal;
    }
    return totals;
}
