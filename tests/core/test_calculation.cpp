#include "model/calculation.h"

#include <gtest/gtest.h>

#include <array>
#include <cfloat>
#include <cstdint>
#include <numeric>
#include <random>
#include <string>

namespace {

struct TCase {
    const char *count;
    const char *cropPrice;
    const char *rewardPrice;
    const char *rewardCount;
    const char *corpsOptimal;
};

const char *const E = "Data Error !!!";

void ExpectCases(const TCase *begin, const TCase *end)
{
    for (const TCase *c = begin; c != end; ++c) {
        const TCalcResult r = CalculateReward(c->count, c->cropPrice, c->rewardPrice);
        EXPECT_EQ(r.RewardCount, c->rewardCount)
            << '"' << c->count << "\" \"" << c->cropPrice << "\" \"" << c->rewardPrice << '"';
        EXPECT_EQ(r.CorpsOptimal, c->corpsOptimal)
            << '"' << c->count << "\" \"" << c->cropPrice << "\" \"" << c->rewardPrice << '"';
    }
}

} // namespace

TEST(CalculateReward, WorkedExamples)
{
    const TCase cases[] = {
        {"10", "300", "1000", "3", "10"},   // divides: the count as entered
        {"11", "300", "1000", "3", "10"},   // Y rounds to exactly 10
        {"12", "700", "1000", "8", "11"},
        {"1", "100", "1000", "0", "0"},     // N = 0
        {"100", "50", "750", "6", "89"},    // Y just below 90; doubles would give 90
        {"500", "20", "1500", "6", "450"},  // Y rounds to exactly 450; doubles would give 449
        {"2147483647", "1", "1", "2147483647", "2147483647"},
        {"7", "3", "7", "3", "7"},          // c divides P although c does not divide b
        {"7", "1", "2147483647", "0", "0"},
    };
    ExpectCases(std::begin(cases), std::end(cases));
}

TEST(CalculateReward, InputTextsFollowTheIntegerRule)
{
    const TCase cases[] = {
        {"  12", "700", "1000", "8", "11"},
        {"$C", "700", "1000", "8", "11"},
        {"0x0C", "700", "1000", "8", "11"},
        {"+12", "700", "1000", "8", "11"},
        {"12", " 700", "  1000", "8", "11"},
        {"12 ", "700", "1000", E, E},
        {"12.0", "700", "1000", E, E},
        {"12", "7,00", "1000", E, E},
        {"2147483648", "1", "1", E, E},
    };
    ExpectCases(std::begin(cases), std::end(cases));
}

TEST(CalculateReward, AnyInputBelowOneIsADataError)
{
    const TCase cases[] = {
        {"0", "300", "1000", E, E},   {"", "300", "1000", E, E},    {"-5", "300", "1000", E, E},
        {"10", "0", "1000", E, E},    {"10", "", "1000", E, E},     {"10", "-300", "1000", E, E},
        {"10", "300", "0", E, E},     {"10", "300", "", E, E},      {"10", "300", "-1000", E, E},
        {"$FFFFFFFF", "300", "1000", E, E},  // reads as -1
    };
    ExpectCases(std::begin(cases), std::end(cases));
}

// A 32-bit product would wrap and show 705032 and 14100 here.
TEST(CalculateReward, ProductBeyond32BitsGivesTheTrueResult)
{
    const TCase cases[] = {
        {"100000", "50000", "1000", "5000000", "100000"},
        {"2147483647", "2147483647", "1", "4611686014132420609", "2147483647"},
        {"2147483647", "2147483647", "2", "2305843007066210304", "2147483646"},
        {"65536", "65536", "3", "1431655765", "65535"},
    };
    ExpectCases(std::begin(cases), std::end(cases));
}

#if LDBL_MANT_DIG == 64

