#include "model/catalogue.h"
#include "model/cp1251.h"
#include "render/icon_store.h"
#include "render/row_delegate.h"
#include "render/view_settings.h"
#include "support/editor_test_support.h"
#include "ui/frm_corps.h"
#include "ui/frm_rewards.h"
#include "ui/image_box.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <gtest/gtest.h>
#include <memory>

namespace {

class RewardsEditor : public testing::Test {
protected:
    RewardsEditor()
    {
        Main.setGeometry(300, 200, 440, 264);
        Main.show();
    }

    void Open()
    {
        if (!Form)
            Form = std::make_unique<TfrmRewards>(Context, &Main);
        Form->show();
    }

    void AddReward(const std::string &name, int cost, const std::string &icon)
    {
        Catalogue.RewardData.push_back({name, cost, icon});
    }

    QStringList Rows() const
    {
        QStringList rows;
        for (int i = 0; i < Form->RewardList->count(); ++i)
            rows << Form->RewardList->item(i)->text();
        return rows;
    }
    static void Retype(QLineEdit *edit, const QString &text)
    {
        edit->setFocus();
        edit->selectAll();
        TypeText(edit, text);
    }
    TPromptSeen Add(const QString &typed, bool ok = true)
    {
        return Guard.AnswerPrompt([this] { ClickButton(Form->ADD); }, typed, ok);
    }

