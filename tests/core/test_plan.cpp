/*
 * Follows a plan of crops from its rows to the text put in chat: adding and editing rows, working
 * out each row's figures, summing them per reward and formatting the result. Sample supplies a
 * small catalogue and Evaluate turns a plan into one TRowFigures per row. The later tests pass
 * those figures to PlanTotals, and both results to PlanChatText. A figure names its reward by
 * index into RewardData, so one catalogue has to serve the whole chain.
 */
#include "model/plan.h"
#include "model/plan_text.h"
#include "model/link_template.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Three crops for one reward, one for another; "Lost Seed" names a reward the catalogue lacks.
TCatalogue Sample()
{
    TCatalogue catalogue;
    // The number after a crop's name is its price; the two names after that are its rewards for
    // TRewardSlot::First and TRewardSlot::Second.
    catalogue.CorpsData = {
        {5, "Ripe Rose", 300, "Tin Ore", "Silk", false, "rose"},
        {2, "Alternative Corn", 50, "Silk", "Tin Ore", true, "corn"},
        {7, "Mature Pepper", 700, "Tin Ore", "Silk", false, "pepper"},
        {1, "Lost Seed", 10, "Gold", "Tin Ore", false, "seed"},
    };
    // The order counts: results refer to Tin Ore as 0 and Silk as 1.
    catalogue.RewardData = {{"Tin Ore", 1000, "tin"}, {"Silk", 750, "silk"}};
    return catalogue;
}

std::vector<TRowFigures> Evaluate(const TCatalogue &catalogue, const TPlan &plan)
{
    // Rows that are not valid get figures too, so leaving them out is up to PlanTotals and
    // PlanChatText.
    std::vector<TRowFigures> figures;
    for (const TPlanRow &row : plan.Rows())
        figures.push_back(EvaluatePlanRow(catalogue, row));
    return figures;
}

} // namespace

TEST(PlanAdd, TheSameCropTwiceIsOneRowWithTheCountsAddedAndTheLastReward)
{
    TPlan plan;
    // -2 is neither a row's index nor the -1 that AddCrop gives for no row, so an index left unset
    // would show.
    int row = -2;
    EXPECT_EQ(plan.Add("Ripe Rose", 5, TRewardSlot::First, &row), TPlanAdd::Added);
    EXPECT_EQ(row, 0);
    EXPECT_EQ(plan.Add("Mature Pepper", 9, TRewardSlot::First, &row), TPlanAdd::Added);
    EXPECT_EQ(row, 1);
    // Set between the two additions to show that merging keeps the target, while the count becomes
    // 5 + 6 = 11 and the reward is the later one.
    plan.SetTarget(0, "4");
    EXPECT_EQ(plan.Add(" ripe ROSE ", 6, TRewardSlot::Second, &row), TPlanAdd::Merged); // as FindCorps compares
    EXPECT_EQ(row, 0);
    ASSERT_EQ(plan.Size(), 2u);
    EXPECT_EQ(plan.Rows()[0], (TPlanRow{"Ripe Rose", "11", TRewardSlot::Second, "4"}));

    // A count typed as the integer rule reads it adds up too; one that is not a number gives way.
    plan.SetCount(1, "$A");
    // $A is hexadecimal 10, so the sum is 11, and it is stored in decimal.
    EXPECT_EQ(plan.Add("Mature Pepper", 1, TRewardSlot::First), TPlanAdd::Merged);
    EXPECT_EQ(plan.Rows()[1].Count, "11");
    plan.SetCount(1, "eleven");
    EXPECT_EQ(plan.Add("Mature Pepper", 3, TRewardSlot::First), TPlanAdd::Merged);
    EXPECT_EQ(plan.Rows()[1].Count, "3");
}

TEST(PlanAdd, ASumAboveTheLargestCountChangesNothing)
{
    TPlan plan;
    plan.Add("Ripe Rose", MaxPlanCount - 5, TRewardSlot::First);
    EXPECT_EQ(plan.Add("Ripe Rose", 5, TRewardSlot::Second), TPlanAdd::Merged);
    EXPECT_EQ(plan.Rows()[0].Count, "2147483647");
    // Taken while the reward is Second. The refused call passes First, so the comparison also
    // proves that a sum that does not fit leaves the reward alone.
    const TPlan before = plan;
    int row = -2;
    EXPECT_EQ(plan.Add("Ripe Rose", 1, TRewardSlot::First, &row), TPlanAdd::TooLarge);
    EXPECT_EQ(row, 0);
    EXPECT_EQ(plan, before);
}