namespace {

// The same steps in the x87 extended format, where long double is that format.
TCalcResult ReferenceX87(std::int32_t a, std::int32_t b, std::int32_t c)
{
    const std::int64_t p = static_cast<std::int64_t>(a) * b;
    const long double x = static_cast<long double>(p) / static_cast<long double>(c);
    const auto n = static_cast<std::int64_t>(x);
    std::int64_t r;
    if (x == static_cast<long double>(n)) {
        r = a;
    } else {
        const long double q = static_cast<long double>(b) / static_cast<long double>(c);
        r = static_cast<std::int64_t>(static_cast<long double>(n) / q);
    }
    return {std::to_string(n), std::to_string(r)};
}

class TX87Comparison {
public:
    void Check(std::int32_t a, std::int32_t b, std::int32_t c)
    {
        ++Checked;
        const TCalcResult got =
            CalculateReward(std::to_string(a), std::to_string(b), std::to_string(c));
        const TCalcResult want = ReferenceX87(a, b, c);
        if (got.RewardCount != want.RewardCount || got.CorpsOptimal != want.CorpsOptimal) {
            if (++Mismatches <= 10)
                ADD_FAILURE() << a << ' ' << b << ' ' << c << ": got " << got.RewardCount << '/'
                              << got.CorpsOptimal << ", x87 gives " << want.RewardCount << '/'
                              << want.CorpsOptimal;
        }
    }

    long Checked = 0;
    long Mismatches = 0;
};

} // namespace

TEST(CalculateReward, MatchesTheX87FormatOnAGridOfSmallInputs)
{
    TX87Comparison compare;
    for (std::int32_t a = 1; a <= 120; ++a)
        for (std::int32_t b = 1; b <= 120; ++b)
            for (std::int32_t c = 1; c <= 400; ++c)
                compare.Check(a, b, c);
    EXPECT_EQ(compare.Mismatches, 0) << "of " << compare.Checked;
}

TEST(CalculateReward, MatchesTheX87FormatOnRandomInputs)
{
    std::mt19937_64 random(20240531);
    // Log-uniform, so that every magnitude from 1 to 2^31 - 1 is well represented.
    auto value = [&random] {
        const int bits = std::uniform_int_distribution<int>(1, 31)(random);
        const std::int64_t top = (std::int64_t{1} << bits) - 1;
        return static_cast<std::int32_t>(std::uniform_int_distribution<std::int64_t>(1, top)(random));
    };
    TX87Comparison compare;
    for (int i = 0; i < 1'000'000; ++i)
        compare.Check(value(), value(), value());
    EXPECT_EQ(compare.Mismatches, 0) << "of " << compare.Checked;
}

