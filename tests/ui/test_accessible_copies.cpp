// The link copies as an assistive technology makes them, through the controls' accessible
// actions, and what the mouse's right button does beside the keyboard's copy menus.

#include "model/cp1251.h"
#include "model/link_template.h"
#include "support/recording_clipboard.h"
#include "support/user_input.h"
#include "support/window_fixture.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QCoreApplication>
#include <QMenu>
#include <QPushButton>
#include <functional>

namespace {

// The reward radio buttons list their copy action under this name. The right-button test also uses
// it as a prefix, to tell copy items from an edit's own menu items.
const QString Copy = QStringLiteral("Копировать ссылку");

class AccessibleCopies : public TUiFixture {
protected:
    void SetUp() override
    {
        TUiFixture::SetUp();
        WriteCatalogue(WindowsText(CopyCorps), WindowsText(CopyRewards));
        // The link file's name is derived from the program's own path. It has to be on disk before
        // Open, because it is read at start-up, as the catalogue is.
        WriteFile(LinkFileName(QCoreApplication::applicationFilePath()), WindowsText(LinkPerControl));
        WriteIcon(QStringLiteral("corps"), QStringLiteral("rose"), Qt::red);
        WriteIcon(QStringLiteral("rewards"), QStringLiteral("silk"), Qt::blue);
        Open();
        Window->SetClipboard(Clipboard);
    }
    void TearDown() override
    {
        // An error box that a test did not expect fails it here. ADD_FAILURE does not return, so
        // each box is reported and the base TearDown still runs.
        for (const QString &e : Errors)
            ADD_FAILURE() << "error box: " << e.toStdString();
        TUiFixture::TearDown();
    }

    // Runs the accessible action `action` of `control`; the copies it made.
    std::vector<QString> Act(QWidget *control, const QString &action)
    {
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(control);
        QAccessibleActionInterface *actions = iface ? iface->actionInterface() : nullptr;
        if (!actions) {
            // An empty result alone would look like an action that copied nothing, which the first
            // loop of EachActionMakesTheCopyOfItsControlOnce expects, so a missing interface or
            // action is recorded as a failure too.
            ADD_FAILURE() << control->objectName().toStdString() << " has no actions";
            return {};
        }
        if (!actions->actionNames().contains(action)) {
            ADD_FAILURE() << control->objectName().toStdString() << " has no action " << action.toStdString();
            return {};
        }
        // Clearing first makes the result the copies of this one action, and lets a test look at
        // Clipboard afterwards for what its last Act did.
        Clipboard.Copies.clear();
        actions->doAction(action);
        return Clipboard.Copies;
    }

