// The program with the keyboard alone: every key goes to the active window as the platform
// delivers it, and no mouse event may reach any object of the application.

#include "model/cp1251.h"
#include "model/link_template.h"
#include "support/recording_clipboard.h"
#include "support/window_fixture.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <functional>

namespace {

// Counts what the mouse delivers, to any object.
class TMouseWatch final : public QObject {
public:
    int Count = 0;
    QString First;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::NonClientAreaMouseButtonPress:
            Note(watched, event);
            break;
        case QEvent::ContextMenu:
            if (static_cast<QContextMenuEvent *>(event)->reason() == QContextMenuEvent::Mouse)
                Note(watched, event);
            break;
        default:
            break;
        }
        return false;
    }

private:
    void Note(QObject *watched, QEvent *event)
    {
        if (Count++ == 0)
            First = QStringLiteral("%1 to %2").arg(int(event->type())).arg(watched->objectName());
    }
};

// The main window, set by the fixture.
QPointer<QWidget> MainWindow;

// The window in front: the modal editor while one is shown, otherwise the main window. Windows
// gives it back its activation when a menu or a dialog closes; Qt's minimal platform, on which
// the Windows build's tests run, leaves that to the caller, as it is done here.
QWidget *FrontWindow()
{
    QWidget *front = QApplication::activeModalWidget();
    if (!front)
        front = MainWindow;
    if (front && !QApplication::activePopupWidget() && !front->isActiveWindow()) {
        front->activateWindow();
        if (!QTest::qWaitForWindowActive(front, 200))
            QApplication::setActiveWindow(front); // the minimal platform activates no window
        EXPECT_TRUE(front->isActiveWindow());
    }
    return front;
}

// A key pressed and released in the window in front; Qt sends it on to the window's focus
// widget, or to an open menu. `text` is what the key types (a Cyrillic letter for an access key).
void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}, const QString &text = {})
{
    QWidget *front = FrontWindow();
    ASSERT_NE(front, nullptr);
    // A key that closes a menu may take the menu's window before the key is released.
    const QPointer<QWindow> window = front->windowHandle();
    QTest::sendKeyEvent(QTest::Press, window, key, text, modifiers);
    if (window)
        QTest::sendKeyEvent(QTest::Release, window, key, text, modifiers);
}

// A letter or digit key, typing its character.
void Type(const QString &text)
{
    for (const QChar c : text) {
        const QChar upper = c.toUpper();
        Key(Qt::Key(upper.unicode()), {}, QString(c));
    }
}

// Alt and the access key `letter`.
void AltKey(QChar letter)
{
    Key(Qt::Key(letter.toUpper().unicode()), Qt::AltModifier, QString(letter.toLower()));
}

QWidget *Focus()
{
    QWidget *front = FrontWindow();
    return front ? front->focusWidget() : nullptr;
}

QMenu *OpenMenu()
{
    return qobject_cast<QMenu *>(QApplication::activePopupWidget());
}

class KeyboardOnly : public TUiFixture {
protected:
    void SetUp() override
    {
        TUiFixture::SetUp();
        WriteCatalogue(WindowsText(CopyCorps + ThornCorps), WindowsText(CopyRewards));
        WriteFile(LinkFileName(QCoreApplication::applicationFilePath()), WindowsText(LinkPerControl));
        WriteIcon(QStringLiteral("corps"), QStringLiteral("rose"), Qt::red);
        WriteIcon(QStringLiteral("corps"), QStringLiteral("thorn"), Qt::green);
        WriteIcon(QStringLiteral("rewards"), QStringLiteral("silk"), Qt::blue);
        OpenWithEditors();
        MainWindow = Window.get();
        Window->SetClipboard(Clipboard);
        qApp->installEventFilter(&Mouse);
    }
    void TearDown() override
    {
        qApp->removeEventFilter(&Mouse);
        EXPECT_EQ(Mouse.Count, 0) << "mouse events, the first: " << Mouse.First.toStdString();
        for (const QString &e : Errors)
            ADD_FAILURE() << "error box: " << e.toStdString();
        TUiFixture::TearDown();
    }

