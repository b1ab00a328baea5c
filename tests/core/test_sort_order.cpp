#include "model/sort_order.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

// In file order. Levels and prices of 0 or below are unset; the names try the folding rules:
// Latin letters fold (apple before Banana, rose equal to ROSE), Cyrillic ones do not (Ягода,
// capital Я 0xDF, before арбуз, small а 0xE0), bytes compare unsigned (Zeta before Ягода), and
// a prefix comes first (Rose before Rose Hip).
std::vector<TCorps> Crops()
{
    const struct {
        int level;
        const char *name;
        int cost;
    } rows[] = {
        {12, "Rose", 300},
        {5, "apple", 1000},
        {-1, "Banana", 300},
        {5, "ROSE", 0},
        {0, "\xDF\xE3\xEE\xE4\xE0", -1}, // Ягода
        {3, "\xE0\xF0\xE1\xF3\xE7", 50}, // арбуз
        {12, "Zeta", INT_MAX},
        {-1, "Rose Hip", 300},
    };
    std::vector<TCorps> crops;
    for (const auto &r : rows) {
        TCorps c;
        c.Level = r.level;
        c.Name = r.name;
        c.Cost = r.cost;
        crops.push_back(c);
    }
    return crops;
}

struct TSortCase {
    const char *name;
    TSortOrder order;
    std::vector<int> positions;
};

class SortOrder : public ::testing::TestWithParam<TSortCase> {};

TEST_P(SortOrder, ListsThePositionsAscendingStableWithUnsetValuesLast)
{
    EXPECT_EQ(SortedPositions(Crops(), GetParam().order), GetParam().positions);
}

INSTANTIATE_TEST_SUITE_P(
    Orders, SortOrder,
    ::testing::Values(TSortCase{"File", TSortOrder::File, {0, 1, 2, 3, 4, 5, 6, 7}},
                      // 3, 5 5, 12 12 as integers; unset -1, 0, -1 last in file order
                      TSortCase{"Level", TSortOrder::Level, {5, 1, 3, 0, 6, 2, 4, 7}},
                      TSortCase{"Name", TSortOrder::Name, {1, 2, 0, 3, 7, 6, 4, 5}},
                      // 50, 300 300 300, 1000, INT_MAX; unset 0, -1 last
                      TSortCase{"Cost", TSortOrder::Cost, {5, 0, 2, 7, 1, 6, 3, 4}}),
    [](const ::testing::TestParamInfo<TSortCase> &info) { return std::string(info.param.name); });

// Long enough for an unstable sort to reorder equal keys.
TEST(SortOrder, EqualKeysKeepFileOrderInALongList)
{
    std::vector<TCorps> crops(300);
    for (std::size_t i = 0; i < crops.size(); ++i) {
        crops[i].Level = static_cast<int>(3 - i % 3); // 3 2 1 3 2 1 ...
        crops[i].Cost = crops[i].Level;
        crops[i].Name = i % 2 ? "rose" : "ROSE";
    }
    for (TSortOrder order : {TSortOrder::Level, TSortOrder::Name, TSortOrder::Cost}) {
        const std::vector<int> sorted = SortedPositions(crops, order);
        ASSERT_EQ(sorted.size(), crops.size());
        for (std::size_t i = 1; i < sorted.size(); ++i) {
            const TCorps &a = crops[static_cast<std::size_t>(sorted[i - 1])];
            const TCorps &b = crops[static_cast<std::size_t>(sorted[i])];
            if (a.Level == b.Level || order == TSortOrder::Name)
                EXPECT_LT(sorted[i - 1], sorted[i]) << "at " << i;
            else
                EXPECT_LT(a.Level, b.Level) << "at " << i;
        }
    }
}

} // namespace