TEST(PlanAdd, AFullPlanTakesNoNewCropButStillAddsToItsRows)
{
    TPlan plan;
    for (std::size_t i = 0; i < MaxPlanRows; ++i)
        ASSERT_TRUE(plan.Append({"Crop " + std::to_string(i), "1", TRewardSlot::First, {}}));
    EXPECT_EQ(plan.Add("Ripe Rose", 1, TRewardSlot::First), TPlanAdd::Full);
    EXPECT_EQ(plan.AddCrop("Ripe Rose", TRewardSlot::First), -1);
    EXPECT_FALSE(plan.Append({"Ripe Rose", "1", TRewardSlot::First, {}}));
    // Crop 7 has a row already, so a full plan must not be refused before the name has been looked
    // up.
    EXPECT_EQ(plan.Add("Crop 7", 1, TRewardSlot::First), TPlanAdd::Merged);
    EXPECT_EQ(plan.Size(), MaxPlanRows);
}

TEST(PlanEdit, TextsAreKeptAsTypedWithinWhatALineHolds)
{
    TPlan plan;
    plan.AddCrop("Ripe Rose", TRewardSlot::First);
    EXPECT_EQ(plan.AddCrop("Ripe Rose", TRewardSlot::Second), 0);
    EXPECT_EQ(plan.Rows()[0].Count, "");
    EXPECT_TRUE(plan.SetCount(0, " 12x"));
    // SetCount tells whether the text changed, so the same text again gives false.
    EXPECT_FALSE(plan.SetCount(0, " 12x"));
    EXPECT_EQ(plan.Rows()[0].Count, " 12x");
    // The length is given because the text ends in a zero byte. CR, LF and zero each become one
    // space, so the text stays on one line and keeps its length.
    EXPECT_TRUE(plan.SetTarget(0, std::string("1\r\n2\0", 5)));
    EXPECT_EQ(plan.Rows()[0].Target, "1  2 ");
    plan.SetCount(0, std::string(5000, '7'));
    EXPECT_EQ(plan.Rows()[0].Count.size(), MaxPlanText);
    EXPECT_FALSE(plan.SetCount(3, "1"));
    EXPECT_FALSE(plan.SetReward(-1, TRewardSlot::Second));
    EXPECT_FALSE(plan.RemoveAt(1));
    EXPECT_TRUE(plan.RemoveAt(0));
    EXPECT_TRUE(plan.Empty());
}

// Every figure comes from the calculation the main window shows: the same texts, numbers and
// leftover for the crop's price and the chosen reward's price.
TEST(EvaluatePlanRow, GivesTheCalculationsFiguresForTheChosenReward)
{
    const TCatalogue catalogue = Sample();
    for (const char *count : {"11", "40", "9", "1", " $C", "2147483647"})
        for (const TRewardSlot slot : {TRewardSlot::First, TRewardSlot::Second})
            for (const TCorps &crop : std::vector<TCorps>(catalogue.CorpsData.begin(), catalogue.CorpsData.begin() + 3)) {
                const TRowFigures got = EvaluatePlanRow(catalogue, {crop.Name, count, slot, {}});
                // Lost Seed is left out of the loop because its first reward, Gold, has no price
                // to dereference here.
                const std::string price = std::to_string(*RewardPrice(catalogue, crop, slot));
                const TCalcResult shown = CalculateReward(count, std::to_string(crop.Cost), price);
                // Stops the test on a bad row, since RewardIndex is used below to index
                // RewardData.
                ASSERT_EQ(got.Status, TRowStatus::Valid) << crop.Name << ' ' << count;
                EXPECT_EQ(std::to_string(got.Counts.RewardCount), shown.RewardCount) << crop.Name << ' ' << count;
                EXPECT_EQ(std::to_string(got.Counts.CorpsOptimal), shown.CorpsOptimal) << crop.Name << ' ' << count;
                EXPECT_EQ(got.Leftover.Left, CalculateLeftover(count, std::to_string(crop.Cost), price)->Left);
                EXPECT_EQ(catalogue.RewardData[got.RewardIndex].Name, RewardName(crop, slot));
            }
}