// Where N * c / b is a whole number, the two roundings decide whether the recommended count
// lands on it or one below.
TEST(CalculateReward, MatchesTheX87FormatWhereTheRecommendedCountIsWhole)
{
    std::mt19937_64 random(7);
    TX87Comparison compare;
    long aboveAndBelow[2] = {0, 0};
    for (int i = 0; i < 1'000'000; ++i) {
        const int bits = std::uniform_int_distribution<int>(1, 20)(random);
        std::uniform_int_distribution<std::int64_t> price(1, (std::int64_t{1} << bits) - 1);
        const std::int64_t b = price(random);
        const std::int64_t c = price(random);
        const std::int64_t step = b / std::gcd(b, c);
        // N = k * step makes N * c / b whole; pick a with floor(a * b / c) = N and c not dividing a * b.
        const std::int64_t k = std::uniform_int_distribution<std::int64_t>(1, 1000)(random);
        const std::int64_t n = k * step;
        const std::int64_t first = (n * c + b - 1) / b;
        const std::int64_t last = ((n + 1) * c - 1) / b;
        if (first > last || last > 2147483647)
            continue;
        const std::int64_t a = std::uniform_int_distribution<std::int64_t>(first, last)(random);
        if ((a * b) % c == 0)
            continue;
        compare.Check(static_cast<std::int32_t>(a), static_cast<std::int32_t>(b),
                      static_cast<std::int32_t>(c));
        const TCalcResult r = CalculateReward(std::to_string(a), std::to_string(b), std::to_string(c));
        ++aboveAndBelow[std::stoll(r.CorpsOptimal) == n * c / b ? 0 : 1];
    }
    EXPECT_EQ(compare.Mismatches, 0) << "of " << compare.Checked;
    // The set must hold both outcomes, or it would not test the rounding.
    EXPECT_GT(aboveAndBelow[0], 1000);
    EXPECT_GT(aboveAndBelow[1], 1000);
    EXPECT_GT(compare.Checked, 100'000);
}

#else

TEST(CalculateReward, MatchesTheX87Format)
{
    GTEST_SKIP() << "long double is not the x87 extended format here (LDBL_MANT_DIG == "
                 << LDBL_MANT_DIG << "); the comparison runs on x86 with GCC or Clang";
}

#endif

namespace {

struct TLeftoverCase {
    const char *count;
    const char *cropPrice;
    const char *rewardPrice;
    std::uint64_t left;
    bool nextKnown;
    std::uint64_t more;
    std::uint64_t next;
};

} // namespace

// Worked by hand: left = count - recommended count; more = ceil((N + 1) * c / b) - count;
// next = floor((count + more) * b / c).
TEST(CalculateLeftover, WhatTheResultsImply)
{
    const TLeftoverCase cases[] = {
        {"10", "300", "1000", 0, true, 4, 4},     // buys exactly 3; 14 crops buy 4
        {"11", "300", "1000", 1, true, 3, 4},
        {"12", "250", "1000", 0, true, 4, 4},     // buys exactly 3; 16 buy 4
        {"1", "100", "1000", 1, true, 9, 1},      // buys nothing; 10 buy the first
        {"100", "50", "750", 11, true, 5, 7},     // recommended 89 as shown, not 90; 105 buy 7
        {"500", "20", "1500", 50, true, 25, 7},   // recommended 450; 525 buy 7
        {"$C", "700", "1000", 1, true, 1, 9},
        {"1", "2", "1", 0, true, 1, 4},           // one crop buys two items: 2 then 4, never 3
        {"3", "5", "2", 1, true, 1, 10},          // 7 and 2; 4 crops buy 10     // 12 by the integer rule: 8 and 11; 13 buy 9
        // The next reward needs exactly the largest count there is.
        {"7", "1", "2147483647", 7, true, 2147483640, 1},
        {"2147483646", "2147483647", "2147483647", 0, true, 1, 2147483647},
        // A product near 2^61: N = 2305843008139952 with remainder 128; one crop more adds
        // 2147483647 to the product.
        {"1073741824", "2147483647", "1000", 1, true, 1, 2305843010287435},
        // The next reward needs a count above 2,147,483,647.
        {"2147483647", "1", "1", 0, false, 0, 0},
        {"2147483647", "2147483647", "2147483647", 0, false, 0, 0},
        {"2147483647", "2147483647", "2", 1, false, 0, 0},
    };
    for (const TLeftoverCase &c : cases) {
        const std::optional<TLeftover> got = CalculateLeftover(c.count, c.cropPrice, c.rewardPrice);
        const std::string where = std::string(c.count) + ' ' + c.cropPrice + ' ' + c.rewardPrice;
        ASSERT_TRUE(got.has_value()) << where;
        EXPECT_EQ(got->Left, c.left) << where;
        EXPECT_EQ(got->NextKnown, c.nextKnown) << where;
        EXPECT_EQ(got->More, c.more) << where;
        EXPECT_EQ(got->Next, c.next) << where;
    }
}

TEST(CalculateLeftover, NothingWhereTheResultsAreADataError)
{
    for (const auto &[a, b, c] : {std::array<const char *, 3>{"0", "300", "1000"},
                                  {"", "300", "1000"},
                                  {"12 ", "300", "1000"},
                                  {"10", "-300", "1000"},
                                  {"10", "300", ""},
                                  {"2147483648", "1", "1"}})
        EXPECT_FALSE(CalculateLeftover(a, b, c).has_value()) << '"' << a << "\" \"" << b << "\" \"" << c << '"';
}

// Against the results themselves: the count plus `more` gives `next` reward items, more than
// now, one crop fewer does not, and what is left is the count less the recommended count shown.
TEST(CalculateLeftover, AgreesWithTheResultsOnAGrid)
{
    for (int a = 1; a <= 60; ++a)
        for (int b = 1; b <= 60; ++b)
            for (int c = 1; c <= 200; c += 3) {
                const std::string sa = std::to_string(a), sb = std::to_string(b), sc = std::to_string(c);
                const TCalcResult now = CalculateReward(sa, sb, sc);
                const std::optional<TLeftover> got = CalculateLeftover(sa, sb, sc);
                ASSERT_TRUE(got && got->NextKnown) << sa << ' ' << sb << ' ' << sc;
                ASSERT_EQ(got->Left, std::stoull(sa) - std::stoull(now.CorpsOptimal))
                    << sa << ' ' << sb << ' ' << sc;
                ASSERT_GE(got->More, 1u);
                const std::string more = std::to_string(a + got->More);
                const std::string fewer = std::to_string(a + got->More - 1);
                ASSERT_EQ(CalculateReward(more, sb, sc).RewardCount, std::to_string(got->Next))
                    << sa << ' ' << sb << ' ' << sc;
                ASSERT_EQ(CalculateReward(fewer, sb, sc).RewardCount, now.RewardCount)
                    << sa << ' ' << sb << ' ' << sc;
                ASSERT_GT(got->Next, std::stoull(now.RewardCount));
            }
}

// The texts are the numbers written in decimal, on every input the text rule reads, the
// data-error inputs included.
TEST(CalculateRewardCounts, AreWhatTheTextsShowOnAGrid)
{
    for (int a = -1; a <= 70; ++a)
        for (int b = -1; b <= 70; b += 1)
            for (int c = -1; c <= 260; c += 7) {
                const TCalcResult text = CalculateReward(std::to_string(a), std::to_string(b), std::to_string(c));
                const std::optional<TRewardCounts> counts = CalculateRewardCounts(a, b, c);
                if (!counts) {
                    ASSERT_EQ(text.RewardCount, kDataError) << a << ' ' << b << ' ' << c;
                    continue;
                }
                ASSERT_EQ(text.RewardCount, std::to_string(counts->RewardCount)) << a << ' ' << b << ' ' << c;
                ASSERT_EQ(text.CorpsOptimal, std::to_string(counts->CorpsOptimal)) << a << ' ' << b << ' ' << c;
            }
    const std::optional<TRewardCounts> largest = CalculateRewardCounts(INT32_MAX, INT32_MAX, 1);
    ASSERT_TRUE(largest);
    EXPECT_EQ(largest->RewardCount, std::uint64_t{INT32_MAX} * INT32_MAX);
    EXPECT_EQ(largest->CorpsOptimal, std::uint64_t{INT32_MAX});
}

TEST(CropsMissingFor, TheFewestMoreCropsThatReachTheTarget)
{
    struct {
        const char *name;
        std::int32_t target, count, b, c;
        std::optional<std::uint64_t> missing;
    } cases[] = {
        {"reached exactly", 3, 10, 300, 1000, 0},
        {"passed", 2, 11, 300, 1000, 0},
        {"one short of a whole price", 4, 11, 300, 1000, 3},     // 14 crops buy 4, 13 buy 3
        {"far", 100, 10, 300, 1000, 324},                          // ceil(100000 / 300) = 334
        {"one crop buys two", 5, 1, 2, 1, 2},                      // 3 crops buy 6, 2 buy 4
        {"needs exactly the largest count", 1, 7, 1, INT32_MAX, std::uint64_t{INT32_MAX} - 7},
        {"needs more than a count can be", 2, 7, 1, INT32_MAX, std::nullopt},
        {"largest target, cheap reward", INT32_MAX, 1, 1, 1, std::uint64_t{INT32_MAX} - 1},
        {"no target", 0, 10, 300, 1000, std::nullopt},
        {"bad count", 3, 0, 300, 1000, std::nullopt},
        {"bad price", 3, 10, -1, 1000, std::nullopt},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(CropsMissingFor(c.target, c.count, c.b, c.c), c.missing) << c.name;
        if (c.missing && *c.missing > 0) {
            // By the calculation itself: that many more reach the target, one fewer does not.
            const std::int64_t enough = c.count + static_cast<std::int64_t>(*c.missing);
            EXPECT_GE(CalculateRewardCounts(static_cast<std::int32_t>(enough), c.b, c.c)->RewardCount,
                      std::uint64_t(c.target)) << c.name;
            EXPECT_LT(CalculateRewardCounts(static_cast<std::int32_t>(enough - 1), c.b, c.c)->RewardCount,
                      std::uint64_t(c.target)) << c.name;
        }
    }
}