    TProgramFolder Folder;
    TCatalogue Catalogue;
    TIconStore Icons{Folder.Path()};
    TViewSettings View;
    TProgramContext Context{Folder.Path(), Catalogue, Icons, View, QColor(Qt::lightGray)};
    TModalGuard Guard;
    QWidget Main;
    std::unique_ptr<TfrmRewards> Form;
};

TEST_F(RewardsEditor, WindowFollowsItsDesign)
{
    Folder.WriteIcon("icons/rewards/Gem.png", Qt::red);
    AddReward("Gem", 5, "Gem");
    Open();
    EXPECT_EQ(Form->objectName(), "frmRewards");
    EXPECT_EQ(Form->windowTitle(), " Список вознаграждений");
    EXPECT_TRUE(Form->windowFlags().testFlag(Qt::Tool));
    EXPECT_EQ(Form->size(), QSize(369, 240));
    ExpectOpensCentredOver(*Form, Main);

    struct Placed {
        const char *Name;
        QRect Rect;
    };
    const Placed design[] = {
        {"RewardList", {8, 8, 177, 225}},      {"rewardbewel", {192, 7, 34, 34}},
        {"RewardIcon", {193, 8, 32, 32}},      {"Label1", {233, 24, 70, 14}},
        {"RewardIconList", {192, 48, 170, 20}}, {"Label2", {193, 80, 102, 14}},
        {"RewardCost", {192, 96, 170, 22}},    {"OK", {193, 128, 33, 25}},
        {"ADD", {233, 128, 33, 25}},           {"DEL", {273, 128, 33, 25}},
    };
    for (const Placed &p : design) {
        auto *w = Form->findChild<QWidget *>(p.Name);
        ASSERT_NE(w, nullptr) << p.Name;
        EXPECT_EQ(w->geometry(), p.Rect) << p.Name;
    }

    Form->resize(400, 300);
    EXPECT_EQ(Form->RewardList->geometry(), QRect(8, 8, 208, 285));
    EXPECT_EQ(Form->RewardCost->geometry(), QRect(223, 96, 170, 22));

    const QWidget *order[] = {Form->RewardList, Form->RewardIconList, Form->RewardCost,
                              Form->OK,         Form->ADD,            Form->DEL};
    const QWidget *w = order[0];
    for (const QWidget *expected : order) {
        EXPECT_EQ(w, expected) << expected->objectName().toStdString();
        do
            w = w->nextInFocusChain();
        while (!(w->focusPolicy() & Qt::TabFocus));
    }

    EXPECT_EQ(Form->RewardList->visualItemRect(Form->RewardList->item(0)).height(), 17);
    EXPECT_EQ(Form->RewardIconList->view()->sizeHintForRow(0), 14);
    EXPECT_EQ(Form->RewardListDrawItem->Kind(), TRowKind::EditorReward);
    EXPECT_EQ(Form->RewardIconListDrawItem->Kind(), TRowKind::RewardIconDropDown);

    EXPECT_EQ(Form->RewardList->font().family(), "Terminal");
    EXPECT_EQ(Form->palette().color(QPalette::WindowText), QColor(Qt::black));
    EXPECT_EQ(Form->RewardCost->text(), "RewardCost");
    for (QPushButton *b : {Form->OK, Form->ADD, Form->DEL})
        EXPECT_FALSE(b->isDefault() || b->autoDefault()) << b->text().toStdString();

    QTest::keyClick(Form->RewardCost, Qt::Key_Escape);
    EXPECT_TRUE(Form->isVisible());
    QPointer<TfrmRewards> alive(Form.get());
    Form->close();
    EXPECT_FALSE(Form->isVisible());
    EXPECT_FALSE(alive.isNull());
}

TEST_F(RewardsEditor, AddThenSetOnFirstShowingStoresMinusOneAndNoIcon)
{
    AddReward("Gem", 5, "Gem");
    Folder.WriteIcon("icons/rewards/Gem.png", Qt::red);
    Open();
    const TPromptSeen seen = Add("  Shell ");
    EXPECT_EQ(seen.Title, "Вознаграждения");
    EXPECT_EQ(seen.Label, "Введите название");
    EXPECT_EQ(seen.Selected, "new reward");
    EXPECT_EQ(seen.MaxLength, 255);
    EXPECT_EQ(Rows(), QStringList({"Gem", "Shell"}));
    EXPECT_EQ(Form->RewardList->SelectedRow(), 1);

    ClickButton(Form->OK);
    EXPECT_EQ(Catalogue.RewardData[1], (TReward{"Shell", -1, ""}));
    EXPECT_EQ(Form->focusWidget(), Form->RewardList);
}

TEST_F(RewardsEditor, SetRightAfterAddCopiesTheRewardShownBefore)
{
    AddReward("Gem", 5, "gem");
    Folder.WriteIcon("icons/rewards/Gem.png", Qt::red);
    Open();
    ClickRow(Form->RewardList, 0);
    EXPECT_EQ(Form->RewardIconList->currentText(), "Gem") << "icon names differing in case";
    Add("Shell");
    ClickButton(Form->OK);
    EXPECT_EQ(Catalogue.RewardData[1], (TReward{"Shell", 5, "Gem"}));
}

TEST_F(RewardsEditor, PromptAnswersThatAddNothing)
{
    struct Case {
        const char *Name;
        QString Typed;
        bool Ok;
    };
    const Case cases[] = {
        {"cancel", "Shell", false},
        {"preset in other case", "New REWARD", true},
        {"blanks only", "  ", true},
    };
    Open();
    for (const Case &c : cases) {
        Add(c.Typed, c.Ok);
        EXPECT_TRUE(Catalogue.RewardData.empty()) << c.Name;
        EXPECT_EQ(Form->RewardList->count(), 0) << c.Name;
    }
}

TEST_F(RewardsEditor, ClickShowsTheRewardAndSetWritesItBack)
{
    Folder.WriteIcon(QStringLiteral("icons/rewards/Ягода.png"), Qt::red);
    Folder.WriteIcon("icons/rewards/Shell.png", Qt::green);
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
    QTest::keyClick(Form->RewardIconList, Qt::Key_Up);
    EXPECT_EQ(Form->RewardIconList->currentText(), "Shell");
    EXPECT_EQ(Form->RewardIcon->Picture().pixelColor(0, 0), QColor(Qt::green));
    EXPECT_EQ(Catalogue.RewardData[0].Icon, Cp("Ягода")) << "changed before set";
    Retype(Form->RewardCost, "0x10");
    ClickButton(Form->OK);
    EXPECT_EQ(Catalogue.RewardData[0], (TReward{"Berry", 16, "Shell"}));
}

TEST_F(RewardsEditor, DuplicateNamesResolveToTheFirstRecordButDeleteByRow)
{
    AddReward("Gem", 10, "");
    Open();
    Add("GEM");
    ASSERT_EQ(Catalogue.RewardData.size(), 2u);
    ClickRow(Form->RewardList, 1);
    EXPECT_EQ(Form->RewardCost->text(), "10");
    Retype(Form->RewardCost, "42");
    ClickButton(Form->OK);
    EXPECT_EQ(Catalogue.RewardData[0].Cost, 42);
    EXPECT_EQ(Catalogue.RewardData[1].Cost, 0);

    ClickButton(Form->DEL);
    ASSERT_EQ(Catalogue.RewardData.size(), 1u);
    EXPECT_EQ(Catalogue.RewardData[0], (TReward{"Gem", 42, ""}));
}

TEST_F(RewardsEditor, DeleteSelectsTheFollowingRowOrTheNewLast)
{
    struct Case {
        const char *Name;
        int Count;
        int Deleted;
        QStringList RowsAfter;
        int SelectedAfter;
    };
    const Case cases[] = {
        {"middle", 3, 1, {"A", "C"}, 1},
        {"last", 3, 2, {"A", "B"}, 1},
        {"only", 1, 0, {}, -1},
    };
    for (const Case &c : cases) {
        Catalogue.RewardData.clear();
        for (int i = 0; i < c.Count; ++i)
            AddReward(std::string(1, char('A' + i)), 10 * (i + 1), "");
        Open();
        ClickRow(Form->RewardList, c.Deleted);
        ClickButton(Form->DEL);
        EXPECT_EQ(Rows(), c.RowsAfter) << c.Name;
        EXPECT_EQ(Form->RewardList->SelectedRow(), c.SelectedAfter) << c.Name;
        EXPECT_EQ(static_cast<int>(Catalogue.RewardData.size()), c.Count - 1) << c.Name;
        Form->close();
    }

    // After a middle row went, "set" writes the deleted reward's price into the next one.
    Catalogue.RewardData.clear();
    AddReward("A", 10, "");
    AddReward("B", 20, "");
    AddReward("C", 30, "");
    Open();
    ClickRow(Form->RewardList, 1);
    ClickButton(Form->DEL);
    ClickButton(Form->OK);
    EXPECT_EQ(Catalogue.RewardData[1], (TReward{"C", 20, ""}));

    // With nothing selected, set and del do nothing.
    Form->close();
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
    ClickButton(corps.OK);
    EXPECT_EQ(Catalogue.CorpsData[0].Reward1, "");
    EXPECT_EQ(Catalogue.CorpsData[0].Reward2, "Shell");
}

TEST_F(RewardsEditor, IconPickerListsTheRewardFolder)
{
    Folder.WriteIcon("icons/rewards/Zinc.PNG", Qt::red);
    Folder.MakeFolder("icons/rewards/amber.png");
    Folder.WriteIcon("icons/corps/Beet.png", Qt::red);
    Open();
    ASSERT_EQ(Form->RewardIconList->count(), 2);
    EXPECT_EQ(Form->RewardIconList->itemText(0), "amber");
    EXPECT_EQ(Form->RewardIconList->itemText(1), "Zinc");
    Form->close();
    EXPECT_EQ(Form->RewardIconList->count(), 0);
}

} // namespace