TEST(EvaluatePlanRow, StatusAndTarget)
{
    TCatalogue catalogue = Sample();
    catalogue.CorpsData.push_back({1, "Priceless", -1, "Tin Ore", "Silk", false, "none"});
    // 11 Ripe Rose at 300 are worth 3300, which buys 3 Tin Ore at 1000. A target of 3 is met and
    // gives Missing with 0. A target of 7 needs 7000, so 24 roses, 13 more than there are. The
    // largest target needs over 7 billion roses, more than a count can hold, and is Unreachable. A
    // target that is empty, zero or not a number leaves the row valid.
    struct {
        const char *name;
        TPlanRow row;
        TRowStatus status;
        TTargetState target;
        std::uint64_t missing;
    } cases[] = {
        {"no target", {"Ripe Rose", "11", TRewardSlot::First, ""}, TRowStatus::Valid, TTargetState::None, 0},
        {"target not a number", {"Ripe Rose", "11", TRewardSlot::First, "4 "}, TRowStatus::Valid, TTargetState::None, 0},
        {"target zero", {"Ripe Rose", "11", TRewardSlot::First, "0"}, TRowStatus::Valid, TTargetState::None, 0},
        {"target reached", {"Ripe Rose", "11", TRewardSlot::First, "3"}, TRowStatus::Valid, TTargetState::Missing, 0},
        {"target not reached", {"Ripe Rose", "11", TRewardSlot::First, "7"}, TRowStatus::Valid, TTargetState::Missing, 13},
        {"target out of reach", {"Ripe Rose", "11", TRewardSlot::First, "2147483647"}, TRowStatus::Valid,
         TTargetState::Unreachable, 0},
        {"bad count", {"Ripe Rose", "11 ", TRewardSlot::First, "3"}, TRowStatus::DataError, TTargetState::None, 0},
        {"empty count", {"Ripe Rose", "", TRewardSlot::First, ""}, TRowStatus::DataError, TTargetState::None, 0},
        {"crop without a price", {"Priceless", "5", TRewardSlot::First, ""}, TRowStatus::DataError, TTargetState::None, 0},
        {"crop gone", {"Black Rose", "11", TRewardSlot::First, "3"}, TRowStatus::CropMissing, TTargetState::None, 0},
        {"reward gone", {"Lost Seed", "11", TRewardSlot::First, ""}, TRowStatus::RewardMissing, TTargetState::None, 0},
        {"its other reward is there", {"Lost Seed", "200", TRewardSlot::Second, ""}, TRowStatus::Valid,
         TTargetState::None, 0},
    };
    for (const auto &c : cases) {
        const TRowFigures got = EvaluatePlanRow(catalogue, c.row);
        EXPECT_EQ(got.Status, c.status) << c.name;
        EXPECT_EQ(got.Target, c.target) << c.name;
        EXPECT_EQ(got.Missing, c.missing) << c.name;
    }
}

TEST(PlanTotals, SumValidRowsPerRewardInTheOrderOfFirstAppearance)
{
    const TCatalogue catalogue = Sample();
    TPlan plan;
    plan.Add("Alternative Corn", 40, TRewardSlot::First);  // Silk: 2 (сдать 29: the rounding of the calculation)
    plan.Add("Ripe Rose", 11, TRewardSlot::First);         // Tin Ore: 3 (сдать 10)
    plan.Add("Lost Seed", 5, TRewardSlot::First);          // not in the catalogue
    plan.Add("Mature Pepper", 9, TRewardSlot::First);      // Tin Ore: 6 (сдать 8)
    plan.Add("Black Rose", 9, TRewardSlot::First);         // not in the catalogue
    // This crop has a row already, so no second one appears and its 3 Tin Ore are summed once.
    plan.AddCrop("Ripe Rose", TRewardSlot::First);
    const std::vector<TPlanTotal> totals = PlanTotals(Evaluate(catalogue, plan));
    ASSERT_EQ(totals.size(), 2u);
    // Silk leads in spite of its index 1, because the corn row stands first in the plan.
    EXPECT_EQ(totals[0], (TPlanTotal{1, 2, 29, false}));
    // 3 + 6 rewards for 10 + 8 crops; the two rows not found in the catalogue add nothing.
    EXPECT_EQ(totals[1], (TPlanTotal{0, 9, 18, false}));

    // Rows whose reward counts pass 2^64 - 1 together: the sum stops there, and says so.
    TCatalogue dear;
    dear.RewardData = {{"Tin Ore", 1, "tin"}};
    TPlan huge;
    // At a reward price of 1 each row gives (2^31 - 1)^2 rewards, just under 2^62. Four such rows
    // still fit in 64 bits, so the fifth is the one that saturates the sum.
    for (int i = 0; i < 5; ++i) {
        dear.CorpsData.push_back({1, "Crop " + std::to_string(i), INT32_MAX, "Tin Ore", "", false, ""});
        huge.Add("Crop " + std::to_string(i), INT32_MAX, TRewardSlot::First);
    }
    const std::vector<TPlanTotal> saturated = PlanTotals(Evaluate(dear, huge));
    ASSERT_EQ(saturated.size(), 1u);
    EXPECT_TRUE(saturated[0].Saturated);
    EXPECT_EQ(saturated[0].RewardCount, UINT64_MAX);
    // The hand-in sum is not stopped along with the other: it stays exact at 10737418235.
    EXPECT_EQ(saturated[0].CorpsToHandIn, 5ull * INT32_MAX);
}

