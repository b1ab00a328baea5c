/*
 * Drives the rewards editor with simulated clicks and keys, then checks both what the form shows
 * and what ends up in Catalogue.RewardData. A test puts records and icon files in place first and
 * opens the form after that, because the form fills its lists from them. Clicking a row copies a
 * record into the cost edit and the icon picker, and only "set" copies those controls back.
 * Several expected values therefore depend on what the controls still hold from an earlier step,
 * so the order of clicks matters.
 */
#include "model/catalogue.h"
#include "model/cp1251.h"
#include "render/row_delegate.h"
#include "support/editor_test_support.h"
#include "ui/frm_corps.h"
#include "ui/frm_rewards.h"
#include "ui/image_box.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

class RewardsEditor : public TEditorTest<TfrmRewards, TReward> {
protected:
    // The two member pointers tell the shared base which list widget and which catalogue vector
    // belong to this editor.
    RewardsEditor() : TEditorTest(&TfrmRewards::RewardList, &TCatalogue::RewardData) {}

    // Appends straight to the catalogue without going through the form. Nothing here refreshes a
    // list already on screen, so call it before Open().
    void AddReward(const std::string &name, int cost, const std::string &icon)
    {
        Catalogue.RewardData.push_back({name, cost, icon});
    }
};

TEST_F(RewardsEditor, WindowFollowsItsDesign)
{
    WriteIconFile("icons/rewards/Gem.png", Qt::red);
    AddReward("Gem", 5, "Gem");
    Open();
    ExpectFrame("frmRewards", " Список вознаграждений", QSize(369, 240));
    ExpectPlacedAsDesigned(*Form, {
        {"RewardList", {8, 8, 177, 225}},       {"rewardbewel", {192, 7, 34, 34}},
        {"RewardIcon", {193, 8, 32, 32}},       {"Label1", {233, 24, 70, 14}},
        {"RewardIconList", {192, 48, 170, 20}}, {"Label2", {193, 80, 102, 14}},
        {"RewardCost", {192, 96, 170, 22}},     {"OK", {193, 128, 33, 25}},
        {"ADD", {233, 128, 33, 25}},            {"DEL", {273, 128, 33, 25}},
    });

    // The form grows by 31 x 60. The list takes all of it (177 + 31 = 208, 225 + 60 = 285), while
    // the cost edit keeps its width and moves right from 192 to 223.
    Form->resize(400, 300);
    EXPECT_EQ(Form->RewardList->geometry(), QRect(8, 8, 208, 285));
    EXPECT_EQ(Form->RewardCost->geometry(), QRect(223, 96, 170, 22));

    ExpectTabOrder({Form->RewardList, Form->RewardIconList, Form->RewardCost, Form->OK, Form->ADD,
                    Form->DEL});

    EXPECT_EQ(Form->RewardList->visualItemRect(Form->RewardList->item(0)).height(), 17);
    EXPECT_EQ(Form->RewardIconList->view()->sizeHintForRow(0), 14);
    EXPECT_EQ(Form->RewardListDrawItem->Kind(), TRowKind::EditorReward);
    EXPECT_EQ(Form->RewardIconListDrawItem->Kind(), TRowKind::RewardIconDropDown);

    EXPECT_EQ(Form->RewardList->font().family(), "Terminal");
    EXPECT_EQ(Form->palette().color(QPalette::WindowText), QColor(Qt::black));
    // Until a reward is shown, the edit holds its own name as text, which is not a number.
    EXPECT_EQ(Form->RewardCost->text(), "RewardCost");

    // A QDialog normally closes on Escape; this form has to stay open.
    QTest::keyClick(Form->RewardCost, Qt::Key_Escape);
    EXPECT_TRUE(Form->isVisible());
    // QPointer turns null when its object is destroyed, so this proves that closing only hides the
    // form.
    QPointer<TfrmRewards> alive(Form.get());
    Form->close();
    EXPECT_FALSE(Form->isVisible());
    EXPECT_FALSE(alive.isNull());
}

