// What one user action does in the real windows, the editors shown from the main window's menu:
// the mouse and keys as the platform delivers them (support/user_input.h), each action doing
// exactly one thing.
#include "model/cp1251.h"
#include "model/link_template.h"
#include "storage/catalogue_files.h"
#include "support/recording_clipboard.h"
#include "support/user_input.h"
#include "support/window_fixture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>

#include <algorithm>
#include <tuple>

namespace {

// Every record has a price of its own, so the price a window shows tells which record it
// shows. The third row of each list begins with a letter no other row begins with.
const std::string CorpsFile =
    "[Rose]\r\nIcon=rose\r\nLevel=1\r\nCost=101\r\nReward1=Iron\r\nReward2=Silk\r\nRewardType=0\r\n"
    "[Wheat]\r\nLevel=2\r\nCost=102\r\nReward1=Iron\r\nReward2=Silk\r\nRewardType=0\r\n"
    "[Oat]\r\nLevel=3\r\nCost=103\r\nReward1=Tin\r\nReward2=Silk\r\nRewardType=1\r\n"
    "[Pea]\r\nLevel=4\r\nCost=104\r\nReward1=Gold\r\nReward2=Amber\r\nRewardType=0\r\n"
    "[Corn]\r\nLevel=5\r\nCost=105\r\nReward1=Gold\r\nReward2=Tin\r\nRewardType=1\r\n";
const std::string RewardsFile = "[Iron]\r\nIcon=iron\r\nCost=1000\r\n"
                                "[Silk]\r\nIcon=silk\r\nCost=500\r\n"
                                "[Tin]\r\nCost=300\r\n"
                                "[Gold]\r\nCost=2000\r\n"
                                "[Amber]\r\nCost=250\r\n";
const std::vector<int> CorpsPrices{101, 102, 103, 104, 105};
const std::vector<int> RewardPrices{1000, 500, 300, 2000, 250};

// Each trigger's template names the control, so the copied text tells who copied what.
const std::string LinksFile = "[Links]\r\n"
                              "CorpsList=CorpsList|%ItemName%\r\n"
                              "CorpsIcon=CorpsIcon|%ItemName%\r\n"
                              "CorpsOptimalLabel=CorpsOptimalLabel|%ItemName%\r\n"
                              "Reward1=Reward1|%ItemName%\r\n"
                              "Reward2=Reward2|%ItemName%\r\n"
                              "Reward1Icon=Reward1Icon|%ItemName%\r\n"
                              "Reward2Icon=Reward2Icon|%ItemName%\r\n"
                              "RewardCountLabel=RewardCountLabel|%ItemName%\r\n"
                              "RewardIcon=RewardIcon|%ItemName%\r\n";

QPoint RowPoint(TListBox *list, int row)
{
    return list->visualItemRect(list->item(row)).center();
}

QPoint BelowTheRows(TListBox *list)
{
    return QPoint(10, list->viewport()->height() - 3);
}

bool RowInView(TListBox *list, int row)
{
    return list->viewport()->rect().contains(list->visualItemRect(list->item(row)));
}

// Replaces an edit's text as a user does: click into it, select all, type.
void Retype(QLineEdit *edit, const QString &text)
{
    User::Click(edit, Qt::LeftButton, QPoint(5, edit->height() / 2));
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, text);
}

class UserActions : public TUiFixture {
protected:
    void SetUp() override
    {
        TUiFixture::SetUp();
        WriteCatalogue(CorpsFile, RewardsFile);
        WriteFile(LinkFileName(QCoreApplication::applicationFilePath()), LinksFile);
        WriteSampleIcons();
    }
    void TearDown() override
    {
        for (const QString &e : Errors)
            ADD_FAILURE() << "error box: " << e.toStdString();
        TUiFixture::TearDown();
    }

    TRecordingClipboard Clipboard; // outlives Window, which TearDown destroys
};

// The three list boxes, each with the field that shows the price of the record shown.
enum class TList { Main, CorpsEditor, RewardsEditor };

