/*
 * Checks the text and colour rules for labels with tables of inputs and expected results: grouping
 * digits, padding a level, cutting a quality word off a name, and colouring a price by its length.
 * Each check prints its input, so a failing row can be found.
 */
#include "render/label_format.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {
// The smallest value has no positive counterpart in 32 bits, so a formatter that simply negates
// its argument would overflow on it.
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
} // namespace

TEST(FormatThousands, GroupsDigitsInThreesFromTheRight)
{
    struct Case { std::int32_t value; const char *expected; } cases[] = {
        {0, "0"}, {1, "1"}, {999, "999"}, {1000, "1,000"}, {12345, "12,345"},
        {100000, "100,000"}, {999999, "999,999"}, {1234567, "1,234,567"},
        {12345678, "12,345,678"}, {123456789, "123,456,789"}, {kMax, "2,147,483,647"},
        // The sign stands in front and never counts toward the threshold.
        {-1, "-1"}, {-999, "-999"}, {-1000, "-1,000"}, {-1234, "-1,234"},
        {-100000, "-100,000"}, {kMin, "-2,147,483,648"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FormatThousands(c.value), c.expected) << c.value;
}

TEST(FormatLevel, PadsToTheWidthAndNeverCuts)
{
    // The dot counts toward the width and blanks go on the right: 1 at width 3 gives "1. ", while
    // 100 already takes four characters and stays whole. A width of 0 or less adds nothing.
    struct Case { std::int32_t value; int width; const char *expected; } cases[] = {
        {1, 3, "1. "}, {9, 3, "9. "}, {5, 3, "5. "}, {42, 3, "42."}, {100, 3, "100."},
        {-1, 3, "-1."}, {-10, 3, "-10."}, {7, 5, "7.   "}, {7, 0, "7."}, {7, -4, "7."},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FormatLevel(c.value, c.width), c.expected) << c.value << " width " << c.width;
}

TEST(SplitQuality, CutsALeadingQualityWordAndItsSpace)
{
    struct Case { const char *name; const char *nameAfter; const char *quality; } cases[] = {
        {"Ripe Potato", "Potato", "Ripe"},
        {"MATURE Wheat Seed", "Wheat Seed", "MATURE"},
        {"Alternative  Corn", " Corn", "Alternative"},
        {"ripe Potato", "Potato", "ripe"},
        {"RIPE Potato", "Potato", "RIPE"},
        {"mAtUrE Beet", "Beet", "mAtUrE"},
        {"Potato", "Potato", ""},
        {"Ripened Potato", "Ripened Potato", ""},
        {" Ripe Potato", " Ripe Potato", ""},
        {"Ripe", "Ripe", ""},
        {"Rip Potato", "Rip Potato", ""},
        {"Ripe ", "", "Ripe"},
        // Blanks other than the space are trimmed off the word before comparing.
        {"\tRipe Potato", "Potato", "Ripe"},
    };
    for (const auto &c : cases) {
        // A fresh copy for each row, because SplitQuality shortens its argument in place and
        // returns the word as it was spelled. Without a space after it, the word stays in the
        // name.
        std::string name = c.name;
        const std::string quality = SplitQuality(name);
        EXPECT_EQ(name, c.nameAfter) << '"' << c.name << '"';
        EXPECT_EQ(quality, c.quality) << '"' << c.name << '"';
    }
}

TEST(CostColor, ColoursPricesAbove9999ByDigitCount)
{
    // Values are 0xRRGGBB. The colours repeat every four digits: 9 digits look like 5, and 10 like
    // 6.
    struct Case { std::int32_t price; std::uint32_t focused; std::uint32_t other; } cases[] = {
        {10000, 0x00FFFF, 0x0000FF},      // 5 digits: aqua / blue
        {99999, 0x00FFFF, 0x0000FF},
        {100000, 0xFF00FF, 0x800000},     // 6: fuchsia / maroon
        {1000000, 0xFFFF00, 0x808000},    // 7: yellow / olive
        {12345678, 0x00FF00, 0x008000},   // 8: lime / green
        {123456789, 0x00FFFF, 0x0000FF},  // 9: aqua / blue
        {kMax, 0xFF00FF, 0x800000},       // 10: fuchsia / maroon
    };
    for (const auto &c : cases) {
        EXPECT_EQ(CostColor(c.price, true), c.focused) << c.price;
        EXPECT_EQ(CostColor(c.price, false), c.other) << c.price;
    }
}

TEST(CostColor, KeepsTheCurrentColourUpTo9999)
{
    // An empty result means no change of colour. Negative prices belong here too, however many
    // digits they have.
    for (const std::int32_t price : {9999, 1000, 1, 0, -1, -100000, kMin}) {
        EXPECT_FALSE(CostColor(price, true).has_value()) << price;
        EXPECT_FALSE(CostColor(price, false).has_value()) << price;
    }
}