    // Opens the focus widget's menu with `opener`, walks down its items with the arrow key to
    // the one called `item` and chooses it with Enter; what that put on the clipboard, which
    // must be one copy.
    QString CopyFromMenu(Qt::Key opener, const QString &item)
    {
        const std::size_t before = Clipboard.Copies.size();
        if (opener == Qt::Key_F10)
            Key(Qt::Key_F10, Qt::ShiftModifier);
        else
            Key(opener);
        QMenu *menu = OpenMenu();
        if (!menu) {
            ADD_FAILURE() << "no menu opened on " << (Focus() ? Focus()->objectName().toStdString() : "nothing");
            return {};
        }
        for (int i = 0; i < menu->actions().size() && !(menu->activeAction() && menu->activeAction()->text() == item); ++i)
            Key(Qt::Key_Down);
        if (!menu->activeAction() || menu->activeAction()->text() != item) {
            ADD_FAILURE() << "no item " << item.toStdString();
            Key(Qt::Key_Escape);
            return {};
        }
        Key(Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_EQ(OpenMenu(), nullptr);
        if (Clipboard.Copies.size() != before + 1) {
            ADD_FAILURE() << item.toStdString() << ": " << Clipboard.Copies.size() - before << " copies";
            return {};
        }
        return Clipboard.Copies.back();
    }

    // Chooses the editor's item from the Edit menu by its access keys, runs `inside` while the
    // editor is shown, and closes it with Alt+F4.
    void InEditorByKeys(QChar item, QDialog *editor, const std::function<void()> &inside)
    {
        WithModal(
            editor,
            [&] {
                AltKey(u'и');
                ASSERT_NE(OpenMenu(), nullptr) << "Alt+И opened no menu";
                Type(QString(item));
            },
            [&] {
                EXPECT_TRUE(QTest::qWaitFor([editor] { return editor->isAncestorOf(QApplication::focusWidget()); }));
                inside();
                Key(Qt::Key_F4, Qt::AltModifier);
                EXPECT_FALSE(editor->isVisible()) << "Alt+F4 left the editor open";
            });
    }

    static const QString &Own()
    {
        static const QString own = QStringLiteral("Копировать ссылку");
        return own;
    }
    static QString Of(const char *what) { return Own() + QStringLiteral(": ") + QString::fromUtf8(what); }

    TRecordingClipboard Clipboard; // outlives Window, which TearDown destroys
    TMouseWatch Mouse;
};

TEST_F(KeyboardOnly, TheWholeJobFromChoosingACropToSaving)
{
    TfrmMain &w = *Window;
    ASSERT_EQ(Focus(), w.CorpsList) << "the list is first in the tab order";

    // A crop, by keys in the list.
    Key(Qt::Key_Home);
    ASSERT_EQ(w.CorpsList->SelectedText(), QStringLiteral("Роза"));
    EXPECT_EQ(w.CorpsCost->text(), QStringLiteral("150"));
    EXPECT_EQ(CopyFromMenu(Qt::Key_Menu, Own()), QStringLiteral("CorpsList|rose|Роза|"));

    // The count, typed.
    Key(Qt::Key_Tab);
    ASSERT_EQ(Focus(), w.CorpsCount);
    Type(QStringLiteral("7"));
    ASSERT_EQ(w.CorpsCount->text(), QStringLiteral("7"));
    const QString optimal = w.CorpsOptimal->text();
    ASSERT_FALSE(optimal.isEmpty());
    EXPECT_EQ(CopyFromMenu(Qt::Key_F10, Of("значок всхода")), QStringLiteral("CorpsIcon|rose|Роза|7"));
    EXPECT_EQ(CopyFromMenu(Qt::Key_Menu, Of("рекомендуемое количество")),
              "CorpsOptimalLabel|rose|Роза|" + optimal);
    ASSERT_EQ(w.CorpsCount->text(), QStringLiteral("7")) << "the menu typed into the edit";

    // The checked reward is the next tab stop; its menu holds the copies around it.
    Key(Qt::Key_Tab);
    ASSERT_EQ(Focus(), w.Reward1);
    const QString silkCount = w.RewardCount->text();
    EXPECT_EQ(CopyFromMenu(Qt::Key_F10, Own()), QStringLiteral("Reward1|silk|Шёлк|40"));
    EXPECT_EQ(CopyFromMenu(Qt::Key_Menu, Of("значок награды")), QStringLiteral("Reward1Icon|silk|Шёлк|40"));
    EXPECT_EQ(CopyFromMenu(Qt::Key_Menu, Of("значок материала")), "RewardIcon|silk|Шёлк|" + silkCount);
    EXPECT_EQ(CopyFromMenu(Qt::Key_F10, Of("количество материала")), "RewardCountLabel|silk|Шёлк|" + silkCount);

    // The other reward, by the arrow key.
    Key(Qt::Key_Down);
    ASSERT_EQ(Focus(), w.Reward2);
    ASSERT_TRUE(w.Reward2->isChecked());
    EXPECT_NE(w.RewardCount->text(), silkCount);
    EXPECT_EQ(CopyFromMenu(Qt::Key_Menu, Own()), QStringLiteral("Reward2|none|Amber|25"));
    EXPECT_EQ(CopyFromMenu(Qt::Key_F10, Of("значок награды")), QStringLiteral("Reward2Icon|none|Amber|25"));

    Key(Qt::Key_Tab);
    ASSERT_EQ(Focus(), w.Calculate);
    Key(Qt::Key_Space);
    EXPECT_EQ(CopyFromMenu(Qt::Key_Menu, Of("количество материала")),
              "RewardCountLabel|none|Amber|" + w.RewardCount->text());
    EXPECT_EQ(Clipboard.Copies.size(), 10u);

    // A crop's price and level in the crop editor: the combo box, the edits and "set" by keys.
    InEditorByKeys(u'п', CorpsEditor.get(), [this] {
        TfrmCorps &e = *CorpsEditor;
        ASSERT_EQ(Focus(), e.CorpsList);
        Key(Qt::Key_Home);
        ASSERT_EQ(e.CorpsList->SelectedRow(), 0);
        Key(Qt::Key_Tab);
        ASSERT_EQ(Focus(), e.CorpsIconList);
        const int icon = e.CorpsIconList->currentIndex();
        Key(icon == 0 ? Qt::Key_Down : Qt::Key_Up);
        const QString iconName = e.CorpsIconList->Text();
        EXPECT_EQ(e.CorpsIconList->currentIndex(), icon == 0 ? 1 : 0);
        Key(Qt::Key_Tab);
        ASSERT_EQ(Focus(), e.CorpsCost);
        Key(Qt::Key_A, Qt::ControlModifier);
        Type(QStringLiteral("160"));
        Key(Qt::Key_Tab);
        Key(Qt::Key_A, Qt::ControlModifier);
        Type(QStringLiteral("4"));
        Key(Qt::Key_Tab);
        Key(Qt::Key_Tab);
        ASSERT_EQ(Focus(), e.Reward2List);
        Key(Qt::Key_Tab); // the crop's preferred reward, the checked one of the two
        ASSERT_EQ(Focus(), e.RewardType1);
        Key(Qt::Key_Tab);
        ASSERT_EQ(Focus(), e.OK);
        Key(Qt::Key_Space);
        const TCorps &rose = Catalogue.CorpsData.at(0);
        EXPECT_EQ(rose.Cost, 160);
        EXPECT_EQ(rose.Level, 4);
        EXPECT_EQ(FromCp1251(rose.Icon), iconName);
    });
    EXPECT_EQ(Focus(), w.CorpsList);
    EXPECT_EQ(w.CorpsCost->text(), QStringLiteral("160"));

    InEditorByKeys(u'н', RewardsEditor.get(), [this] {
        TfrmRewards &e = *RewardsEditor;
        ASSERT_EQ(Focus(), e.RewardList);
        Key(Qt::Key_End);
        ASSERT_EQ(e.RewardList->SelectedText(), QStringLiteral("Amber"));
        Key(Qt::Key_Tab);
        Key(Qt::Key_Tab);
        ASSERT_EQ(Focus(), e.RewardCost);
        Key(Qt::Key_A, Qt::ControlModifier);
        Type(QStringLiteral("30"));
        Key(Qt::Key_Tab);
        ASSERT_EQ(Focus(), e.OK);
        Key(Qt::Key_Space);
        EXPECT_EQ(Catalogue.RewardData.at(1).Cost, 30);
    });

    // File, Save: Alt+Ф, С.
    AltKey(u'ф');
    ASSERT_NE(OpenMenu(), nullptr) << "Alt+Ф opened no menu";
    Type(QStringLiteral("с"));
    EXPECT_EQ(OpenMenu(), nullptr);
    const QString corps = FromCp1251(ReadFile(QStringLiteral("corps.cfg")).toStdString());
    EXPECT_TRUE(corps.contains(QStringLiteral("Cost=160"))) << corps.toStdString();
    EXPECT_TRUE(FromCp1251(ReadFile(QStringLiteral("rewards.cfg")).toStdString()).contains(QStringLiteral("Cost=30")));
}

// What each focusable control's menu offers, and which items are usable: with no crop shown,
// none; with a crop whose preferred reward is missing, the reward copies that name nothing.
// A crop whose preferred reward is missing shows neither reward checked; the first reward that
// is there is then the tab stop, and Space chooses it as a click does. Once one is checked, it
// alone is the stop again.
TEST_F(KeyboardOnly, ARewardCanBeChosenWhenNeitherIsChecked)
{
    TfrmMain &w = *Window;
    ASSERT_EQ(Focus(), w.CorpsList);
    Key(Qt::Key_End);
    ASSERT_EQ(w.CorpsList->SelectedText(), QStringLiteral("Thorn"));
    ASSERT_FALSE(w.Reward1->isChecked());
    ASSERT_FALSE(w.Reward2->isChecked());
    Key(Qt::Key_Tab);
    Type(QStringLiteral("5"));
    EXPECT_EQ(w.RewardCount->text(), QStringLiteral("2")); // Amber's price: 5 x 10 / 25
    Key(Qt::Key_Tab);
    ASSERT_EQ(Focus(), w.Reward2);
    Key(Qt::Key_Space);
    EXPECT_TRUE(w.Reward2->isChecked());
    EXPECT_EQ(w.RewardCount->text(), QStringLiteral("2"));
    EXPECT_EQ(CopyFromMenu(Qt::Key_Menu, Own()), QStringLiteral("Reward2|none|Amber|25"));
    Key(Qt::Key_Tab);
    EXPECT_EQ(Focus(), w.Calculate);
    Key(Qt::Key_Backtab);
    EXPECT_EQ(Focus(), w.Reward2);

    // Back to a crop whose preferred reward is there: only the checked one is a stop.
    w.CorpsList->setFocus();
    Key(Qt::Key_Home);
    ASSERT_TRUE(w.Reward1->isChecked());
    Key(Qt::Key_Tab);
    Key(Qt::Key_Tab);
    EXPECT_EQ(Focus(), w.Reward1);
    Key(Qt::Key_Tab);
    EXPECT_EQ(Focus(), w.Calculate);
}

TEST_F(KeyboardOnly, MenusOfferTheCopiesBesideTheControlAndDisableWhatWouldCopyNothing)
{
    TfrmMain &w = *Window;
    struct TCase {
        QWidget *Control;
        QStringList Items;
    };
    const std::vector<TCase> cases = {
        {w.CorpsList, {Own(), Of("значок всхода"), Of("рекомендуемое количество")}},
        {w.CorpsCount, {Of("всход"), Of("значок всхода"), Of("рекомендуемое количество")}},
        {w.CorpsCost, {Of("всход"), Of("значок всхода"), Of("рекомендуемое количество")}},
        {w.Reward1Cost, {Of("награда"), Of("значок награды")}},
        {w.Reward2Cost, {Of("награда"), Of("значок награды")}},
        {w.RewardCount, {Of("количество материала"), Of("значок материала")}},
        {w.CorpsOptimal, {Of("рекомендуемое количество"), Of("значок всхода")}},
        {w.Calculate,
         {Of("количество материала"), Of("значок материала"), Of("рекомендуемое количество"), Of("значок всхода")}},
    };
    // The link items of the menu that the key opens on `control`, each with its state.
    const auto menuOf = [](QWidget *control) {
        control->setFocus();
        Key(Qt::Key_Menu);
        QMenu *menu = OpenMenu();
        QStringList items;
        if (!menu)
            return items;
        for (QAction *a : menu->actions())
            if (a->text().startsWith(Own()))
                items << (a->isEnabled() ? QStringLiteral("+") : QStringLiteral("-")) + a->text();
        Key(Qt::Key_Escape);
        return items;
    };
    const auto marked = [](const QStringList &items, const QString &mark) {
        QStringList out;
        for (const QString &i : items)
            out << mark + i;
        return out;
    };

    for (const TCase &c : cases)
        EXPECT_EQ(menuOf(c.Control), marked(c.Items, QStringLiteral("-"))) << "no crop: " << c.Control->objectName().toStdString();

    w.CorpsList->setFocus();
    Key(Qt::Key_End); // Thorn: Reward1 names nothing, Reward2 Amber, neither checked
    ASSERT_EQ(w.CorpsList->SelectedText(), QStringLiteral("Thorn"));
    EXPECT_EQ(menuOf(w.CorpsList), marked(cases[0].Items, QStringLiteral("+")));
    EXPECT_EQ(menuOf(w.Reward1Cost), marked(cases[3].Items, QStringLiteral("-")));
    EXPECT_EQ(menuOf(w.Reward2Cost), marked(cases[4].Items, QStringLiteral("+")));
    EXPECT_EQ(menuOf(w.Calculate), marked(cases[7].Items, QStringLiteral("+")));
    EXPECT_TRUE(Clipboard.Copies.empty());

    // The first usable copy is highlighted, so that the key and Enter make it.
    w.Reward2Cost->setFocus();
    Key(Qt::Key_Menu);
    ASSERT_NE(OpenMenu(), nullptr);
    ASSERT_NE(OpenMenu()->activeAction(), nullptr);
    EXPECT_EQ(OpenMenu()->activeAction()->text(), Of("награда"));
    Key(Qt::Key_Return);
    EXPECT_EQ(Clipboard.Copies, std::vector<QString>{QStringLiteral("Reward2|none|Amber|25")});

    // An edit's menu keeps its own items above the copies.
    w.CorpsCount->setFocus();
    Key(Qt::Key_F10, Qt::ShiftModifier);
    ASSERT_NE(OpenMenu(), nullptr);
    EXPECT_GT(OpenMenu()->actions().size(), 4);
    EXPECT_FALSE(OpenMenu()->actions().first()->text().startsWith(Own()));
    Key(Qt::Key_Escape);
}

} // namespace