struct TListUnderTest {
    TListBox *List;
    QLineEdit *Price;
    const std::vector<int> *Prices;

    // The row whose record the fields show, by its price; -1 for none.
    int ShownRow() const
    {
        bool number = false;
        const int price = Price->text().toInt(&number);
        const auto found = std::find(Prices->begin(), Prices->end(), price);
        return number && found != Prices->end() ? int(found - Prices->begin()) : -1;
    }
};

class ListBoxes : public UserActions {
protected:
    // Runs `body` on the list with the focus and nothing selected: the main window's list after
    // start-up, or an editor's list as the editor is shown from the menu.
    void OnList(TList which, const std::function<void(const TListUnderTest &)> &body)
    {
        TfrmMain &w = OpenWithEditors();
        switch (which) {
        case TList::Main:
            // Tabbed into, as a keyboard user reaches it: the first row becomes the current one.
            w.Calculate->setFocus();
            User::Key(w.Calculate, Qt::Key_Tab);
            body({w.CorpsList, w.CorpsCost, &CorpsPrices});
            break;
        case TList::CorpsEditor:
            InEditor(w.mCorps, CorpsEditor.get(),
                     [&] { body({CorpsEditor->CorpsList, CorpsEditor->CorpsCost, &CorpsPrices}); });
            break;
        case TList::RewardsEditor:
            InEditor(w.mRewards, RewardsEditor.get(),
                     [&] { body({RewardsEditor->RewardList, RewardsEditor->RewardCost, &RewardPrices}); });
            break;
        }
    }
};

const std::pair<TList, const char *> Lists[] = {
    {TList::Main, "Main"}, {TList::CorpsEditor, "CorpsEditor"}, {TList::RewardsEditor, "RewardsEditor"}};

// One user action on a list that shows five rows, from nothing selected: the row selected
// afterwards and how often Click was raised.
struct TListAction {
    const char *Name;
    std::function<void(TListBox *)> Do;
    int Selected;
    int Clicks;
};

void Drag(TListBox *list, Qt::MouseButton button, std::initializer_list<QPoint> path)
{
    QWidget *rows = list->viewport();
    const QPoint *last = nullptr;
    for (const QPoint &p : path) {
        if (!last)
            User::Press(rows, button, p);
        else
            User::Move(rows, p);
        last = &p;
    }
    User::Release(rows, button, *last);
}

std::function<void(TListBox *)> Keys(std::vector<Qt::Key> keys)
{
    return [keys](TListBox *list) {
        for (Qt::Key k : keys)
            User::Key(list, k);
    };
}

std::function<void(TListBox *)> ClickRowWith(Qt::MouseButton button, int row)
{
    return [=](TListBox *list) { User::Click(list->viewport(), button, RowPoint(list, row)); };
}