TEST_F(RewardsEditor, AddThenSetOnFirstShowingStoresMinusOneAndNoIcon)
{
    AddReward("Gem", 5, "Gem");
    WriteIconFile("icons/rewards/Gem.png", Qt::red);
    Open();
    const TPromptSeen seen = Add("  Shell ");
    EXPECT_EQ(seen.Title, "Вознаграждения");
    EXPECT_EQ(seen.Label, "Введите название");
    EXPECT_EQ(seen.Selected, "new reward");
    EXPECT_EQ(seen.MaxLength, 255);
    EXPECT_EQ(Rows(), QStringList({"Gem", "Shell"}));
    EXPECT_EQ(Form->RewardList->SelectedRow(), 1);

    // No reward has been shown, so the edit's text is not a number and is stored as -1. The picker
    // has no selection either, so the icon is empty although Gem.png exists.
    ClickButton(Form->OK);
    EXPECT_EQ(Catalogue.RewardData[1], (TReward{"Shell", -1, ""}));
    EXPECT_EQ(Form->focusWidget(), Form->RewardList);
}

TEST_F(RewardsEditor, SetRightAfterAddCopiesTheRewardShownBefore)
{
    AddReward("Gem", 5, "gem");
    WriteIconFile("icons/rewards/Gem.png", Qt::red);
    Open();
    ClickRow(Form->RewardList, 0);
    EXPECT_EQ(Form->RewardIconList->currentText(), "Gem") << "icon names differing in case";
    Add("Shell");
    // Adding selects the new row without showing it, so the controls still hold Gem's values. The
    // stored icon is "Gem", as the picker spells it, not "gem" as in the first record.
    ClickButton(Form->OK);
    EXPECT_EQ(Catalogue.RewardData[1], (TReward{"Shell", 5, "Gem"}));
}

TEST_F(RewardsEditor, PromptAnswersThatAddNothing)
{
    // The second answer differs from the preset "new reward" only in case and still counts as
    // unchanged.
    const TPromptAnswer answers[] = {
        {"cancel", "Shell", false},
        {"preset in other case", "New REWARD", true},
        {"blanks only", "  ", true},
    };
    Open();
    ExpectAnswersAddNothing(answers);
}

