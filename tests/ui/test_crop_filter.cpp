// Finding a crop by typing: the filter bar below the main crop list, opened with Ctrl+F or the
// Sort menu's "Найти…", used with the keys alone as a user types.

#include "model/cp1251.h"
#include "support/user_input.h"
#include "support/window_fixture.h"

#include <QAccessible>
#include <QCoreApplication>

#include <string>

namespace {

// File order: Ripe Rose, Вишня, Ёлка, apple, Спелая вишня, Mature Wheat (Windows-1251 bytes).
const std::string CorpsFile =
    "[Ripe Rose]\r\nLevel=12\r\nCost=300\r\nReward1=Iron\r\nReward2=Silk\r\n"
    "[\xC2\xE8\xF8\xED\xFF]\r\nLevel=3\r\nCost=40\r\nReward1=Iron\r\nReward2=Silk\r\n"
    "[\xA8\xEB\xEA\xE0]\r\nLevel=7\r\nCost=70\r\nReward1=Silk\r\nReward2=Iron\r\nRewardType=1\r\n"
    "[apple]\r\nLevel=5\r\nCost=12\r\nReward1=Silk\r\nReward2=Iron\r\n"
    "[\xD1\xEF\xE5\xEB\xE0\xFF \xE2\xE8\xF8\xED\xFF]\r\nLevel=1\r\nCost=90\r\nReward1=Iron\r\nReward2=Silk\r\n"
    "[Mature Wheat]\r\nLevel=2\r\nCost=50\r\nReward1=Iron\r\nReward2=Silk\r\n";
const std::string RewardsFile = "[Iron]\r\nCost=10\r\n[Silk]\r\nCost=30\r\n";

const QString Rose = QStringLiteral("Ripe Rose");
const QString Cherry = QStringLiteral("Вишня");
const QString Fir = QStringLiteral("Ёлка");
const QString Apple = QStringLiteral("apple");
const QString RipeCherry = QStringLiteral("Спелая вишня");
const QString Wheat = QStringLiteral("Mature Wheat");
const QStringList FileOrder = {Rose, Cherry, Fir, Apple, RipeCherry, Wheat};

// The rows as "a | b | c", to compare and print.
std::string Rows(const TListBox *list)
{
    QStringList rows;
    for (int i = 0; i < list->count(); ++i)
        rows << list->item(i)->text();
    return rows.join(QStringLiteral(" | ")).toStdString();
}
std::string Rows(const QStringList &rows)
{
    return rows.join(QStringLiteral(" | ")).toStdString();
}

QString Description(QWidget *w)
{
    QAccessibleInterface *a = QAccessible::queryAccessibleInterface(w);
    return a ? a->text(QAccessible::Description) : QString();
}

class CropFilter : public TUiFixture {
protected:
    void SetUp() override
    {
        TUiFixture::SetUp();
        WriteCatalogue(CorpsFile, RewardsFile);
    }

    void TearDown() override
    {
        for (const QString &e : Errors)
            ADD_FAILURE() << "error box: " << e.toStdString();
        TUiFixture::TearDown();
    }

    // Keys go to the active window, as on a desktop; the test gives it back its activation
    // where a platform without a window manager leaves that undone.
    void Activate()
    {
        QCoreApplication::processEvents(); // a closed menu's window gives up the activation
        if (Window->isActiveWindow())
            return;
        Window->activateWindow();
        if (!QTest::qWaitFor([this] { return Window->isActiveWindow(); }, 200))
            QApplication::setActiveWindow(Window.get());
        ASSERT_TRUE(QTest::qWaitFor([this] { return Window->isActiveWindow(); }));
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        Activate();
        User::Key(Window.get(), key, modifiers);
    }
    void Type(const QString &text)
    {
        Activate();
        User::Type(Window.get(), text);
    }
    // Ctrl+F, then what is already in the bar is replaced by `text`.
    void Filter(const QString &text)
    {
        Key(Qt::Key_F, Qt::ControlModifier);
        ASSERT_EQ(QApplication::focusWidget(), Window->FilterBar);
        Type(text);
    }