TEST(PlanChatText, OnePartPerValidRowThenPerTotal)
{
    const TCatalogue catalogue = Sample();
    TPlan plan;
    plan.Add("Ripe Rose", 11, TRewardSlot::First);
    plan.Add("Black Rose", 3, TRewardSlot::First);
    plan.Add("Mature Pepper", 9, TRewardSlot::First);
    const std::vector<TRowFigures> figures = Evaluate(catalogue, plan);
    const std::vector<TPlanTotal> totals = PlanTotals(figures);

    // Without link lines the built-in texts apply. The crop counts are those to hand in, so 11
    // roses show as 10, and Black Rose leaves no stray separator.
    EXPECT_EQ(PlanChatText({}, catalogue, figures, totals),
              "10 x Ripe Rose \x97 3 x Tin Ore; 8 x Mature Pepper \x97 6 x Tin Ore; "
              "\xC8\xF2\xEE\xE3\xEE: 9 x Tin Ore");
    const std::vector<std::string> links = {
        "PlanRow=[%IconName%] %itemname% %ItemCount% -> %RewardCount% %REWARDNAME%",
        "PlanTotal=%RewardName%: %RewardCount% (%ItemCount%)",
        "PlanJoin=",
    };
    // Placeholders work in any letter case. An empty PlanJoin joins with nothing, unlike a missing
    // one, which gives the built-in separator.
    EXPECT_EQ(PlanChatText(links, catalogue, figures, totals),
              "[rose] Ripe Rose 10 -> 3 Tin Ore[pepper] Mature Pepper 8 -> 6 Tin OreTin Ore: 9 (18)");
    // Two rows and one total are three empty parts, with two separators between them.
    EXPECT_EQ(PlanChatText({"planrow=", "PlanTotal=", "PlanJoin=|"}, catalogue, figures, totals), "||");
    EXPECT_EQ(PlanChatText({}, catalogue, {}, {}), "");
}

TEST(PlanChatText, StopsAtTheBoundOfACopy)
{
    TCatalogue catalogue = Sample();
    catalogue.CorpsData[0].Name = "Ripe Rose" + std::string(2000, '.');
    TPlan plan;
    plan.Add(catalogue.CorpsData[0].Name, 11, TRewardSlot::First);
    const std::vector<TRowFigures> figures = Evaluate(catalogue, plan);
    const std::vector<std::string> links = {"PlanRow=" + std::string(40, 'x') + std::string(40, '%') +
                                            "%ItemName%%ItemName%%ItemName%%ItemName%%ItemName%%ItemName%"
                                            "%ItemName%%ItemName%%ItemName%%ItemName%%ItemName%%ItemName%"};
    // Copies of one row's figures, since adding one crop repeatedly to a plan would merge the
    // rows.
    std::vector<TRowFigures> many(1000, figures[0]);
    // A row expands to 80 + 12 * 2009 = 24188 bytes, so a thousand pass 24 million; that must
    // raise, not give a cut text.
    EXPECT_THROW(PlanChatText(links, catalogue, many, {}), ELinkTooLong);
    many.resize(10);
    // The 40 percent signs name no placeholder and stay in the text. The nine separators take two
    // bytes each.
    EXPECT_EQ(PlanChatText(links, catalogue, many, {}).size(), 10 * (80 + 12 * 2009) + 9 * 2);
}
