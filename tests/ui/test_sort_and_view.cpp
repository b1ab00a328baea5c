// The Sort menu's orders of the main crop list, and the View items Стиль and Цвет цен, chosen as
// a user chooses them: with the mouse in the menu, or with the menu's access key and the arrow
// keys.

#include "model/cp1251.h"
#include "model/link_template.h"
#include "support/recording_clipboard.h"
#include "support/window_fixture.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>

#include <map>
#include <string>
#include <vector>

namespace {

// File order: Zeta, Ripe Rose, apple, Mature Wheat.
//   by level: Zeta and apple tie at 5 and keep file order; "abc" is no level and goes last
//   by name:  apple before Mature (Latin letters compare folded)
//   by price: Zeta has none and goes last
// Ripe Rose and Mature Wheat have a quality word (Стиль shows them name first); apple's and
// Silk's prices have five digits (Цвет цен colours them).
const std::string CorpsFile =
    "[Zeta]\r\nLevel=5\r\nReward1=Silk\r\nReward2=Iron\r\nRewardType=0\r\n"
    "[Ripe Rose]\r\nLevel=12\r\nIcon=rose\r\nCost=300\r\nReward1=Iron\r\nReward2=Silk\r\nRewardType=0\r\n"
    "[apple]\r\nLevel=5\r\nCost=12000\r\nReward1=Silk\r\nReward2=Iron\r\nRewardType=1\r\n"
    "[Mature Wheat]\r\nLevel=abc\r\nCost=50\r\nReward1=Iron\r\nReward2=Silk\r\nRewardType=1\r\n";
const std::string RewardsFile = "[Iron]\r\nIcon=iron\r\nCost=1000\r\n"
                                "[Silk]\r\nIcon=silk\r\nCost=15000\r\n";

const QStringList FileOrder = {"Zeta", "Ripe Rose", "apple", "Mature Wheat"};
const QStringList LevelOrder = {"Zeta", "apple", "Ripe Rose", "Mature Wheat"};
const QStringList NameOrder = {"apple", "Mature Wheat", "Ripe Rose", "Zeta"};
const QStringList CostOrder = {"Mature Wheat", "Ripe Rose", "apple", "Zeta"};

// The nine link templates, each naming its control.
const char *const LinkControls[] = {"CorpsList",   "CorpsIcon",   "CorpsOptimalLabel",
                                    "Reward1",     "Reward2",     "Reward1Icon",
                                    "Reward2Icon", "RewardCountLabel", "RewardIcon"};

QStringList Rows(const TListBox *list)
{
    QStringList rows;
    for (int i = 0; i < list->count(); ++i)
        rows << list->item(i)->text();
    return rows;
}

int RowOf(const TListBox *list, const QString &text)
{
    const auto found = list->findItems(text, Qt::MatchExactly);
    return found.size() == 1 ? list->row(found.first()) : -1;
}

// The picture of one row of a list as it is drawn now.
QImage RowImage(TListBox *list, int row)
{
    return list->viewport()->grab(list->visualItemRect(list->item(row))).toImage();
}

enum class TBy { Mouse, Keys };

class SortAndView : public TUiFixture {
protected:
    void SetUp() override
    {
        TUiFixture::SetUp();
        WriteCatalogue(CorpsFile, RewardsFile);
        std::string links = "[Links]\r\n";
        for (const char *c : LinkControls)
            links += std::string(c) + "=" + c + "|%IconName%|%ItemName%|%ItemCount%\r\n";
        WriteFile(LinkFileName(QCoreApplication::applicationFilePath()), links);
        WriteSampleIcons();
    }

    void TearDown() override
    {
        for (const QString &e : Errors)
            ADD_FAILURE() << "error box: " << e.toStdString();
        TUiFixture::TearDown();
    }