    void ClickCrop(const QString &name)
    {
        const auto found = Window->CorpsList->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        ClickRow(Window->CorpsList, Window->CorpsList->row(found.first()));
    }

    void TypeCount(const QString &text)
    {
        Window->CorpsCount->setFocus();
        Window->CorpsCount->selectAll();
        Type(text);
    }
};

} // namespace

// Ctrl+F, typing, Down, Enter and Escape twice, without the mouse.
TEST_F(CropFilter, ByKeysAlone)
{
    TfrmMain &w = Open();
    TListBox *list = w.CorpsList;
    const QRect fullList = list->geometry();
    ASSERT_FALSE(w.FilterBar->isVisible());

    Key(Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(w.FilterBar->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), w.FilterBar);
    EXPECT_EQ(w.FilterBar->accessibleName(), QStringLiteral("Фильтр всходов"));
    EXPECT_FALSE(w.FilterBar->placeholderText().isEmpty());
    // The bar takes the bottom of the list's area; the list makes room above it.
    EXPECT_EQ(list->geometry().top(), fullList.top());
    EXPECT_LT(list->geometry().bottom(), w.FilterBar->geometry().top());
    EXPECT_EQ(w.FilterBar->geometry().bottom(), fullList.bottom());
    EXPECT_EQ(w.FilterBar->geometry().left(), fullList.left());
    EXPECT_EQ(w.FilterBar->geometry().right(), fullList.right());

    Type(QStringLiteral("ВиШ"));
    EXPECT_EQ(Rows(list), Rows({Cherry, RipeCherry}));
    EXPECT_EQ(Description(w.FilterBar), QStringLiteral("Показано 2 из 6"));
    // The filter chooses nothing.
    EXPECT_EQ(list->SelectedRow(), -1);
    EXPECT_TRUE(w.CorpsCost->text().isEmpty());

    // Down goes into the list on its first row, as the list's own Down would choose a row.
    Key(Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), list);
    EXPECT_EQ(list->SelectedText(), Cherry);
    EXPECT_EQ(w.CorpsCost->text(), QStringLiteral("40"));
    Key(Qt::Key_Down);
    EXPECT_EQ(list->SelectedText(), RipeCherry);
    EXPECT_EQ(w.CorpsCost->text(), QStringLiteral("90"));

    // Back in the bar (Ctrl+F selects its text), Enter chooses the highlighted row and moves
    // on to the count.
    Key(Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(w.FilterBar->selectedText(), QStringLiteral("ВиШ"));
    Key(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w.CorpsCount);
    EXPECT_EQ(list->SelectedText(), RipeCherry);

    // Escape clears the text: every crop again, the shown one still selected.
    Key(Qt::Key_F, Qt::ControlModifier);
    Key(Qt::Key_Escape);
    EXPECT_TRUE(w.FilterBar->isVisible());
    EXPECT_TRUE(w.FilterBar->text().isEmpty());
    EXPECT_EQ(Rows(list), Rows(FileOrder));
    EXPECT_EQ(list->SelectedText(), RipeCherry);
    EXPECT_EQ(Description(w.FilterBar), QStringLiteral("Показано 6 из 6"));

    // A second Escape closes the bar; the list has its whole area and the focus.
    Key(Qt::Key_Escape);
    EXPECT_FALSE(w.FilterBar->isVisible());
    EXPECT_EQ(list->geometry(), fullList);
    EXPECT_EQ(QApplication::focusWidget(), list);
    EXPECT_EQ(list->SelectedText(), RipeCherry);
}