const TListAction ListActions[] = {
    {"LeftClick", ClickRowWith(Qt::LeftButton, 1), 1, 1},
    {"RightClick", ClickRowWith(Qt::RightButton, 1), -1, 0},
    {"MiddleClick", ClickRowWith(Qt::MiddleButton, 1), -1, 0},
    {"LeftThenRightClick",
     [](TListBox *l) {
         ClickRowWith(Qt::LeftButton, 0)(l);
         ClickRowWith(Qt::RightButton, 2)(l);
     },
     0, 1},
    {"LeftDragFromRow0ToRow2", [](TListBox *l) { Drag(l, Qt::LeftButton, {RowPoint(l, 0), RowPoint(l, 1), RowPoint(l, 2)}); }, 2, 1},
    {"LeftDragOffTheRows", [](TListBox *l) { Drag(l, Qt::LeftButton, {RowPoint(l, 1), BelowTheRows(l)}); }, 1, 1},
    {"LeftDragThereAndBack", [](TListBox *l) { Drag(l, Qt::LeftButton, {RowPoint(l, 1), RowPoint(l, 3), RowPoint(l, 1)}); }, 1, 1},
    {"RightDrag", [](TListBox *l) { Drag(l, Qt::RightButton, {RowPoint(l, 0), RowPoint(l, 1), RowPoint(l, 2)}); }, -1, 0},
    {"MiddleDrag", [](TListBox *l) { Drag(l, Qt::MiddleButton, {RowPoint(l, 0), RowPoint(l, 2)}); }, -1, 0},
    {"DoubleClick", [](TListBox *l) { User::DoubleClick(l->viewport(), Qt::LeftButton, RowPoint(l, 1)); }, 1, 1},
    {"ClickBelowTheRows", [](TListBox *l) { User::Click(l->viewport(), Qt::LeftButton, BelowTheRows(l)); }, -1, 0},
    {"Shift", Keys({Qt::Key_Shift}), -1, 0},
    {"Control", Keys({Qt::Key_Control}), -1, 0},
    {"Alt", Keys({Qt::Key_Alt}), -1, 0},
    {"Escape", Keys({Qt::Key_Escape}), -1, 0},
    {"Enter", Keys({Qt::Key_Return}), -1, 0},
    {"Space", Keys({Qt::Key_Space}), -1, 0},
    {"LeftAndRight", Keys({Qt::Key_Left, Qt::Key_Right}), -1, 0},
    {"CtrlCCopiesNothing",
     [](TListBox *l) {
         QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
         User::Key(l, Qt::Key_C, Qt::ControlModifier);
         EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));
     },
     -1, 0},
    {"Down", Keys({Qt::Key_Down}), 1, 1}, // from the first row, the current one
    {"Home", Keys({Qt::Key_Home}), 0, 1},
    {"End", Keys({Qt::Key_End}), 4, 1},
    {"EndThenDownMovesNothing", Keys({Qt::Key_End, Qt::Key_Down}), 4, 1},
    {"HomeThenDownThenUp", Keys({Qt::Key_Home, Qt::Key_Down, Qt::Key_Up}), 0, 3},
    {"LetterFindsARow", [](TListBox *l) { User::Key(l, Qt::Key(l->item(2)->text().at(0).toUpper().unicode())); }, 2, 1},
    {"ClickThenKeysThatMoveNothing",
     [](TListBox *l) {
         ClickRowWith(Qt::LeftButton, 3)(l);
         Keys({Qt::Key_Shift, Qt::Key_Control, Qt::Key_Alt, Qt::Key_Escape, Qt::Key_Return, Qt::Key_Space})(l);
     },
     3, 1},
};

class ListBoxAction : public ListBoxes,
                      public testing::WithParamInterface<std::tuple<std::pair<TList, const char *>, TListAction>> {};

TEST_P(ListBoxAction, SelectsOnlyWhereItRaisesClickAndTheFieldsShowTheSelectedRow)
{
    const auto &[list, action] = GetParam();
    OnList(list.first, [&action](const TListUnderTest &l) {
        ASSERT_TRUE(l.List->hasFocus());
        ASSERT_EQ(l.List->SelectedRow(), -1);
        ASSERT_EQ(l.ShownRow(), -1);
        QSignalSpy clicks(l.List, &TListBox::Click);
        action.Do(l.List);
        EXPECT_EQ(l.List->SelectedRow(), action.Selected);
        EXPECT_EQ(clicks.count(), action.Clicks);
        EXPECT_EQ(l.ShownRow(), action.Selected) << "the fields show another record than the selected one";
    });
}

INSTANTIATE_TEST_SUITE_P(Lists, ListBoxAction, testing::Combine(testing::ValuesIn(Lists), testing::ValuesIn(ListActions)),
                         [](const auto &info) {
                             return std::string(std::get<0>(info.param).second) + "_" + std::get<1>(info.param).Name;
                         });

class ListBox : public ListBoxes, public testing::WithParamInterface<std::pair<TList, const char *>> {};