TEST_F(RewardsEditor, ClickShowsTheRewardAndSetWritesItBack)
{
    WriteIconFile(QStringLiteral("icons/rewards/Ягода.png"), Qt::red);
    WriteIconFile("icons/rewards/Shell.png", Qt::green);
    AddReward("Berry", 12, Cp("Ягода"));
    AddReward("Pearl", 3, Cp("ЯГОДА"));
    AddReward("Stone", 4, "NotInFolder");
    Open();

    ClickRow(Form->RewardList, 0);
    EXPECT_EQ(Form->RewardIcon->Picture().pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(Form->RewardCost->text(), "12");
    EXPECT_EQ(Form->RewardIconList->currentText(), "Ягода");

    ClickRow(Form->RewardList, 1);
    EXPECT_EQ(Form->RewardIconList->currentText(), "Ягода") << "Cyrillic case is ignored";

    // An icon that is not in the folder leaves the picker without a selection, so "set"
    // stores an empty icon name.
    ClickRow(Form->RewardList, 2);
    EXPECT_EQ(Form->RewardIconList->currentIndex(), -1);
    EXPECT_FALSE(Form->RewardIcon->HasPicture());
    ClickButton(Form->OK);
    EXPECT_EQ(Catalogue.RewardData[2], (TReward{"Stone", 4, ""}));

    ClickRow(Form->RewardList, 0);
    // The picker lists Shell before Ягода, so one step up from Ягода lands on Shell.
    QTest::keyClick(Form->RewardIconList, Qt::Key_Up);
    EXPECT_EQ(Form->RewardIconList->currentText(), "Shell");
    EXPECT_EQ(Form->RewardIcon->Picture().pixelColor(0, 0), QColor(Qt::green));
    EXPECT_EQ(Catalogue.RewardData[0].Icon, Cp("Ягода")) << "changed before set";
    // A 0x prefix is read as hexadecimal, so 0x10 is stored as 16.
    Retype(Form->RewardCost, "0x10");
    ClickButton(Form->OK);
    EXPECT_EQ(Catalogue.RewardData[0], (TReward{"Berry", 16, "Shell"}));
}

TEST_F(RewardsEditor, DuplicateNamesResolveToTheFirstRecordButDeleteByRow)
{
    AddReward("Gem", 10, "");
    Open();
    // A name equal to an existing one except for case is still added as a second record, with cost
    // 0.
    Add("GEM");
    ASSERT_EQ(Catalogue.RewardData.size(), 2u);
    // Row 1 is clicked, but the record is looked up by name without regard to case, so the first
    // Gem and its cost of 10 are shown. "Set" takes the same route: 42 goes to record 0 and record
    // 1 stays at 0.
    ClickRow(Form->RewardList, 1);
    EXPECT_EQ(Form->RewardCost->text(), "10");
    Retype(Form->RewardCost, "42");
    ClickButton(Form->OK);
    EXPECT_EQ(Catalogue.RewardData[0].Cost, 42);
    EXPECT_EQ(Catalogue.RewardData[1].Cost, 0);

    // Deletion goes by row, so the second record is removed and the edited first one survives.
    ClickButton(Form->DEL);
    ASSERT_EQ(Catalogue.RewardData.size(), 1u);
    EXPECT_EQ(Catalogue.RewardData[0], (TReward{"Gem", 42, ""}));
}

TEST_F(RewardsEditor, DeleteSelectsTheFollowingRowOrTheNewLast)
{
    // Each case gives a label, the number of rewards, the row to delete, the names left and the
    // row selected afterwards, where -1 means none.
    const TDeleteCase cases[] = {
        {"middle", 3, 1, {"A", "C"}, 1},
        {"last", 3, 2, {"A", "B"}, 1},
        {"only", 1, 0, {}, -1},
    };
    ExpectDeleteSelects(cases, [this](const std::string &name, int i) { AddReward(name, 10 * (i + 1), ""); });

    // After a middle row went, "set" writes the deleted reward's price into the next one.
    Catalogue.RewardData.clear();
    AddReward("A", 10, "");
    AddReward("B", 20, "");
    AddReward("C", 30, "");
    Open();
    ClickRow(Form->RewardList, 1);
    ClickButton(Form->DEL);
    ClickButton(Form->OK);
    // Deleting B moves C up to row 1 and selects it without showing it. The edit still holds B's
    // 20, which replaces C's 30.
    EXPECT_EQ(Catalogue.RewardData[1], (TReward{"C", 20, ""}));

    // With nothing selected, set and del do nothing.
    Form->close();
    // A new showing starts with no row selected, although the form object is the same.
    Open();
    const TCatalogue before = Catalogue;
    ClickButton(Form->OK);
    ClickButton(Form->DEL);
    EXPECT_EQ(Catalogue, before);
    EXPECT_EQ(Form->RewardCost->text(), "20") << "the edit keeps its text between showings";
}

TEST_F(RewardsEditor, DeletedRewardStillNamedByACropShowsNoSelectionInTheCropEditor)
{
    AddReward("Gem", 5, "");
    AddReward("Shell", 2, "");
    // A crop refers to its rewards by name, so removing Gem leaves a name that matches no record.
    Catalogue.CorpsData.push_back({1, "Beet", 10, "Gem", "Shell", false, ""});
    Open();
    ClickRow(Form->RewardList, 0);
    ClickButton(Form->DEL);
    Form->close();
    EXPECT_EQ(Catalogue.CorpsData[0].Reward1, "Gem") << "deleting a reward leaves the crops";

    TfrmCorps corps(Context, &Main);
    corps.show();
    ClickRow(corps.CorpsList, 0);
    EXPECT_EQ(corps.Reward1List->currentIndex(), -1);
    EXPECT_EQ(corps.Reward2List->currentText(), "Shell");
    // "Set" stores what the two lists show, so the unmatched first reward becomes empty while
    // Shell is kept.
    ClickButton(corps.OK);
    EXPECT_EQ(Catalogue.CorpsData[0].Reward1, "");
    EXPECT_EQ(Catalogue.CorpsData[0].Reward2, "Shell");
}

TEST_F(RewardsEditor, IconPickerListsTheRewardFolder)
{
    // The extension matches in any case, a folder named like an image is listed too, and the crop
    // icon folder is not searched. Sorting ignores case: by character code, "Zinc" would come
    // before "amber".
    WriteIconFile("icons/rewards/Zinc.PNG", Qt::red);
    MakeFolder("icons/rewards/amber.png");
    WriteIconFile("icons/corps/Beet.png", Qt::red);
    Open();
    ASSERT_EQ(Form->RewardIconList->count(), 2);
    EXPECT_EQ(Form->RewardIconList->itemText(0), "amber");
    EXPECT_EQ(Form->RewardIconList->itemText(1), "Zinc");
    Form->close();
    EXPECT_EQ(Form->RewardIconList->count(), 0);
}

} // namespace