    // Alt and the menu's access key open it from the menu bar; the arrow keys move to the item
    // and Enter chooses it.
    void ChooseByKeys(QAction *item, QMenu *menu, QChar accessKey)
    {
        // Keys go to the active window. A desktop gives the main window its activation back when
        // a dialog or menu closes; the offscreen platform does it late, and Qt's minimal
        // platform (the Windows build's tests) not at all, so the test does what the desktop does.
        if (!Window->isActiveWindow()) {
            Window->activateWindow();
            if (!QTest::qWaitForWindowActive(Window.get(), 200))
                QApplication::setActiveWindow(Window.get());
            ASSERT_TRUE(Window->isActiveWindow());
        }
        // (QTest::keyClick takes Latin keys only.)
        QTest::sendKeyEvent(QTest::Click, Window.get(), static_cast<Qt::Key>(accessKey.toUpper().unicode()),
                            QString(accessKey), Qt::AltModifier);
        ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); })) << "the menu did not open";
        for (int i = 0; i < 12 && menu->activeAction() != item; ++i)
            QTest::keyClick(menu, Qt::Key_Down);
        ASSERT_EQ(menu->activeAction(), item) << "the arrow keys did not reach the item";
        QTest::keyClick(menu, Qt::Key_Return);
        EXPECT_FALSE(menu->isVisible());
    }

    void ChooseSort(QAction *item, TBy by)
    {
        if (by == TBy::Mouse)
            Choose(item);
        else
            ChooseByKeys(item, Window->mSort, QChar(u'с'));
    }

    void ChooseView(QAction *item, TBy by)
    {
        if (by == TBy::Mouse)
            Choose(item);
        else
            ChooseByKeys(item, Window->View1, QChar(u'в'));
    }

    void ClickCrop(const QString &name)
    {
        const int row = RowOf(Window->CorpsList, name);
        ASSERT_GE(row, 0) << name.toStdString();
        ClickRow(Window->CorpsList, row);
        ASSERT_EQ(Window->CorpsList->SelectedText(), name);
    }

    void TypeCount(const QString &text)
    {
        Window->CorpsCount->setFocus();
        Window->CorpsCount->selectAll();
        QTest::keyClicks(Window->CorpsCount, text);
    }

    // Everything the window shows of the selected crop, and what each of the nine link
    // triggers copies for it (the radio buttons' double-clicks last: they check a reward).
    std::vector<std::string> WhatTheWindowShows()
    {
        TfrmMain &w = *Window;
        std::vector<std::string> shown;
        for (const QLineEdit *e : {w.CorpsCost, w.Reward1Cost, w.Reward2Cost, w.RewardCount, w.CorpsOptimal})
            shown.push_back(e->text().toStdString());
        shown.push_back((w.Reward1->text() + "|" + w.Reward2->text()).toStdString());
        shown.push_back(w.Reward1->isChecked() ? "1" : w.Reward2->isChecked() ? "2" : "-");
        Clipboard.Texts.clear();
        const auto doubleClick = [](QWidget *c, QPoint p) {
            QTest::mouseClick(c, Qt::LeftButton, {}, p);
            QTest::mouseDClick(c, Qt::LeftButton, {}, p);
            QTest::mouseRelease(c, Qt::LeftButton, {}, p);
        };
        const TListBox *list = w.CorpsList;
        doubleClick(w.CorpsList->viewport(), list->visualItemRect(list->item(list->SelectedRow())).center());
        doubleClick(w.CorpsIcon, w.CorpsIcon->rect().center());
        QTest::mouseClick(w.CorpsOptimalLabel, Qt::LeftButton);
        QTest::mouseClick(w.Reward1Icon, Qt::LeftButton);
        QTest::mouseClick(w.Reward2Icon, Qt::LeftButton);
        doubleClick(w.RewardCountLabel, w.RewardCountLabel->rect().center());
        QTest::mouseClick(w.RewardIcon, Qt::LeftButton);
        doubleClick(w.Reward1, QPoint(6, w.Reward1->height() / 2));
        doubleClick(w.Reward2, QPoint(6, w.Reward2->height() / 2));
        EXPECT_EQ(Clipboard.Texts.size(), 9u);
        for (const std::string &t : Clipboard.Texts)
            shown.push_back(t);
        return shown;
    }

    TRecordingClipboard Clipboard; // outlives Window, which TearDown destroys
};