// A click on the row already shown changes nothing, so a price typed over the record's stays;
// a row selected from code ("add") is shown by the first click on it.
TEST_P(ListBox, AClickOnTheRowItShowsKeepsWhatWasTyped)
{
    const TList which = GetParam().first;
    OnList(which, [&](const TListUnderTest &l) {
        QSignalSpy clicks(l.List, &TListBox::Click);
        User::Click(l.List->viewport(), Qt::LeftButton, RowPoint(l.List, 1));
        ASSERT_EQ(l.ShownRow(), 1);
        Retype(l.Price, QStringLiteral("77"));
        User::Click(l.List->viewport(), Qt::LeftButton, RowPoint(l.List, 1));
        User::DoubleClick(l.List->viewport(), Qt::LeftButton, RowPoint(l.List, 1));
        EXPECT_EQ(l.Price->text(), QStringLiteral("77"));
        EXPECT_EQ(clicks.count(), 1);
        User::Click(l.List->viewport(), Qt::LeftButton, RowPoint(l.List, 2));
        EXPECT_EQ(l.ShownRow(), 2);
        EXPECT_EQ(clicks.count(), 2);

        if (which == TList::Main)
            return;
        auto *add = l.List->window()->findChild<QPushButton *>(QStringLiteral("ADD"));
        AnswerPrompt(QStringLiteral("Beet"));
        User::Click(add, Qt::LeftButton, add->rect().center());
        ASSERT_EQ(l.List->SelectedRow(), 5);
        EXPECT_EQ(l.ShownRow(), 2); // selected from code: the fields stay
        User::Click(l.List->viewport(), Qt::LeftButton, RowPoint(l.List, 5));
        EXPECT_EQ(clicks.count(), 3);
        EXPECT_EQ(l.Price->text(), QStringLiteral("0")); // the new record's price
    });
}

INSTANTIATE_TEST_SUITE_P(Lists, ListBox, testing::ValuesIn(Lists), [](const auto &info) { return info.param.second; });

// Forty records: a row that code selects below the visible ones is scrolled into view, in the
// editors ("add", "del") and in the main window when an editor closes.
TEST_F(UserActions, ARowSelectedFromCodeIsScrolledIntoView)
{
    std::string corps, rewards;
    for (int i = 0; i < 40; ++i) {
        corps += "[Crop" + std::to_string(i) + "]\r\nCost=" + std::to_string(100 + i) + "\r\n";
        rewards += "[Reward" + std::to_string(i) + "]\r\nCost=" + std::to_string(100 + i) + "\r\n";
    }
    WriteCatalogue(corps, rewards);
    TfrmMain &w = OpenWithEditors();
    w.CorpsList->setFocus();
    User::Key(w.CorpsList, Qt::Key_End);
    ASSERT_EQ(w.CorpsList->SelectedRow(), 39);

    const auto addThenDelete = [this](TListBox *list) {
        ASSERT_FALSE(RowInView(list, 39));
        auto *add = list->window()->findChild<QPushButton *>(QStringLiteral("ADD"));
        auto *del = list->window()->findChild<QPushButton *>(QStringLiteral("DEL"));
        AnswerPrompt(QStringLiteral("Beet"));
        User::Click(add, Qt::LeftButton, add->rect().center());
        ASSERT_EQ(list->SelectedRow(), 40);
        EXPECT_TRUE(RowInView(list, 40));
        User::Key(list, Qt::Key_Home); // the view goes back to the top
        User::Click(list->viewport(), Qt::LeftButton, RowPoint(list, 0));
        User::Click(del, Qt::LeftButton, del->rect().center());
        EXPECT_EQ(list->SelectedRow(), 0);
        EXPECT_TRUE(RowInView(list, 0));
    };
    InEditor(w.mCorps, CorpsEditor.get(), [&] { addThenDelete(CorpsEditor->CorpsList); });
    ASSERT_EQ(w.CorpsList->count(), 40);
    EXPECT_EQ(w.CorpsList->SelectedRow(), 39);
    EXPECT_TRUE(RowInView(w.CorpsList, 39));
    InEditor(w.mRewards, RewardsEditor.get(), [&] { addThenDelete(RewardsEditor->RewardList); });
    EXPECT_TRUE(RowInView(w.CorpsList, 39));
}