    TRecordingClipboard Clipboard;
};

// Control is the object name that findChild looks up. In Copied, %O stands for the text of
// CorpsOptimal.
struct TAction {
    const char *Control;
    QString Action;
    QString Copied; // with the count 7, Роза chosen and Шёлк checked; %R is the reward count
};

const std::vector<TAction> &Actions()
{
    const QString press = QAccessibleActionInterface::pressAction();
    // Reward1 and Reward2 end in fixed numbers. The optimum and the reward count are worked out by
    // the window, so their rows hold placeholders that the test fills in.
    static const std::vector<TAction> actions = {
        {"CorpsIcon", press, QStringLiteral("CorpsIcon|rose|Роза|7")},
        {"CorpsOptimalLabel", press, QStringLiteral("CorpsOptimalLabel|rose|Роза|%O")},
        {"Reward1", Copy, QStringLiteral("Reward1|silk|Шёлк|40")},
        {"Reward2", Copy, QStringLiteral("Reward2|none|Amber|25")},
        {"Reward1Icon", press, QStringLiteral("Reward1Icon|silk|Шёлк|40")},
        {"Reward2Icon", press, QStringLiteral("Reward2Icon|none|Amber|25")},
        {"RewardCountLabel", press, QStringLiteral("RewardCountLabel|silk|Шёлк|%R")},
        {"RewardIcon", press, QStringLiteral("RewardIcon|silk|Шёлк|%R")},
    };
    return actions;
}

TEST_F(AccessibleCopies, EachActionMakesTheCopyOfItsControlOnce)
{
    // With no crop chosen the actions must exist yet copy nothing. This pass also proves that each
    // control can be found, so the second loop uses findChild without a check.
    for (const TAction &a : Actions()) {
        auto *control = Window->findChild<QWidget *>(QLatin1String(a.Control));
        ASSERT_NE(control, nullptr) << a.Control;
        EXPECT_TRUE(Act(control, a.Action).empty()) << "no crop chosen: " << a.Control;
    }

    ClickRow(Window->CorpsList, 0);
    QTest::mouseClick(Window->CorpsCount, Qt::LeftButton);
    QTest::keyClicks(Window->CorpsCount, QStringLiteral("7"));
    // The test never clicks Reward1, so the check comes from the window itself. The
    // RewardCountLabel and RewardIcon rows expect Шёлк and would be wrong without it.
    ASSERT_TRUE(Window->Reward1->isChecked());
    for (const TAction &a : Actions()) {
        // The table is shared and const, so the placeholders are replaced in a copy. If
        // RewardCount shows 12, "RewardIcon|silk|Шёлк|%R" becomes "RewardIcon|silk|Шёлк|12": the
        // link must agree with the screen, whatever the sum is.
        QString expected = a.Copied;
        expected.replace(QStringLiteral("%O"), Window->CorpsOptimal->text())
            .replace(QStringLiteral("%R"), Window->RewardCount->text());
        // Comparing with a vector of one element fails on no copy and on a second copy alike.
        EXPECT_EQ(Act(Window->findChild<QWidget *>(QLatin1String(a.Control)), a.Action), std::vector<QString>{expected})
            << a.Control;
    }
    // A copy leaves the choice of reward as it was.
    EXPECT_TRUE(Window->Reward1->isChecked());
}

TEST_F(AccessibleCopies, ControlsKeepTheirRoleAndAreNamedAfterWhatTheyShow)
{
    struct TName {
        QWidget *Control;
        QAccessible::Role Role;
        QString Before, After; // names before a crop is chosen and after
    };
    TfrmMain &w = *Window;
    // The two labels' own texts are read here, before a crop is chosen, and serve as both names,
    // so choosing a crop must not change them.
    const std::vector<TName> names = {
        {w.CorpsIcon, QAccessible::Graphic, QStringLiteral("Изображение всходов"), QStringLiteral("Роза")},
        {w.Reward1Icon, QAccessible::Graphic, QStringLiteral("Изображение награды 1"), QStringLiteral("Шёлк")},
        {w.Reward2Icon, QAccessible::Graphic, QStringLiteral("Изображение награды 2"), QStringLiteral("Amber")},
        {w.RewardIcon, QAccessible::Graphic, QStringLiteral("Изображение выбранной награды"), QStringLiteral("Шёлк")},
        {w.CorpsOptimalLabel, QAccessible::StaticText, w.CorpsOptimalLabel->text(), w.CorpsOptimalLabel->text()},
        {w.RewardCountLabel, QAccessible::StaticText, w.RewardCountLabel->text(), w.RewardCountLabel->text()},
        {w.Reward2, QAccessible::RadioButton, QStringLiteral("Награда 2"), QStringLiteral("Amber")},
    };
    const auto name = [](QWidget *c) { return QAccessible::queryAccessibleInterface(c)->text(QAccessible::Name); };
    for (const TName &n : names) {
        EXPECT_EQ(QAccessible::queryAccessibleInterface(n.Control)->role(), n.Role) << n.Control->objectName().toStdString();
        EXPECT_EQ(name(n.Control), n.Before) << n.Control->objectName().toStdString();
    }
    ClickRow(w.CorpsList, 0);
    for (const TName &n : names)
        EXPECT_EQ(name(n.Control), n.After) << n.Control->objectName().toStdString();

    // A name set on the control wins.
    w.CorpsIcon->setAccessibleName(QStringLiteral("Всход"));
    // The crop is still chosen, so without the name set above this would be Роза.
    EXPECT_EQ(name(w.CorpsIcon), QStringLiteral("Всход"));
}

// The radio button's own interface: its state follows the check, and toggling it is a user's
// click, which chooses that reward.
TEST_F(AccessibleCopies, ARadioButtonKeepsItsStateAndToggleAction)
{
    ClickRow(Window->CorpsList, 0);
    QTest::mouseClick(Window->CorpsCount, Qt::LeftButton);
    QTest::keyClicks(Window->CorpsCount, QStringLiteral("10"));
    // Read after the count is typed, so that the later difference can come only from the change of
    // reward.
    const QString silkCount = Window->RewardCount->text();
    // The interface stays valid while its widget lives, and state() is asked again on each call,
    // so the same pointer shows the check before and after the toggle.
    QAccessibleInterface *reward2 = QAccessible::queryAccessibleInterface(Window->Reward2);
    EXPECT_TRUE(reward2->state().checkable);
    EXPECT_FALSE(reward2->state().checked);
    Act(Window->Reward2, QAccessibleActionInterface::toggleAction());
    EXPECT_TRUE(Window->Reward2->isChecked());
    EXPECT_FALSE(Window->Reward1->isChecked());
    EXPECT_TRUE(reward2->state().checked);
    EXPECT_NE(Window->RewardCount->text(), silkCount) << "the results were not worked out again";
    // Act emptied the list just before the toggle, so this says that toggling copies nothing.
    EXPECT_TRUE(Clipboard.Copies.empty());
}

// The copy menus are the keyboard's: the right button does what it did before.
TEST_F(AccessibleCopies, TheRightButtonOpensNoCopyMenu)
{
    TfrmMain &w = *Window;
    ClickRow(w.CorpsList, 0);
    const auto rightClick = [](QWidget *w) {
        User::Click(w, Qt::RightButton, w->rect().center());
        // The cast gives null both when no popup is open and when the popup is not a menu; either
        // way the list of items stays empty.
        QMenu *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QStringList items;
        if (menu) {
            for (QAction *a : menu->actions())
                items << a->text();
            // The texts are taken before closing, since a context menu may delete itself on close.
            // Left open, it would catch the next control's click.
            menu->close();
        }
        return items;
    };
    // The list is clicked through its viewport, the widget that receives the mouse in a scroll
    // area. The casts give the braced list a single element type.
    for (QWidget *control : {static_cast<QWidget *>(w.CorpsList->viewport()), static_cast<QWidget *>(w.Reward1),
                             static_cast<QWidget *>(w.Calculate), static_cast<QWidget *>(w.CorpsIcon)})
        EXPECT_EQ(rightClick(control), QStringList()) << control->objectName().toStdString();
    // An edit's own menu, without the copies.
    const QStringList editMenu = rightClick(w.CorpsCount);
    // Without this check, a menu that never opened would pass the loop below with nothing
    // compared.
    EXPECT_FALSE(editMenu.isEmpty());
    for (const QString &item : editMenu)
        EXPECT_FALSE(item.startsWith(Copy)) << item.toStdString();
    // Act is not used in this test, so the list covers every right click made above: none of them
    // copied directly either.
    EXPECT_TRUE(Clipboard.Copies.empty());
}

} // namespace
