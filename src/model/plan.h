#pragma once
// The hand-in plan: crops the player means to hand in, one row per crop, each with a count, the
// chosen reward and an optional wanted reward count. Rows name their crop as the catalogue did
// when it was added and are looked up again at every evaluation, so a row whose crop is renamed
// or deleted stays until the crop is back. Texts are Windows-1251 bytes; the count and the
// target are kept as typed and read by the integer text rule, as the main window reads its count.

#include "model/calculation.h"
#include "model/catalogue.h"
#include "model/reward_choice.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct TPlanRow {
    std::string Crop;
    std::string Count;
    TRewardSlot Reward = TRewardSlot::First;
    std::string Target; // empty, or not a whole number of at least 1: no target

    bool operator==(const TPlanRow &) const = default;
};

// A plan holds at most this many rows, and each count or target text at most this many bytes
// (a profile value's length, so that the plan file gives back what was typed).
inline constexpr std::size_t MaxPlanRows = 10000;
inline constexpr std::size_t MaxPlanText = 2047;
// The largest count the integer text rule reads.
inline constexpr std::int32_t MaxPlanCount = INT32_MAX;

enum class TPlanAdd {
    Added,    // a new row at the end
    Merged,   // the crop's row: counts added up, the reward of this add
    TooLarge, // the sum would be above MaxPlanCount: nothing changed
    Full,     // MaxPlanRows rows already: nothing changed
};

class TPlan {
public:
    const std::vector<TPlanRow> &Rows() const { return FRows; }
    std::size_t Size() const { return FRows.size(); }
    bool Empty() const { return FRows.empty(); }

    // The row of that crop (names compared as FindCorps does: Latin letters folded), or -1.
    int FindRow(std::string_view crop) const;

    // Adds `count` (at least 1) crops for `reward`. The crop's row, when there is one, takes
    // the sum and the reward; a row whose count is not a whole number of at least 1 takes
    // `count`. *row is set to the row concerned (-1 for Full).
    TPlanAdd Add(std::string_view crop, std::int32_t count, TRewardSlot reward, int *row = nullptr);
    // The crop's row, or a new one with an empty count; -1 when the plan is full.
    int AddCrop(std::string_view crop, TRewardSlot reward);
    // Appends a row as it is (a row read from the plan file); false when full.
    bool Append(TPlanRow row);

    // Out-of-range rows are ignored. Texts are cut to MaxPlanText bytes, and CR, LF and NUL,
    // which no line of the plan file can hold, become spaces. False when nothing changed.
    bool SetCount(int row, std::string_view text);
    bool SetTarget(int row, std::string_view text);
    bool SetReward(int row, TRewardSlot reward);
    bool RemoveAt(int row);
    void Clear() { FRows.clear(); }

    bool operator==(const TPlan &) const = default;

private:
    std::vector<TPlanRow> FRows;
};

enum class TRowStatus {
    Valid,
    DataError,     // the count (or a price) is not a whole number of at least 1
    CropMissing,   // no crop of the row's name in the catalogue
    RewardMissing, // the crop's reward in the row's slot is not in the catalogue
};

enum class TTargetState {
    None,        // no target, or the row is not valid
    Missing,     // Missing more crops reach it (0: reached)
    Unreachable, // only with more crops than a count can be
};

// What a row comes to against the catalogue, by the main window's calculation.
struct TRowFigures {
    TRowStatus Status = TRowStatus::CropMissing;
    int CropIndex = -1;
    int RewardIndex = -1;
    TRewardCounts Counts;     // Valid only
    TLeftover Leftover;       // Valid only
    TTargetState Target = TTargetState::None;
    std::uint64_t Missing = 0;
};

TRowFigures EvaluatePlanRow(const TCatalogue &catalogue, const TPlanRow &row);

// One reward's sum over the valid rows.
struct TPlanTotal {
    int RewardIndex = -1;       // in the catalogue
    std::uint64_t RewardCount = 0;
    std::uint64_t CorpsToHandIn = 0;
    // The reward counts summed beyond 2^64 - 1 (a few rows of prices near 2^31 can do it):
    // RewardCount then holds 2^64 - 1.
    bool Saturated = false;

    bool operator==(const TPlanTotal &) const = default;
};

// Per reward record, in the order of the rows that first name it; only valid rows count.
std::vector<TPlanTotal> PlanTotals(const std::vector<TRowFigures> &figures);