// With no row selected, the user tabs into the crop list: the first row gets the focus frame,
// and inside its frame it looks as it does without the focus.
TEST_F(UserActions, ARowThatIsNotSelectedDoesNotLookSelected)
{
    TfrmMain &w = OpenWithEditors();
    w.Calculate->setFocus();
    User::Key(w.Calculate, Qt::Key_Tab);
    ASSERT_TRUE(w.CorpsList->hasFocus());
    ASSERT_EQ(w.CorpsList->currentRow(), 0);
    ASSERT_EQ(w.CorpsList->SelectedRow(), -1);
    const QRect row = w.CorpsList->visualItemRect(w.CorpsList->item(0));
    const QImage focused = w.CorpsList->viewport()->grab(row).toImage();
    w.CorpsCount->setFocus();
    const QImage unfocused = w.CorpsList->viewport()->grab(row).toImage();
    const QRect inside = QRect(QPoint(), row.size()).adjusted(1, 1, -1, -1);
    EXPECT_EQ(focused.copy(inside), unfocused.copy(inside));
    EXPECT_NE(focused, unfocused) << "no focus frame";
}

// The editors opened from the menu, as a user edits in them, and what the main window shows
// once each is closed.
TEST_F(UserActions, EditorsFromTheMenuChangeTheRecordsTheUserSeesAndTheMainWindowShowsThem)
{
    TfrmMain &w = OpenWithEditors();
    User::Click(w.CorpsList->viewport(), Qt::LeftButton, RowPoint(w.CorpsList, 1)); // Wheat
    Retype(w.CorpsCount, QStringLiteral("10"));
    ASSERT_EQ(w.RewardCount->text(), QStringLiteral("1"));

    InEditor(w.mCorps, CorpsEditor.get(), [&] {
        TfrmCorps &e = *CorpsEditor;
        // Keys that move nothing leave the first showing's texts, so add then set stores -1.
        for (Qt::Key k : {Qt::Key_Shift, Qt::Key_Escape, Qt::Key_Alt})
            User::Key(e.CorpsList, k);
        ASSERT_EQ(e.CorpsCost->text(), QStringLiteral("CorpsCost"));
        AnswerPrompt(QStringLiteral("Beet"));
        User::Click(e.ADD, Qt::LeftButton, e.ADD->rect().center());
        User::Click(e.OK, Qt::LeftButton, e.OK->rect().center());
        ASSERT_EQ(Catalogue.CorpsData.size(), 6u);
        EXPECT_EQ(Catalogue.CorpsData[5], (TCorps{-1, "Beet", -1, "", "", false, ""}));

        // Click Wheat, right-click Oat, change the price and set: Wheat changes, Oat does not.
        User::Click(e.CorpsList->viewport(), Qt::LeftButton, RowPoint(e.CorpsList, 1));
        User::Click(e.CorpsList->viewport(), Qt::RightButton, RowPoint(e.CorpsList, 2));
        Retype(e.CorpsCost, QStringLiteral("505"));
        User::Click(e.OK, Qt::LeftButton, e.OK->rect().center());
        EXPECT_EQ(Catalogue.CorpsData[1].Cost, 505);
        EXPECT_EQ(Catalogue.CorpsData[2].Cost, 103);
        EXPECT_EQ(Catalogue.CorpsData[2].Level, 3);
    });
    // The same row is selected again and shown with the new price; the count is cleared.
    ASSERT_EQ(w.CorpsList->count(), 6);
    EXPECT_EQ(w.CorpsList->SelectedText(), QStringLiteral("Wheat"));
    EXPECT_EQ(w.CorpsCost->text(), QStringLiteral("505"));
    EXPECT_EQ(w.CorpsCount->text(), QString());
    EXPECT_EQ(w.RewardCount->text(), QStringLiteral("Data Error !!!"));
    // The window shows that row already: a click on it keeps a price typed over it.
    Retype(w.CorpsCost, QStringLiteral("600"));
    User::Click(w.CorpsList->viewport(), Qt::LeftButton, RowPoint(w.CorpsList, 1));
    EXPECT_EQ(w.CorpsCost->text(), QStringLiteral("600"));

    InEditor(w.mRewards, RewardsEditor.get(), [&] {
        TfrmRewards &e = *RewardsEditor;
        // Click Iron, middle-click Silk, change the price and set: only Iron changes.
        User::Click(e.RewardList->viewport(), Qt::LeftButton, RowPoint(e.RewardList, 0));
        User::Click(e.RewardList->viewport(), Qt::MiddleButton, RowPoint(e.RewardList, 1));
        Retype(e.RewardCost, QStringLiteral("2020"));
        User::Click(e.OK, Qt::LeftButton, e.OK->rect().center());
        EXPECT_EQ(Catalogue.RewardData[0].Cost, 2020);
        EXPECT_EQ(Catalogue.RewardData[1].Cost, 500);
    });
    EXPECT_EQ(w.CorpsList->SelectedText(), QStringLiteral("Wheat"));
    EXPECT_TRUE(w.Reward1->isChecked());
    EXPECT_EQ(w.Reward1Cost->text(), QStringLiteral("2020"));
    EXPECT_EQ(w.Reward2Cost->text(), QStringLiteral("500"));
    Retype(w.CorpsCount, QStringLiteral("40"));
    EXPECT_EQ(w.RewardCount->text(), QStringLiteral("10")); // 40 x 505 / 2020
}

