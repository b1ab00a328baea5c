#pragma once
// The reward calculation: how many reward items a number of crops buys, and how many crops are
// worth handing in. Pure; the main window reads its controls, calls this and shows the texts.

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
