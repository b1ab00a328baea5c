#include "model/calculation.h"

#include "model/integer_text.h"

#include <bit>
#include <cstdint>

namespace {

// A positive number Mant * 2^Exp with a 64-bit significand, top bit set; Mant 0 is zero.
struct TExtended {
    std::uint64_t Mant = 0;
    int Exp = 0;
};

TExtended FromInteger(std::uint64_t value)
{
    if (value == 0)
        return {};
    const int shift = std::countl_zero(value);
    return {value << shift, -shift};
}

// (high:low) / divisor for a normalised divisor (top bit set) and high < divisor, so that the
// quotient fits in 64 bits. Two steps of schoolbook division in 32-bit digits; no 128-bit type,
// which not every compiler has.
std::uint64_t DivideWide(std::uint64_t high, std::uint64_t low, std::uint64_t divisor,
                         std::uint64_t &remainder)
{
    constexpr std::uint64_t kBase = 1ull << 32;
    const std::uint64_t d1 = divisor >> 32;
    const std::uint64_t d0 = divisor & 0xFFFFFFFFu;
    const std::uint64_t n1 = low >> 32;
    const std::uint64_t n0 = low & 0xFFFFFFFFu;

    std::uint64_t q1 = high / d1;
    std::uint64_t rest = high - q1 * d1;
    while (q1 >= kBase || q1 * d0 > kBase * rest + n1) {
        --q1;
        rest += d1;
        if (rest >= kBase)
            break;
    }
    // Wraps modulo 2^64, but the true value is below the divisor.
    const std::uint64_t middle = high * kBase + n1 - q1 * divisor;

    std::uint64_t q0 = middle / d1;
    rest = middle - q0 * d1;
    while (q0 >= kBase || q0 * d0 > kBase * rest + n0) {
        --q0;
        rest += d1;
        if (rest >= kBase)
            break;
    }
    remainder = middle * kBase + n0 - q0 * divisor;
    return q1 * kBase + q0;
}

// n / d rounded once to 64 significant bits, to nearest, ties to even. d must not be zero.
TExtended Divide(TExtended n, TExtended d)
{
    if (n.Mant == 0)
        return {};
    // The ratio of the significands lies in (1/2, 2); scale the dividend so that the integer
    // quotient has exactly 64 bits.
    std::uint64_t high;
    std::uint64_t low;
    int exp;
    if (n.Mant >= d.Mant) {
        high = n.Mant >> 1;
        low = n.Mant << 63;
        exp = n.Exp - d.Exp - 63;
    } else {
        high = n.Mant;
        low = 0;
        exp = n.Exp - d.Exp - 64;
    }
    std::uint64_t remainder;
    std::uint64_t q = DivideWide(high, low, d.Mant, remainder);
    // Compares 2 * remainder with d.Mant. (No quotient of this calculation is an exact tie: a
    // quotient with a power-of-two denominator here has at most 62 significant bits.)
    const std::uint64_t other = d.Mant - remainder;
    if (remainder > other || (remainder == other && (q & 1u))) {
        if (++q == 0) {
            q = 1ull << 63;
            ++exp;
        }
    }
    return {q, exp};
}

// Whole part, truncated toward zero. The values here stay below 2^63.
std::uint64_t Truncate(TExtended x)
{
    if (x.Exp >= 0)
        return x.Mant << x.Exp;
    if (x.Exp <= -64)
        return 0;
    return x.Mant >> -x.Exp;
}

} // namespace

namespace {

struct TInputs {
    std::uint64_t A, B, C;
};

// The three inputs, or nothing when one is below 1.
std::optional<TInputs> ReadInputs(std::int32_t a, std::int32_t b, std::int32_t c)
{
    if (a < 1 || b < 1 || c < 1)
        return std::nullopt;
    return TInputs{static_cast<std::uint64_t>(a), static_cast<std::uint64_t>(b), static_cast<std::uint64_t>(c)};
}

TRewardCounts Counts(const TInputs &in)
{
    // The product is below 2^62. X = P / c rounded to 64 bits is within a quarter of 1 / c of
    // the exact quotient, which is whole or at least 1 / c away from a whole number: so the
    // truncation of X and the test "X is whole" are exactly the integer quotient and remainder.
    const std::uint64_t product = in.A * in.B;
    const std::uint64_t n = product / in.C;
    if (product % in.C == 0)
        return {n, in.A};

    // The order matters: b / c is rounded, then N / that is rounded again, so the result may sit
    // just below a whole number and lose one.
    const TExtended q = Divide(FromInteger(in.B), FromInteger(in.C));
    return {n, Truncate(Divide(FromInteger(n), q))};
}

// The crops that buy at least `reward` items: ceil(reward * c / b). reward * c stays below 2^63.
std::uint64_t CropsFor(std::uint64_t reward, const TInputs &in)
{
    return (reward * in.C + in.B - 1) / in.B;
}

constexpr std::uint64_t LargestCount = static_cast<std::uint64_t>(INT32_MAX);

} // namespace

std::optional<TRewardCounts> CalculateRewardCounts(std::int32_t count, std::int32_t cropPrice,
                                                   std::int32_t rewardPrice)
{
    const std::optional<TInputs> in = ReadInputs(count, cropPrice, rewardPrice);
    if (!in)
        return std::nullopt;
    return Counts(*in);
}

TCalcResult CalculateReward(std::string_view count, std::string_view cropPrice,
                            std::string_view rewardPrice)
{
    const std::optional<TRewardCounts> counts = CalculateRewardCounts(
        IntegerFromText(count, -1), IntegerFromText(cropPrice, -1), IntegerFromText(rewardPrice, -1));
    if (!counts)
        return {std::string(kDataError), std::string(kDataError)};
    return {std::to_string(counts->RewardCount), std::to_string(counts->CorpsOptimal)};
}

std::optional<TLeftover> CalculateLeftover(std::int32_t count, std::int32_t cropPrice, std::int32_t rewardPrice)
{
    const std::optional<TInputs> in = ReadInputs(count, cropPrice, rewardPrice);
    if (!in)
        return std::nullopt;
    const TRewardCounts counts = Counts(*in);

    TLeftover result;
    // The recommended count never exceeds the count: N * c / b is below a by at least 1 / b
    // when c does not divide P, far more than the two roundings can add.
    result.Left = in->A - counts.CorpsOptimal;
    const std::uint64_t needed = CropsFor(counts.RewardCount + 1, *in);
    if (needed <= LargestCount) {
        result.NextKnown = true;
        result.More = needed - in->A;
        result.Next = needed * in->B / in->C;
    }
    return result;
}

std::optional<TLeftover> CalculateLeftover(std::string_view count, std::string_view cropPrice,
                                           std::string_view rewardPrice)
{
    return CalculateLeftover(IntegerFromText(count, -1), IntegerFromText(cropPrice, -1),
                             IntegerFromText(rewardPrice, -1));
}

std::optional<std::uint64_t> CropsMissingFor(std::int32_t target, std::int32_t count, std::int32_t cropPrice,
                                             std::int32_t rewardPrice)
{
    const std::optional<TInputs> in = ReadInputs(count, cropPrice, rewardPrice);
    if (!in || target < 1)
        return std::nullopt;
    const std::uint64_t needed = CropsFor(static_cast<std::uint64_t>(target), *in);
    if (needed <= in->A)
        return 0;
    if (needed > LargestCount)
        return std::nullopt;
    return needed - in->A;
}