// Text pasted with Ctrl+V into the fields whose values the catalogue files keep. A line break
// or a zero byte becomes the space the field shows in its place, so that the catalogue gets
// what the user saw and Save can write it. A tab is shown and kept; a character that
// Windows-1251 lacks becomes "?", as a typed one does.
void PasteInto(QLineEdit *edit, const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
}

struct TPastedName {
    const char *Name;
    QString Pasted;
    QString Shown;      // what the prompt shows, and holds, after the paste
    const char *Added;  // the name added, UTF-8
};

const TPastedName PastedNames[] = {
    {"LineFeed", QStringLiteral("Pear\nApple"), QStringLiteral("Pear Apple"), "Pear Apple"},
    {"CarriageReturnLineFeed", QStringLiteral("Plum\r\nCherry"), QStringLiteral("Plum  Cherry"), "Plum  Cherry"},
    {"ZeroByte", QStringLiteral("Fig") + QChar(0) + QStringLiteral("Lime"), QStringLiteral("Fig Lime"), "Fig Lime"},
    {"LineBreaksAround", QStringLiteral("\r\nQuince\n"), QStringLiteral("  Quince "), "Quince"},
    {"Tab", QStringLiteral("Kiwi\tMelon"), QStringLiteral("Kiwi\tMelon"), "Kiwi\tMelon"},
    {"OutsideTheCodePage", QStringLiteral("Груша ✓"), QStringLiteral("Груша ✓"), "Груша ?"},
};

template <class TRecord>
std::vector<std::string> NamesOf(const std::vector<TRecord> &records)
{
    std::vector<std::string> names;
    for (const TRecord &r : records)
        names.push_back(r.Name);
    return names;
}