TEST_F(SortAndView, FileOrderIsCheckedAtStartAndEachSortItemOrdersTheRowsKeepingTheChosenCrop)
{
    TfrmMain &w = Open();
    QAction *const items[] = {w.mSortFile, w.mSortLevel, w.mSortName, w.mSortCost};
    // The orders come first; Найти… follows them.
    ASSERT_EQ(w.mSort->actions().mid(0, 4), QList<QAction *>(std::begin(items), std::end(items)));
    EXPECT_EQ(w.mSortFile->text(), QStringLiteral("Как в файле"));
    for (QAction *a : items) {
        EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();
        EXPECT_EQ(a->isChecked(), a == w.mSortFile) << a->objectName().toStdString();
    }
    EXPECT_EQ(w.SortOrder(), TSortOrder::File);
    EXPECT_EQ(Rows(w.CorpsList), FileOrder);

    // The user's crop, count and reward choice (not the crop's preferred one).
    ClickCrop(QStringLiteral("Ripe Rose"));
    TypeCount(QStringLiteral("10"));
    ClickRadio(w.Reward2);
    ASSERT_TRUE(w.Reward2->isChecked());
    const QString rewardCount = w.RewardCount->text();
    const QString optimal = w.CorpsOptimal->text();
    ASSERT_EQ(rewardCount, QStringLiteral("0")); // 10 x 300 buys no Silk at 15000

    const struct {
        QAction *item;
        TBy by;
        TSortOrder order;
        QStringList rows;
    } steps[] = {
        {w.mSortLevel, TBy::Mouse, TSortOrder::Level, LevelOrder},
        {w.mSortName, TBy::Keys, TSortOrder::Name, NameOrder},
        {w.mSortCost, TBy::Mouse, TSortOrder::Cost, CostOrder},
        {w.mSortFile, TBy::Keys, TSortOrder::File, FileOrder},
        {w.mSortName, TBy::Mouse, TSortOrder::Name, NameOrder},
        {w.mSortName, TBy::Mouse, TSortOrder::Name, NameOrder}, // the checked item again
        {w.mSortLevel, TBy::Keys, TSortOrder::Level, LevelOrder},
        {w.mSortCost, TBy::Keys, TSortOrder::Cost, CostOrder},
        {w.mSortFile, TBy::Mouse, TSortOrder::File, FileOrder},
    };
    for (const auto &s : steps) {
        SCOPED_TRACE(s.item->objectName().toStdString() + (s.by == TBy::Keys ? " by keys" : " by mouse"));
        ChooseSort(s.item, s.by);
        EXPECT_EQ(Rows(w.CorpsList), s.rows);
        EXPECT_EQ(w.SortOrder(), s.order);
        for (QAction *a : items)
            EXPECT_EQ(a->isChecked(), a == s.item) << a->objectName().toStdString();
        EXPECT_EQ(w.CorpsList->SelectedText(), QStringLiteral("Ripe Rose"));
        EXPECT_EQ(w.CorpsCount->text(), QStringLiteral("10"));
        EXPECT_TRUE(w.Reward2->isChecked());
        EXPECT_EQ(w.RewardCount->text(), rewardCount);
        EXPECT_EQ(w.CorpsOptimal->text(), optimal);
        // The window still shows that row: a click on it changes nothing.
        ClickRow(w.CorpsList, w.CorpsList->SelectedRow());
        EXPECT_TRUE(w.Reward2->isChecked());
    }
}

