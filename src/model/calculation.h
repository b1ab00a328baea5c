#pragma once
// The reward calculation: how many reward items a number of crops buys, and how many crops are
// worth handing in. Pure; the main window reads its controls, calls this and shows the texts.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Shown in both outputs when an input is not a whole number of at least 1.
inline constexpr std::string_view kDataError = "Data Error !!!";

struct TCalcResult {
    std::string RewardCount;   // N in decimal, or kDataError
    std::string CorpsOptimal;  // the recommended crop count in decimal, or kDataError
};

// Each input text is read by the integer text rule with the fallback -1; any value below 1 gives
// kDataError in both outputs. Otherwise, with a = count, b = crop price, c = reward price:
//   P = a * b, formed in 64 bits (so products beyond 2^31 - 1 give the true result);
//   N = P / c truncated (the reward count);
//   the recommended count is a when c divides P, else trunc(N / (b / c)).
// Every division is rounded once to a 64-bit significand, to nearest with ties to even (the x87
// extended format), and done in exact integer arithmetic so the result is the same on every
// compiler and processor.
TCalcResult CalculateReward(std::string_view count, std::string_view cropPrice,
                            std::string_view rewardPrice);

// The two results as numbers: CalculateReward is this, written in decimal.
struct TRewardCounts {
    std::uint64_t RewardCount = 0;  // N
    std::uint64_t CorpsOptimal = 0; // the recommended crop count, never above the count
    bool operator==(const TRewardCounts &) const = default;
};

// Nothing when an input is below 1 (where CalculateReward gives kDataError).
std::optional<TRewardCounts> CalculateRewardCounts(std::int32_t count, std::int32_t cropPrice,
                                                   std::int32_t rewardPrice);

// What the two results imply, for the same three inputs.
struct TLeftover {
    std::uint64_t Left = 0;    // the count less the recommended count as CalculateReward gives it
    // The fewest more crops for which the reward count is higher, and the reward count they
    // give: one higher, or more where one crop is worth more than one reward item. Unknown
    // (false) when the count they make would be above 2,147,483,647, the largest count the
    // integer text rule reads.
    bool NextKnown = false;
    std::uint64_t More = 0;
    std::uint64_t Next = 0;
};

// Empty when CalculateReward gives kDataError. With a, b, c and N as there, a higher reward
// count needs (a + M) * b >= (N + 1) * c, so M = ceil((N + 1) * c / b) - a, which is at least 1.
// Exact integers throughout: (N + 1) * c is at most a * b + c, below 2^62.
std::optional<TLeftover> CalculateLeftover(std::string_view count, std::string_view cropPrice,
                                           std::string_view rewardPrice);
std::optional<TLeftover> CalculateLeftover(std::int32_t count, std::int32_t cropPrice, std::int32_t rewardPrice);

// The fewest more crops for which the reward count reaches `target`: 0 when the count already
// does, otherwise ceil(target * c / b) - a by the rule above. Nothing when an input or the
// target is below 1, or when the count that reaches it would be above 2,147,483,647.
std::optional<std::uint64_t> CropsMissingFor(std::int32_t target, std::int32_t count, std::int32_t cropPrice,
                                             std::int32_t rewardPrice);