TEST_F(UserActions, NamesPastedIntoEitherPromptAreAddedAsShownAndSaved)
{
    TfrmMain &w = OpenWithEditors();
    std::vector<std::string> added;
    for (const TPastedName &c : PastedNames)
        added.push_back(ToCp1251(QString::fromUtf8(c.Added)));

    const std::pair<QAction *, TEditorDialog *> editors[] = {{w.mCorps, CorpsEditor.get()},
                                                              {w.mRewards, RewardsEditor.get()}};
    for (const auto &[item, editor] : editors) {
        InEditor(item, editor, [&] {
            auto *add = editor->findChild<QPushButton *>(QStringLiteral("ADD"));
            for (const TPastedName &c : PastedNames) {
                QString shown;
                QString held;
                AnswerPromptWith([&](QLineEdit *edit) {
                    PasteInto(edit, c.Pasted);
                    shown = edit->displayText();
                    held = edit->text();
                });
                User::Click(add, Qt::LeftButton, add->rect().center());
                EXPECT_EQ(shown.toStdString(), c.Shown.toStdString()) << c.Name;
                EXPECT_EQ(held.toStdString(), shown.toStdString()) << c.Name;
            }
        });
    }
    const auto lastNames = [&](std::vector<std::string> all) {
        return std::vector<std::string>(all.end() - std::min(all.size(), added.size()), all.end());
    };
    EXPECT_EQ(lastNames(NamesOf(Catalogue.CorpsData)), added);
    EXPECT_EQ(lastNames(NamesOf(Catalogue.RewardData)), added);

    Choose(w.mSave);
    EXPECT_TRUE(Errors.empty()) << "Save failed";
    Errors.clear();
    TCatalogue read;
    TNoProgress quiet;
    LoadCatalogue(read, Folder(), quiet);
    EXPECT_EQ(NamesOf(read.CorpsData), NamesOf(Catalogue.CorpsData));
    EXPECT_EQ(NamesOf(read.RewardData), NamesOf(Catalogue.RewardData));
}

// A price or level pasted with a line break before it is read from what the field shows.
TEST_F(UserActions, NumbersPastedIntoTheEditorsAreReadAsShown)
{
    TfrmMain &w = OpenWithEditors();
    const QString pasted = QStringLiteral("\r\n707");
    const auto paste = [&](QLineEdit *edit) {
        User::Click(edit, Qt::LeftButton, QPoint(5, edit->height() / 2));
        PasteInto(edit, pasted);
        EXPECT_EQ(edit->displayText().toStdString(), "  707") << edit->objectName().toStdString();
        EXPECT_EQ(edit->text().toStdString(), "  707") << edit->objectName().toStdString();
    };
    InEditor(w.mCorps, CorpsEditor.get(), [&] {
        TfrmCorps &e = *CorpsEditor;
        User::Click(e.CorpsList->viewport(), Qt::LeftButton, RowPoint(e.CorpsList, 1)); // Wheat
        paste(e.CorpsCost);
        paste(e.CorpsLevel);
        User::Click(e.OK, Qt::LeftButton, e.OK->rect().center());
        EXPECT_EQ(Catalogue.CorpsData[1].Cost, 707);
        EXPECT_EQ(Catalogue.CorpsData[1].Level, 707);
    });
    InEditor(w.mRewards, RewardsEditor.get(), [&] {
        TfrmRewards &e = *RewardsEditor;
        User::Click(e.RewardList->viewport(), Qt::LeftButton, RowPoint(e.RewardList, 0)); // Iron
        paste(e.RewardCost);
        User::Click(e.OK, Qt::LeftButton, e.OK->rect().center());
        EXPECT_EQ(Catalogue.RewardData[0].Cost, 707);
    });
}

// A click anywhere in the radio button's rectangle is a click on the button, and so is a
// double-click, which copies the template of the button it has just checked.
struct TRadioCase {
    const char *Name;
    std::function<QPoint(const QWidget *)> Where;
};

const TRadioCase RadioPlaces[] = {
    {"Mark", [](const QWidget *r) { return QPoint(6, r->height() / 2); }},
    {"Caption", [](const QWidget *r) { return QPoint(28, r->height() / 2); }},
    {"RightOfTheCaption", [](const QWidget *r) { return QPoint(r->width() - 10, r->height() / 2); }},
    {"BottomRightCorner", [](const QWidget *r) { return QPoint(r->width() - 1, r->height() - 1); }},
};

class RadioButton : public UserActions, public testing::WithParamInterface<TRadioCase> {};