TEST_F(SortAndView, ClickResultsAndEveryCopyFollowTheCropInEveryOrder)
{
    TfrmMain &w = Open();
    w.SetClipboard(Clipboard);
    const auto shownFor = [&](const QString &crop) {
        // Another crop first, so that the click on this one shows it afresh.
        ClickCrop(crop == FileOrder[0] ? FileOrder[1] : FileOrder[0]);
        ClickCrop(crop);
        TypeCount(QStringLiteral("70"));
        return WhatTheWindowShows();
    };
    std::map<QString, std::vector<std::string>> inFileOrder;
    for (const QString &crop : FileOrder)
        inFileOrder[crop] = shownFor(crop);
    ASSERT_NE(inFileOrder["apple"], inFileOrder["Ripe Rose"]);
    EXPECT_EQ(inFileOrder["apple"][8], "CorpsIcon|none|apple|70");

    for (QAction *item : {w.mSortLevel, w.mSortName, w.mSortCost}) {
        SCOPED_TRACE(item->objectName().toStdString());
        Choose(item);
        for (const QString &crop : FileOrder)
            EXPECT_EQ(shownFor(crop), inFileOrder[crop]) << crop.toStdString();
    }
}

TEST_F(SortAndView, AnEditorClosingAndLoadKeepTheOrderWhileTheEditorsListStaysInFileOrder)
{
    TfrmMain &w = OpenWithEditors();
    Choose(w.mSortName);
    ClickCrop(QStringLiteral("Ripe Rose"));
    TypeCount(QStringLiteral("10"));

    InEditor(w.mCorps, CorpsEditor.get(), [this] {
        TListBox *list = CorpsEditor->CorpsList;
        EXPECT_EQ(Rows(list), FileOrder);
        AnswerPrompt(QStringLiteral("Banana"));
        QPushButton *add = CorpsEditor->ADD;
        QTest::mouseClick(add, Qt::LeftButton, {}, add->rect().center());
        EXPECT_EQ(Rows(list), FileOrder + QStringList{"Banana"});
    });
    EXPECT_EQ(Rows(w.CorpsList), (QStringList{"apple", "Banana", "Mature Wheat", "Ripe Rose", "Zeta"}));
    EXPECT_EQ(w.CorpsList->SelectedText(), QStringLiteral("Ripe Rose"));
    EXPECT_EQ(w.CorpsCost->text(), QStringLiteral("300"));
    EXPECT_EQ(w.CorpsCount->text(), QString()); // cleared, as after every editor
    EXPECT_TRUE(w.mSortName->isChecked());

    // A crop deleted ahead of the selected one in the file: as in file order, the record now
    // at the selected one's position is selected.
    InEditor(w.mCorps, CorpsEditor.get(), [this] {
        TListBox *list = CorpsEditor->CorpsList;
        ClickRow(list, 0);
        QPushButton *del = CorpsEditor->DEL;
        QTest::mouseClick(del, Qt::LeftButton, {}, del->rect().center());
        EXPECT_EQ(Rows(list), (QStringList{"Ripe Rose", "apple", "Mature Wheat", "Banana"}));
    });
    EXPECT_EQ(Rows(w.CorpsList), (QStringList{"apple", "Banana", "Mature Wheat", "Ripe Rose"}));
    EXPECT_EQ(w.CorpsList->SelectedText(), QStringLiteral("apple"));

    Choose(w.mLoad);
    EXPECT_EQ(Rows(w.CorpsList), NameOrder);
    EXPECT_EQ(w.CorpsList->SelectedRow(), -1);
    EXPECT_TRUE(w.mSortName->isChecked());
}

TEST_F(SortAndView, SaveWritesTheSameBytesWhateverTheOrder)
{
    TfrmMain &w = OpenWithEditors();
    // A change, so that the save rewrites the crop file.
    InEditor(w.mCorps, CorpsEditor.get(), [this] {
        AnswerPrompt(QStringLiteral("Banana"));
        QTest::mouseClick(CorpsEditor->ADD, Qt::LeftButton, {}, CorpsEditor->ADD->rect().center());
    });
    Choose(w.mSave);
    const QByteArray corps = ReadFile(QStringLiteral("corps.cfg"));
    const QByteArray rewards = ReadFile(QStringLiteral("rewards.cfg"));
    ASSERT_TRUE(corps.contains("[Banana]"));
    ASSERT_LT(corps.indexOf("[Zeta]"), corps.indexOf("[apple]"));

    for (QAction *item : {w.mSortLevel, w.mSortName, w.mSortCost, w.mSortFile}) {
        SCOPED_TRACE(item->objectName().toStdString());
        Choose(item);
        ClickCrop(QStringLiteral("apple"));
        Choose(w.mSave);
        EXPECT_EQ(ReadFile(QStringLiteral("corps.cfg")), corps);
        EXPECT_EQ(ReadFile(QStringLiteral("rewards.cfg")), rewards);
        EXPECT_EQ(w.CorpsList->SelectedText(), QStringLiteral("apple"));
    }
}