// Latin and Cyrillic in either case, ё as е, the quality word part of the name.
TEST_F(CropFilter, MatchesWhatIsTyped)
{
    TfrmMain &w = Open();
    const struct {
        const char *name;
        QString typed;
        QStringList rows;
    } cases[] = {
        {"Latin in the other case", QStringLiteral("ROSE"), {Rose}},
        {"the quality word", QStringLiteral("ripe"), {Rose}},
        {"Cyrillic small for capital", QStringLiteral("вишня"), {Cherry, RipeCherry}},
        {"е finds Ё", QStringLiteral("елк"), {Fir}},
        {"Ё finds ё and е alike", QStringLiteral("Ё"), {Fir, RipeCherry}},
        {"a letter in several names", QStringLiteral("a"), {Apple, Wheat}},
        {"Cyrillic а is not Latin a", QStringLiteral("а"), {Fir, RipeCherry}},
        {"nothing matches", QStringLiteral("lily"), {}},
        {"a character no name can hold", QStringLiteral("€ω"), {}},
    };
    for (const auto &c : cases) {
        Filter(c.typed);
        EXPECT_EQ(Rows(w.CorpsList), Rows(c.rows)) << c.name;
        EXPECT_EQ(Description(w.FilterBar),
                  QStringLiteral("Показано %1 из 6").arg(c.rows.size())) << c.name;
    }
}

// The filter keeps the chosen order; choosing another order keeps the filter.
TEST_F(CropFilter, KeepsTheSortOrder)
{
    TfrmMain &w = Open();
    Filter(QStringLiteral("е")); // Ёлка, Спелая вишня
    EXPECT_EQ(Rows(w.CorpsList), Rows({Fir, RipeCherry}));
    Choose(w.mSortLevel);
    EXPECT_EQ(Rows(w.CorpsList), Rows({RipeCherry, Fir}));
    Filter(QStringLiteral("e"));
    EXPECT_EQ(Rows(w.CorpsList), Rows({Wheat, Apple, Rose}));
}

// A crop whose row the filter hides stays shown, with what the user typed; its row comes back
// selected, and a click on it keeps the count.
TEST_F(CropFilter, TheShownCropStaysShown)
{
    TfrmMain &w = Open();
    ClickCrop(Rose);
    TypeCount(QStringLiteral("10"));
    const QString rewardCount = w.RewardCount->text();
    ASSERT_FALSE(rewardCount.isEmpty());

    Filter(QStringLiteral("виш"));
    EXPECT_EQ(Rows(w.CorpsList), Rows({Cherry, RipeCherry}));
    EXPECT_EQ(w.CorpsList->SelectedRow(), -1);
    EXPECT_EQ(w.CorpsCost->text(), QStringLiteral("300"));
    EXPECT_EQ(w.CorpsCount->text(), QStringLiteral("10"));
    EXPECT_EQ(w.RewardCount->text(), rewardCount);
    EXPECT_EQ(w.CropList().ShownCrop(), 0);
    EXPECT_EQ(w.CorpsIcon->accessibleName(), Rose);

    Key(Qt::Key_Escape);
    EXPECT_EQ(w.CorpsList->SelectedText(), Rose);
    ClickCrop(Rose);
    EXPECT_EQ(w.CorpsCount->text(), QStringLiteral("10"));

    // Enter on the shown crop's row is such a click too.
    Filter(QStringLiteral("rose"));
    Key(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w.CorpsCount);
    EXPECT_EQ(w.CorpsCount->text(), QStringLiteral("10"));
}

// Enter with no row highlighted chooses the first, as a click on it.
TEST_F(CropFilter, EnterChoosesTheFirstRow)
{
    TfrmMain &w = Open();
    Filter(QStringLiteral("ВИШН"));
    Key(Qt::Key_Return);
    EXPECT_EQ(w.CorpsList->SelectedText(), Cherry);
    EXPECT_EQ(w.CorpsCost->text(), QStringLiteral("40"));
    EXPECT_EQ(QApplication::focusWidget(), w.CorpsCount);

    // With no row at all, nothing is chosen.
    Filter(QStringLiteral("lily"));
    Key(Qt::Key_Return);
    EXPECT_EQ(w.CorpsCost->text(), QStringLiteral("40"));
}