TEST_P(RadioButton, TheWholeRectangleTakesClicksAndDoubleClicks)
{
    TfrmMain &w = OpenWithEditors();
    w.SetClipboard(Clipboard);
    User::Click(w.CorpsList->viewport(), Qt::LeftButton, RowPoint(w.CorpsList, 0)); // Rose
    Retype(w.CorpsCount, QStringLiteral("10"));
    ASSERT_TRUE(w.Reward1->isChecked());
    const QPoint at = GetParam().Where(w.Reward2);

    User::Click(w.Reward2, Qt::RightButton, at);
    EXPECT_TRUE(w.Reward1->isChecked()) << "the right button clicked";

    QSignalSpy clicks(w.Reward2, &TRadioButton::Click);
    User::Click(w.Reward2, Qt::LeftButton, at);
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_TRUE(w.Reward2->isChecked());
    EXPECT_FALSE(w.Reward1->isChecked());
    EXPECT_EQ(w.RewardCount->text(), QStringLiteral("2")); // 10 x 101 / 500
    EXPECT_TRUE(Clipboard.Texts.empty());

    // Back to Reward1 from code, then a double-click on Reward2: checked, and its own
    // template copied once.
    w.Reward1->SetChecked(true);
    clicks.clear();
    User::DoubleClick(w.Reward2, Qt::LeftButton, at);
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_TRUE(w.Reward2->isChecked());
    EXPECT_EQ(Clipboard.Texts, std::vector<std::string>{"Reward2|Silk"});
}

INSTANTIATE_TEST_SUITE_P(Places, RadioButton, testing::ValuesIn(RadioPlaces),
                         [](const auto &info) { return std::string(info.param.Name); });

// A double-click on any control with a Click or DblClick trigger, as the platform delivers it
// (press, release, double-click, release): one Click (none on the radio button already
// checked), one DblClick, one copy.
struct TDoubleClickCase {
    const char *Control;
    std::function<QPoint(TfrmMain &)> Where; // in the control; its centre when empty
    int Clicks;
    const char *Copied;
};

const TDoubleClickCase DoubleClicks[] = {
    {"CorpsList", [](TfrmMain &w) { return RowPoint(w.CorpsList, 1); }, 1, "CorpsList|Wheat"},
    {"CorpsIcon", {}, 1, "CorpsIcon|Rose"},
    {"CorpsOptimalLabel", {}, 1, "CorpsOptimalLabel|Rose"},
    {"Reward1", {}, 0, "Reward1|Iron"},
    {"Reward2", {}, 1, "Reward2|Silk"},
    {"Reward1Icon", {}, 1, "Reward1Icon|Iron"},
    {"Reward2Icon", {}, 1, "Reward2Icon|Silk"},
    {"RewardCountLabel", {}, 1, "RewardCountLabel|Iron"},
    {"RewardIcon", {}, 1, "RewardIcon|Iron"},
};

class DoubleClick : public UserActions, public testing::WithParamInterface<TDoubleClickCase> {};

TEST_P(DoubleClick, RaisesOneClickAndOneDblClickAndCopiesOnce)
{
    const TDoubleClickCase &c = GetParam();
    TfrmMain &w = OpenWithEditors();
    w.SetClipboard(Clipboard);
    User::Click(w.CorpsList->viewport(), Qt::LeftButton, RowPoint(w.CorpsList, 0)); // Rose
    ASSERT_TRUE(w.Reward1->isChecked());

    QWidget *control = w.findChild<QWidget *>(QLatin1String(c.Control));
    ASSERT_NE(control, nullptr);
    QWidget *target = control == w.CorpsList ? w.CorpsList->viewport() : control;
    QSignalSpy clicks(control, SIGNAL(Click()));
    QSignalSpy doubleClicks(control, SIGNAL(DblClick()));
    User::DoubleClick(target, Qt::LeftButton, c.Where ? c.Where(w) : target->rect().center());
    EXPECT_EQ(clicks.count(), c.Clicks);
    EXPECT_EQ(doubleClicks.count(), 1);
    EXPECT_EQ(Clipboard.Texts, std::vector<std::string>{c.Copied});
}

INSTANTIATE_TEST_SUITE_P(Controls, DoubleClick, testing::ValuesIn(DoubleClicks),
                         [](const auto &info) { return std::string(info.param.Control); });

} // namespace