// Стиль turns the rows of crops with a quality word round, Цвет цен colours prices of five
// digits or more; rows without either look the same. The editors' lists draw by the same marks.
TEST_F(SortAndView, StyleAndPriceColoursRedrawTheMainListAndTheEditorsLists)
{
    TfrmMain &w = OpenWithEditors();
    EXPECT_TRUE(w.mStyle->isEnabled());
    EXPECT_TRUE(w.mCostColor->isEnabled());
    EXPECT_FALSE(w.mStyle->isChecked());
    EXPECT_FALSE(w.mCostColor->isChecked());

    // Rows 1 to 3 (Ripe Rose, apple, Mature Wheat): row 0 may carry a focus frame.
    const auto mainRows = [&w] {
        return std::vector<QImage>{RowImage(w.CorpsList, 1), RowImage(w.CorpsList, 2), RowImage(w.CorpsList, 3)};
    };
    const auto editorRows = [this, &w](std::vector<QImage> &rows) {
        InEditor(w.mCorps, CorpsEditor.get(), [&] {
            rows = {RowImage(CorpsEditor->CorpsList, 1), RowImage(CorpsEditor->CorpsList, 2),
                    RowImage(CorpsEditor->CorpsList, 3)};
        });
        InEditor(w.mRewards, RewardsEditor.get(), [&] {
            rows.push_back(RowImage(RewardsEditor->RewardList, 0)); // Iron, 1000
            rows.push_back(RowImage(RewardsEditor->RewardList, 1)); // Silk, 15000
        });
    };
    const std::vector<QImage> plain = mainRows();
    std::vector<QImage> plainInEditors;
    editorRows(plainInEditors);

    // Which of Ripe Rose, apple, Mature Wheat (and, in the editors, Iron, Silk) change.
    const struct {
        QAction *item;
        TBy by;
        bool TViewSettings::*mark;
        std::vector<bool> changed;
    } marks[] = {
        {w.mStyle, TBy::Mouse, &TViewSettings::mStyle, {true, false, true, false, false}},
        {w.mCostColor, TBy::Keys, &TViewSettings::mCostColor, {false, true, false, false, true}},
    };
    for (const auto &m : marks) {
        SCOPED_TRACE(m.item->objectName().toStdString());
        ChooseView(m.item, m.by);
        ASSERT_TRUE(m.item->isChecked());
        EXPECT_TRUE(w.ViewSettings().*m.mark);
        const std::vector<QImage> marked = mainRows();
        std::vector<QImage> markedInEditors;
        editorRows(markedInEditors);
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(marked[i] != plain[i], m.changed[i]) << "main list, row " << i + 1;
            EXPECT_EQ(markedInEditors[i] != plainInEditors[i], m.changed[i]) << "crop editor, row " << i + 1;
        }
        for (std::size_t i = 3; i < 5; ++i)
            EXPECT_EQ(markedInEditors[i] != plainInEditors[i], m.changed[i]) << "reward editor, row " << i - 3;

        // Chosen again the other way, the mark goes and the rows look as before.
        ChooseView(m.item, m.by == TBy::Mouse ? TBy::Keys : TBy::Mouse);
        EXPECT_FALSE(m.item->isChecked());
        EXPECT_FALSE(w.ViewSettings().*m.mark);
        EXPECT_EQ(mainRows(), plain);
    }
}

} // namespace