// Typing in the list still jumps to a crop by its first letter, with the bar open or not.
TEST_F(CropFilter, TypingInTheListFindsByFirstLetter)
{
    TfrmMain &w = Open();
    w.CorpsList->setFocus();
    Type(QStringLiteral("a"));
    EXPECT_EQ(w.CorpsList->SelectedText(), Apple);
    EXPECT_EQ(w.CorpsCost->text(), QStringLiteral("12"));

    // A user who types again after a pause: the list's search starts anew.
    QTest::qWait(QApplication::keyboardInputInterval() + 50);
    Filter(QStringLiteral("e"));
    Key(Qt::Key_Down);
    ASSERT_EQ(QApplication::focusWidget(), w.CorpsList);
    Type(QStringLiteral("m"));
    EXPECT_EQ(w.CorpsList->SelectedText(), Wheat);
    EXPECT_EQ(w.FilterBar->text(), QStringLiteral("e"));
}

// The menu item opens the bar as Ctrl+F does.
TEST_F(CropFilter, FromTheSortMenu)
{
#ifdef _WIN32
    GTEST_SKIP() << "Qt's minimal platform, on which the Windows build's tests run, activates no window and moves no focus by itself";
#endif
    TfrmMain &w = Open();
    const QList<QAction *> items = w.mSort->actions();
    ASSERT_GE(items.size(), 2);
    EXPECT_EQ(items.back(), w.mFind);
    EXPECT_TRUE(items[items.size() - 2]->isSeparator());
    EXPECT_EQ(w.mFind->text(), QStringLiteral("Найти…"));

    Choose(w.mFind);
    EXPECT_TRUE(w.FilterBar->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&w] { return QApplication::focusWidget() == w.FilterBar; }));
}

// After Load and after an editor closes the filter applies again; the editors list every
// record; Save writes the same bytes with and without a filter.
TEST_F(CropFilter, AppliesAgainAfterLoadSaveAndTheEditors)
{
    TfrmMain &w = OpenWithEditors();
    Choose(w.mSave);
    const QByteArray corps = ReadFile(QStringLiteral("corps.cfg"));
    const QByteArray rewards = ReadFile(QStringLiteral("rewards.cfg"));

    Filter(QStringLiteral("виш"));
    const QStringList filtered = {Cherry, RipeCherry};
    Choose(w.mSave);
    EXPECT_EQ(ReadFile(QStringLiteral("corps.cfg")), corps);
    EXPECT_EQ(ReadFile(QStringLiteral("rewards.cfg")), rewards);
    EXPECT_EQ(Rows(w.CorpsList), Rows(filtered));

    Choose(w.mLoad);
    EXPECT_EQ(Rows(w.CorpsList), Rows(filtered));
    EXPECT_EQ(Description(w.FilterBar), QStringLiteral("Показано 2 из 6"));

    InEditor(w.mCorps, CorpsEditor.get(), [this] { EXPECT_EQ(Rows(CorpsEditor->CorpsList), Rows(FileOrder)); });
    EXPECT_EQ(Rows(w.CorpsList), Rows(filtered));
    EXPECT_TRUE(w.FilterBar->isVisible());
}

// The filter lives for the run only.
TEST_F(CropFilter, IsNotRemembered)
{
    Open();
    Filter(QStringLiteral("виш"));
    Window->close();
    Window.reset();

    TfrmMain &w = Open();
    EXPECT_FALSE(w.FilterBar->isVisible());
    EXPECT_EQ(Rows(w.CorpsList), Rows(FileOrder));
    EXPECT_FALSE(QFile::exists(PathOf(SettingsFileName(QCoreApplication::applicationFilePath()))));
}
