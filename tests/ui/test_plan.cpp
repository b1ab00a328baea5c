// The hand-in plan through the real windows: rows added from the main window by keys and by the
// mouse, edited in the plan's table by keys alone, kept in the plan file across a restart, and
// evaluated again when the catalogue changes. The catalogue is the sample that ships with the
// program, which holds the README's example.
#include "model/cp1251.h"
#include "model/link_template.h"
#include "storage/plan_file.h"
#include "support/recording_clipboard.h"
#include "support/user_input.h"
#include "support/window_fixture.h"
#include "ui/frm_plan.h"
#include "ui/plan_table_model.h"

#include <QAccessible>
#include <QAccessibleTableInterface>
#include <QComboBox>
#include <QHeaderView>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>

// GoogleTest calls this to print a QString in a failed check. It is found through the argument's
// namespace, so it has to stand outside the unnamed one below; moved in there, failures would no
// longer show the text through it.
void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

// The macro is a string literal that is joined to the relative path at compile time; cleanPath
// then folds the ".." steps away.
const QString Sample = QDir::cleanPath(QStringLiteral(SOWTALLY_TEST_DATA "/../../data/sample"));
using Col = TPlanTableModel;

class Plan : public TUiFixture {
protected:
    // Copies the two sample files into the fixture's own folder before a window is opened, so
    // whatever a test saves, deletes or overwrites touches the copies and not the shipped sample.
    // A sample file that cannot be opened ends the set-up with a fatal failure, and the test body
    // is then not run.
    void SetUp() override
    {
        TUiFixture::SetUp();
        for (const char *file : {"corps.cfg", "rewards.cfg"}) {
            QFile in(Sample + QLatin1Char('/') + QLatin1String(file));
            ASSERT_TRUE(in.open(QIODevice::ReadOnly));
            const QByteArray bytes = in.readAll();
            // The length is passed along with the pointer, so the copy is byte for byte, even
            // where a zero byte would end a C string.
            WriteFile(QLatin1String(file), std::string(bytes.constData(), static_cast<std::size_t>(bytes.size())));
        }
        // Only a file name derived from the running executable, so the tests pass it through
        // PathOf to get the full path, or to WriteFile and ReadFile as it is.
        PlanName = PlanFileName(QCoreApplication::applicationFilePath());
    }

    // Each new main window has to be given the recording clipboard again, because a restart in a
    // test destroys the window that had it.
    TfrmMain &OpenMain()
    {
        TfrmMain &w = OpenWithEditors();
        w.SetClipboard(Clipboard);
        return w;
    }

    // The main window as a user leaves it: the crop clicked in the list, the count typed over
    // the old one, the reward clicked.
    void ShowInMain(const QString &crop, const QString &count, int reward)
    {
        // OpenMain must have run first. The fatal check below leaves only this helper, not the
        // calling test, and it stops before rows[0] is used on an empty result.
        TfrmMain &w = *Window;
        const auto rows = w.CorpsList->findItems(crop, Qt::MatchExactly);
        ASSERT_EQ(rows.size(), 1) << crop.toStdString();
        // The rectangle of a row that is scrolled out of sight lies outside the viewport, and a
        // click at its centre would miss. The row is brought into view first.
        w.CorpsList->scrollToItem(rows[0]);
        User::Click(w.CorpsList->viewport(), Qt::LeftButton, w.CorpsList->visualItemRect(rows[0]).center());
        User::Click(w.CorpsCount, Qt::LeftButton, w.CorpsCount->rect().center());
        // Selects the old text, so that the typed count replaces it instead of being added to it.
        QTest::keyClick(w.CorpsCount, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(w.CorpsCount, count);
        ClickRadio(reward == 1 ? static_cast<QAbstractButton *>(w.Reward1) : w.Reward2);
        // The radio button was the last control clicked, so the count is clicked once more to hold
        // the focus. The tests then check that adding to the plan leaves it there.
        User::Click(w.CorpsCount, Qt::LeftButton, w.CorpsCount->rect().center());
    }

    // ShowInMain, then Ctrl+Enter in the count.
    void AddFromMain(const QString &crop, const QString &count, int reward)
    {
        ShowInMain(crop, count, reward);
        User::Key(Window->CorpsCount, Qt::Key_Return, Qt::ControlModifier);
        QCoreApplication::processEvents(); // the window shown takes its activation, and gives it back
    }

    // The program ends as it does: the main window closes, the editors go first.
    void CloseMain()
    {
        // The window is closed while the editors still exist, and is destroyed after them. The
        // pointers are left empty, so OpenMain can be called again in the same test to play a
        // restart.
        Window->close();
        RewardsEditor.reset();
        CorpsEditor.reset();
        Window.reset();
    }

    // To be called only once the plan window exists, that is after the first add or after the plan
    // was opened. The check reports a missing window but does not stop, and the reference needs a
    // real one.
    TfrmPlan &PlanWindow()
    {
        TfrmPlan *plan = Window->PlanWindow();
        EXPECT_NE(plan, nullptr);
        return *plan;
    }
    // Reads the display text, which is what the user sees in the cell, and not the stored value
    // behind it.
    QString Cell(int row, int column) { return PlanWindow().Model().index(row, column).data().toString(); }
    QStringList Totals()
    {
        QStringList lines;
        for (int i = 0; i < PlanWindow().TotalsList->count(); ++i)
            lines << PlanWindow().TotalsList->item(i)->text();
        return lines;
    }
    // Keys to the plan window, as the user presses them there.
    void PlanKey(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) { User::Key(PlanWindow().PlanGrid, key, modifiers); }
    // Walks with arrow keys, first to the row and then along it. The loops end only when the
    // current cell really moves, so the table must have the focus before they start. With no
    // current cell the row is -1, which the Down loop handles as any smaller row.
    void GoTo(int row, int column)
    {
        QTableView *grid = PlanWindow().PlanGrid;
        ASSERT_TRUE(grid->hasFocus());
        while (grid->currentIndex().row() > row)
            PlanKey(Qt::Key_Up);
        while (grid->currentIndex().row() < row)
            PlanKey(Qt::Key_Down);
        while (grid->currentIndex().column() > column)
            PlanKey(Qt::Key_Left);
        while (grid->currentIndex().column() < column)
            PlanKey(Qt::Key_Right);
        ASSERT_EQ(grid->currentIndex(), grid->model()->index(row, column));
    }
    // Typing into the current cell starts its editor; Enter takes the text.
    void Type(const QString &text)
    {
        // The first character goes to the table and opens the editor, which takes the focus; the
        // rest must go to that editor, so the focus is asked for again in between. The old content
        // is replaced: typing "5" over "2" gives 5 and not 25. A text of one character has no
        // rest, and only Enter follows.
        QTest::keyClicks(QApplication::focusWidget(), text.left(1));
        QWidget *editor = QApplication::focusWidget();
        ASSERT_NE(editor, PlanWindow().PlanGrid) << "typing opened no editor";
        QTest::keyClicks(editor, text.mid(1));
        User::Key(editor, Qt::Key_Return);
    }

    TRecordingClipboard Clipboard;
    QString PlanName;
};

} // namespace

// The README's example: 11 Ripe Rose (added as 6 and 5), 40 Alternative Corn and 9 Mature
// Pepper, all for Tin Ore. The main window keeps the keyboard focus throughout.
TEST_F(Plan, ThreeCropsAddedFromTheMainWindowGiveItsFiguresTotalsAndOneChatText)
{
    TfrmMain &w = OpenMain();
    // The bytes are kept for comparison at the end: adding to the plan must leave both catalogue
    // files untouched.
    const QByteArray corps = ReadFile(QStringLiteral("corps.cfg"));
    const QByteArray rewards = ReadFile(QStringLiteral("rewards.cfg"));
    // The plan window is made on demand, so there is none before the first add.
    EXPECT_EQ(w.PlanWindow(), nullptr);

    AddFromMain(QStringLiteral("Ripe Rose"), QStringLiteral("6"), 1);
    ASSERT_NE(w.PlanWindow(), nullptr);
    EXPECT_TRUE(PlanWindow().isVisible());
    EXPECT_EQ(QApplication::focusWidget(), w.CorpsCount);
    AddFromMain(QStringLiteral("Alternative Corn"), QStringLiteral("40"), 2);
    AddFromMain(QStringLiteral("Mature Pepper"), QStringLiteral("9"), 2);
    // A crop that is already in the plan gets no second row. Its count grows from 6 to 11, so four
    // adds leave three rows, in the order in which the crops first came.
    AddFromMain(QStringLiteral("Ripe Rose"), QStringLiteral("5"), 1);
    EXPECT_EQ(QApplication::focusWidget(), w.CorpsCount);
    EXPECT_TRUE(Errors.empty());

    // The reward is given as a slot of the crop. Tin Ore is the first reward of Ripe Rose but the
    // second of the other two, so totals have to be gathered by the reward's name and not by its
    // slot.
    const struct {
        QString crop, count;
        int reward;
    } rows[] = {{"Ripe Rose", "11", 1}, {"Alternative Corn", "40", 2}, {"Mature Pepper", "9", 2}};
    ASSERT_EQ(PlanWindow().Model().rowCount(), 3);
    for (int r = 0; r < 3; ++r) {
        // The same inputs in the main window show the same figures.
        ShowInMain(rows[r].crop, rows[r].count, rows[r].reward);
        EXPECT_EQ(Cell(r, Col::ColCrop), rows[r].crop);
        EXPECT_EQ(Cell(r, Col::ColCount), rows[r].count);
        EXPECT_EQ(Cell(r, Col::ColReward), QStringLiteral("Tin Ore"));
        EXPECT_EQ(Cell(r, Col::ColRewardCount), w.RewardCount->text()) << r;
        EXPECT_EQ(Cell(r, Col::ColOptimal), w.CorpsOptimal->text()) << r;
        EXPECT_EQ(Cell(r, Col::ColLeftover), w.Leftover->text()) << r;
        EXPECT_EQ(Cell(r, Col::ColTarget), QString());
        EXPECT_EQ(Cell(r, Col::ColMissing), QString());
    }
    // One line for the three rows: the rewards are 2 + 3 + 2 = 7, and the crops to hand in are 10
    // + 32 + 6 = 48. These are the optimal counts and not the 11, 40 and 9 typed in.
    EXPECT_EQ(Totals(), QStringList{QStringLiteral("Tin Ore: 7 (сдать 48)")});

    User::Click(PlanWindow().CopyPlan, Qt::LeftButton, PlanWindow().CopyPlan->rect().center());
    ASSERT_EQ(Clipboard.Copies.size(), 1u);
    EXPECT_EQ(Clipboard.Copies[0], QStringLiteral("10 x Ripe Rose — 2 x Tin Ore; 32 x Alternative Corn — 3 x Tin Ore; "
                                                  "6 x Mature Pepper — 2 x Tin Ore; Итого: 7 x Tin Ore"));

    EXPECT_EQ(ReadFile(QStringLiteral("corps.cfg")), corps);
    EXPECT_EQ(ReadFile(QStringLiteral("rewards.cfg")), rewards);
    // Read back while the plan window is still open, which shows that the file is written as the
    // plan changes and not just at the end of the program.
    TPlan kept;
    ASSERT_EQ(ReadPlanFile(PathOf(PlanName), kept), TPlanFileRead::Read);
    EXPECT_EQ(kept.Rows(), PlanWindow().Model().Plan().Rows());
}

TEST_F(Plan, AnAddIsGreyedUntilACropAndAWholeCountAreThereAndStopsAtTheLargestCount)
{
    TfrmMain &w = OpenMain();
    User::Key(w.CorpsList, Qt::Key_Return, Qt::ControlModifier); // no crop shown
    EXPECT_EQ(w.PlanWindow(), nullptr);
    // A zero, a minus sign, a trailing blank and a fraction all make the count unfit for the plan.
    // The shortcut is pressed all the same, to show that it obeys the same condition as
    // CanAddToPlan.
    for (const QString count : {"", "0", "-3", "4 ", "1.5"}) {
        ShowInMain(QStringLiteral("Ripe Rose"), count, 1);
        EXPECT_FALSE(w.CanAddToPlan()) << count.toStdString();
        User::Key(w.CorpsCount, Qt::Key_Return, Qt::ControlModifier);
    }
    EXPECT_EQ(w.PlanWindow(), nullptr);
    // A refused add creates neither the window nor the file.
    EXPECT_FALSE(QFileInfo::exists(PathOf(PlanName)));

    // The first add leaves room for 7 more. "$8" is taken as 8, and 2147483640 + 8 = 2147483648 is
    // one above the largest count, so the add is refused with a message that names the limit.
    AddFromMain(QStringLiteral("Ripe Rose"), QStringLiteral("2147483640"), 1);
    AddFromMain(QStringLiteral("Ripe Rose"), QStringLiteral("$8"), 2);
    ASSERT_EQ(Errors.size(), 1u);
    EXPECT_TRUE(Errors[0].contains(QStringLiteral("2147483647"))) << Errors[0].toStdString();
    // The refused add changes nothing at all: the count stays, and so does the reward, although
    // the add asked for the second slot.
    EXPECT_EQ(Cell(0, Col::ColCount), QStringLiteral("2147483640"));
    EXPECT_EQ(PlanWindow().Model().Plan().Rows()[0].Reward, TRewardSlot::First);
    // 2147483640 + 7 = 2147483647 is just the limit and is accepted. An accepted add to an
    // existing row also moves the row to the reward chosen last.
    AddFromMain(QStringLiteral("Ripe Rose"), QStringLiteral("7"), 2);
    EXPECT_EQ(Cell(0, Col::ColCount), QStringLiteral("2147483647"));
    EXPECT_EQ(Cell(0, Col::ColReward), QStringLiteral("Hemp Fibre"));
}

// Everything in the plan window by keys alone: open it with its shortcut, type counts and
// targets, choose the reward, delete a row, leave the table by Tab, close by Escape.
TEST_F(Plan, KeysAloneEditTargetsCountsAndRewards)
{
#ifdef _WIN32
    GTEST_SKIP() << "Qt's minimal platform, on which the Windows build's tests run, activates no window and moves no focus by itself";
#endif
    TfrmMain &w = OpenMain();
    AddFromMain(QStringLiteral("Ripe Rose"), QStringLiteral("11"), 1);
    AddFromMain(QStringLiteral("Mature Pepper"), QStringLiteral("9"), 2);
    User::Key(w.CorpsCount, Qt::Key_P, Qt::ControlModifier);
    TfrmPlan &plan = PlanWindow();
    // Keys reach the focused control of the active window, so the test waits for the plan to be
    // active before it types.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&plan));
    EXPECT_TRUE(plan.PlanGrid->hasFocus());

    // Enter leaves the same cell current, so the four texts that follow are typed into the target
    // one after another without moving again.
    GoTo(0, Col::ColTarget);
    Type(QStringLiteral("2"));
    EXPECT_EQ(Cell(0, Col::ColMissing), QStringLiteral("0"));  // reached: 11 buy 2
    Type(QStringLiteral("5"));
    EXPECT_EQ(Cell(0, Col::ColMissing), QStringLiteral("14")); // 25 Ripe Rose buy 5
    Type(QStringLiteral("2147483647"));
    EXPECT_EQ(Cell(0, Col::ColMissing), QStringLiteral("недостижимо"));
    // A target that is not a number leaves the missing count blank instead of showing an error.
    // The text itself is kept, as the file read at the end of this test shows.
    Type(QStringLiteral("x"));
    EXPECT_EQ(Cell(0, Col::ColMissing), QString());

    GoTo(1, Col::ColCount);
    // A bad count puts the error text into the cells worked out from it, and the row drops out of
    // the totals. Ripe Rose alone remains, with 2 for 10.
    Type(QStringLiteral("nine"));
    EXPECT_EQ(Cell(1, Col::ColRewardCount), QStringLiteral("Data Error !!!"));
    EXPECT_EQ(Cell(1, Col::ColOptimal), QStringLiteral("Data Error !!!"));
    EXPECT_EQ(Totals(), QStringList{QStringLiteral("Tin Ore: 2 (сдать 10)")});
    // With a whole count the row is back in the totals: it adds 12 Tin Ore for 40 crops to the 2
    // for 10.
    Type(QStringLiteral("40"));
    EXPECT_EQ(Totals(), QStringList{QStringLiteral("Tin Ore: 14 (сдать 50)")});

    // F2 opens the reward's list, preferred first; Up picks the other one.
    GoTo(1, Col::ColReward);
    PlanKey(Qt::Key_F2);
    auto *choice = qobject_cast<QComboBox *>(QApplication::focusWidget());
    ASSERT_NE(choice, nullptr);
    ASSERT_EQ(choice->count(), 2);
    EXPECT_EQ(choice->itemText(0), QStringLiteral("Медная руда"));
    EXPECT_EQ(choice->currentText(), QStringLiteral("Tin Ore"));
    PlanKey(Qt::Key_Up); // to the list, which has the focus
    // The choice takes effect as soon as the list moves, with no Enter. The row now counts for
    // another reward, so the totals split into two lines, in the order of the rows.
    EXPECT_EQ(Cell(1, Col::ColReward), QStringLiteral("Медная руда"));
    const QStringList totals = Totals();
    ASSERT_EQ(totals.size(), 2);
    EXPECT_EQ(totals[0], QStringLiteral("Tin Ore: 2 (сдать 10)"));
    EXPECT_TRUE(totals[1].startsWith(QStringLiteral("Медная руда: "))) << totals[1].toStdString();
    EXPECT_TRUE(plan.PlanGrid->hasFocus());

    // Delete removes the row of the current cell, here the second one, and leaves Ripe Rose.
    PlanKey(Qt::Key_Delete);
    EXPECT_EQ(plan.Model().rowCount(), 1);
    // Tab leads out of the table to another control of the same window instead of to the next
    // cell; otherwise a user of the keyboard could not get to the buttons.
    PlanKey(Qt::Key_Tab);
    EXPECT_FALSE(plan.PlanGrid->hasFocus());
    EXPECT_TRUE(plan.isAncestorOf(QApplication::focusWidget()));
    User::Key(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(plan.isVisible());
    EXPECT_TRUE(Errors.empty());

    TPlan kept;
    ASSERT_EQ(ReadPlanFile(PathOf(PlanName), kept), TPlanFileRead::Read);
    ASSERT_EQ(kept.Size(), 1u);
    // The file holds what was typed, "11" and "x", as text, and none of the figures worked out
    // from it. The inner parentheses keep the macro from splitting the braces at their commas.
    EXPECT_EQ(kept.Rows()[0], (TPlanRow{"Ripe Rose", "11", TRewardSlot::First, "x"}));
}

// The mouse: the menu item, a double-click into a count, the buttons, the question before
// Clear.
TEST_F(Plan, TheMouseOpensEditsAndClearsThePlan)
{
#ifdef _WIN32
    GTEST_SKIP() << "Qt's minimal platform, on which the Windows build's tests run, activates no window and moves no focus by itself";
#endif
    TfrmMain &w = OpenMain();
    Choose(w.mPlan);
    TfrmPlan &plan = PlanWindow();
    EXPECT_TRUE(plan.isVisible());
    EXPECT_EQ(plan.windowTitle(), QStringLiteral("План сдачи"));
    EXPECT_EQ(w.mPlan->shortcut(), QKeySequence(QStringLiteral("Ctrl+P")));

    // The name has to be announced before the click that opens the prompt.
    ExpectModalNamed(QStringLiteral("PlanCropChoice"));
    const auto pickPepper = [](QInputDialog &prompt) {
        auto *combo = prompt.findChild<QComboBox *>();
        combo->setCurrentText(QStringLiteral("Mature Pepper"));
        QPushButton *ok = nullptr;
        // The button is looked up by part of its text and without regard to case, because a
        // platform may add an access key mark such as "&OK".
        for (QPushButton *b : prompt.findChildren<QPushButton *>())
            if (b->text().contains(QStringLiteral("OK"), Qt::CaseInsensitive))
                ok = b;
        ASSERT_NE(ok, nullptr);
        User::Click(ok, Qt::LeftButton, ok->rect().center());
    };
    WithModal<QInputDialog>([&] { User::Click(plan.AddRow, Qt::LeftButton, plan.AddRow->rect().center()); },
                            pickPepper);
    ASSERT_EQ(plan.Model().rowCount(), 1);
    EXPECT_EQ(Cell(0, Col::ColCrop), QStringLiteral("Mature Pepper"));
    // The new row has no count yet, so its figures show the error text until one is typed.
    EXPECT_EQ(Cell(0, Col::ColRewardCount), QStringLiteral("Data Error !!!"));
    // The count's editor is open, with the focus once the window is active again: the user types.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        // A focused control that lies inside the table but is not the table itself is the open
        // cell editor.
        QWidget *f = QApplication::focusWidget();
        return f && f != plan.PlanGrid && plan.PlanGrid->isAncestorOf(f);
    }));
    QWidget *editor = QApplication::focusWidget();
    QTest::keyClicks(editor, QStringLiteral("90"));
    User::Key(editor, Qt::Key_Return);
    EXPECT_EQ(Cell(0, Col::ColReward), QStringLiteral("Медная руда")); // the preferred reward
    // 90 x 225 = 20250, and 20250 / 2750 = 7.36, of which the whole part counts.
    EXPECT_EQ(Cell(0, Col::ColRewardCount), QStringLiteral("7"));       // 90 x 225 / 2750

    // The target's column may lie outside the visible part, and the double-click needs a place
    // inside the viewport.
    plan.PlanGrid->scrollTo(plan.Model().index(0, Col::ColTarget));
    const QRect target = plan.PlanGrid->visualRect(plan.Model().index(0, Col::ColTarget));
    User::DoubleClick(plan.PlanGrid->viewport(), Qt::LeftButton, target.center());
    editor = QApplication::focusWidget();
    ASSERT_NE(editor, plan.PlanGrid);
    QTest::keyClicks(editor, QStringLiteral("10"));
    User::Key(editor, Qt::Key_Return);
    // The target of 10 needs 123 crops and the row has 90, so 123 - 90 = 33 are missing.
    EXPECT_EQ(Cell(0, Col::ColMissing), QStringLiteral("33")); // 123 buy 10, 122 buy 9

    // The answer is prepared before the click, since the question opens during it. No must leave
    // the row in place; Yes, prepared anew, empties the plan.
    AnswerQuestion(QMessageBox::No);
    User::Click(plan.ClearPlan, Qt::LeftButton, plan.ClearPlan->rect().center());
    EXPECT_EQ(plan.Model().rowCount(), 1);
    AnswerQuestion(QMessageBox::Yes);
    User::Click(plan.ClearPlan, Qt::LeftButton, plan.ClearPlan->rect().center());
    EXPECT_EQ(plan.Model().rowCount(), 0);
    EXPECT_EQ(Questions.size(), 2u);
    User::Click(plan.CloseButton, Qt::LeftButton, plan.CloseButton->rect().center());
    EXPECT_FALSE(plan.isVisible());
    TPlan kept;
    // Clearing leaves a plan file that reads well and holds no rows; the file is not removed.
    EXPECT_EQ(ReadPlanFile(PathOf(PlanName), kept), TPlanFileRead::Read);
    EXPECT_TRUE(kept.Empty());
}

TEST_F(Plan, ACropDeletedInTheEditorIsNotInTheCatalogueUntilLoadBringsItBack)
{
    TfrmMain &w = OpenMain();
    AddFromMain(QStringLiteral("Ripe Rose"), QStringLiteral("11"), 1);
    AddFromMain(QStringLiteral("Mature Pepper"), QStringLiteral("9"), 2);
    InEditor(w.mCorps, CorpsEditor.get(), [&] {
        const auto rows = CorpsEditor->CorpsList->findItems(QStringLiteral("Ripe Rose"), Qt::MatchExactly);
        ASSERT_EQ(rows.size(), 1);
        CorpsEditor->CorpsList->scrollToItem(rows[0]);
        User::Click(CorpsEditor->CorpsList->viewport(), Qt::LeftButton,
                    CorpsEditor->CorpsList->visualItemRect(rows[0]).center());
        User::Click(CorpsEditor->DEL, Qt::LeftButton, CorpsEditor->DEL->rect().center());
    });
    // The row stays in the plan and says that its crop is not in the catalogue. It no longer
    // counts in the totals, which fall to Mature Pepper's 2 for 6.
    EXPECT_EQ(Cell(0, Col::ColRewardCount), QStringLiteral("нет в каталоге"));
    EXPECT_EQ(Totals(), QStringList{QStringLiteral("Tin Ore: 2 (сдать 6)")});

    // The editor's deletion was made in memory only, so loading the files again brings the crop
    // back. The plan is evaluated anew without being touched: 2 + 2 = 4 for 10 + 6 = 16.
    Choose(w.mLoad);
    EXPECT_EQ(Cell(0, Col::ColRewardCount), QStringLiteral("2"));
    EXPECT_EQ(Totals(), QStringList{QStringLiteral("Tin Ore: 4 (сдать 16)")});
    EXPECT_TRUE(Errors.empty());
}

TEST_F(Plan, TheChatTextTakesTheLinkFilesTemplates)
{
    // The first '=' of a line ends the key, so "PlanTotal=== " gives a value that begins with
    // "==". In a row's template %ItemCount% stands for the optimal count, 10 and not the 11 typed
    // in; in a total's it stands for the sum of these.
    WriteFile(LinkFileName(QCoreApplication::applicationFilePath()),
              WindowsText("[Links]\nPlanRow=[%IconName%] %ItemCount% %ItemName% > %RewardCount% %RewardName%\n"
                          "PlanTotal=== %RewardName% %RewardCount% (%ItemCount%)\nPlanJoin= | \n"));
    OpenMain();
    AddFromMain(QStringLiteral("Ripe Rose"), QStringLiteral("11"), 1);
    AddFromMain(QStringLiteral("Mature Pepper"), QStringLiteral("90"), 1);
    User::Click(PlanWindow().CopyPlan, Qt::LeftButton, PlanWindow().CopyPlan->rect().center());
    ASSERT_EQ(Clipboard.Copies.size(), 1u);
    // PlanJoin's blanks are trimmed by the profile rules, as every value's.
    EXPECT_EQ(Clipboard.Copies[0], QStringLiteral("[rose] 10 Ripe Rose > 2 Tin Ore|[pepper] 85 Mature Pepper > 7 Медная руда|"
                                                  "== Tin Ore 2 (10)|== Медная руда 7 (85)"));
}

TEST_F(Plan, ARestartBringsTheRowsAndTheOpenWindowBack)
{
    TfrmMain &first = OpenMain();
    AddFromMain(QStringLiteral("Ripe Rose"), QStringLiteral("11"), 1);
    // The window is moved off its first place, so that a match after the restart can come only
    // from a remembered position. The place is read back and not computed, because the window
    // system may adjust a move.
    PlanWindow().move(PlanWindow().pos() + QPoint(17, 9));
    const QPoint place = PlanWindow().pos();
    // A copy and not a reference: the model goes away with the windows in CloseMain.
    const TPlan rows = PlanWindow().Model().Plan();
    (void)first;
    CloseMain();

    TfrmMain &second = OpenMain();
    // Nothing was added or chosen in this run, so the window is there because the program opened
    // it itself at the start.
    ASSERT_NE(second.PlanWindow(), nullptr);
    EXPECT_TRUE(PlanWindow().isVisible());
    EXPECT_EQ(PlanWindow().pos(), place);
    EXPECT_EQ(PlanWindow().Model().Plan(), rows);
    // The file does not keep this figure; it is worked out again from the catalogue.
    EXPECT_EQ(Cell(0, Col::ColRewardCount), QStringLiteral("2"));

    // Closed, it stays closed at the next start.
    PlanWindow().close();
    (void)second;
    CloseMain();
    TfrmMain &third = OpenMain();
    EXPECT_EQ(third.PlanWindow(), nullptr);
}

TEST_F(Plan, ADamagedOrOversizedFileGivesAnEmptyPlanOneMessageAndIsKeptUntilAChange)
{
#ifdef _WIN32
    GTEST_SKIP() << "Qt's minimal platform, on which the Windows build's tests run, activates no window and moves no focus by itself (the add goes by keys to the focused window)";
#endif
    // Two ways to fail: a row that names no crop and has an unusable reward, and a file one byte
    // above the size limit.
    for (const std::string &bytes : {std::string("[Plan]\r\nRows=1\r\n[Row1]\r\nReward=9\r\n"),
                                     std::string(MaxPlanFileSize + 1, ';')}) {
        WriteFile(PlanName, bytes);
        TfrmMain &w = OpenMain();
        User::Key(w.CorpsList, Qt::Key_P, Qt::ControlModifier);
        ASSERT_EQ(Errors.size(), 1u);
        EXPECT_TRUE(Errors[0].contains(QDir::toNativeSeparators(PathOf(PlanName)))) << Errors[0].toStdString();
        EXPECT_EQ(PlanWindow().Model().rowCount(), 0);
        (void)w;
        CloseMain();
        // Opening and closing without a change must not write the empty plan over the file, so the
        // user's data can still be rescued.
        EXPECT_EQ(ReadFile(PlanName).toStdString(), bytes);
        Errors.clear();
        OpenMain();
        EXPECT_EQ(Errors.size(), 1u); // open at the last close: read again at the start
        // The first real change does replace the file, which then reads well and holds just the
        // new row.
        AddFromMain(QStringLiteral("Ripe Rose"), QStringLiteral("11"), 1);
        TPlan kept;
        EXPECT_EQ(ReadPlanFile(PathOf(PlanName), kept), TPlanFileRead::Read);
        EXPECT_EQ(kept.Size(), 1u);
        CloseMain();
        // The next case must start afresh. Messages left over would spoil its count of one, and
        // remembered settings would open the plan at the start, before the shortcut is pressed.
        Errors.clear();
        QFile::remove(PathOf(PlanName));
        QFile::remove(PathOf(SettingsFileName(QCoreApplication::applicationFilePath())));
    }
}

// A reader hears the column headers and every cell as the text it shows.
TEST_F(Plan, EveryCellReadsAsItsTextUnderItsHeader)
{
    TfrmMain &w = OpenMain();
    AddFromMain(QStringLiteral("Ripe Rose"), QStringLiteral("11"), 1);
    User::Key(w.CorpsCount, Qt::Key_P, Qt::ControlModifier);
    QAccessibleInterface *table = QAccessible::queryAccessibleInterface(PlanWindow().PlanGrid);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->text(QAccessible::Name), QStringLiteral("План"));
    QAccessibleTableInterface *cells = table->tableInterface();
    ASSERT_NE(cells, nullptr);
    // In the order of the model's columns, since the loop uses one index for the header, the cell
    // and the column number.
    const QStringList headers = {"Всходы", "Количество", "Награда", "Материал", "Сдать", "Остаток", "Цель", "Не хватает"};
    ASSERT_EQ(cells->columnCount(), headers.size());
    for (int c = 0; c < headers.size(); ++c) {
        QAccessibleInterface *cell = cells->cellAt(0, c);
        ASSERT_NE(cell, nullptr);
        // Qt makes the header cells anew for each call and leaves them to the caller.
        const QList<QAccessibleInterface *> header = cell->tableCellInterface()->columnHeaderCells();
        // The name is copied out before the interfaces are deleted, and the number of headers is
        // checked only afterwards, so that a failed check cannot leave them behind.
        const QString headerName = header.size() == 1 ? header[0]->text(QAccessible::Name) : QString();
        for (QAccessibleInterface *made : header)
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
        ASSERT_EQ(header.size(), 1);
        EXPECT_EQ(headerName, headers[c]);
        // The crop column is left out because its cell is read with more than the text shown by
        // the model; it is checked by itself after the loop.
        if (c != Col::ColCrop) {
            EXPECT_EQ(cell->text(QAccessible::Name), Cell(0, c)) << c;
        }
    }
    // The crop cell reads as the lists read their rows: level, name and price as drawn.
    EXPECT_TRUE(cells->cellAt(0, 0)->text(QAccessible::Name).contains(QStringLiteral("Ripe Rose")));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(PlanWindow().TotalsList)->text(QAccessible::Name),
              QStringLiteral("Итого"));
    for (QPushButton *b : PlanWindow().findChildren<QPushButton *>())
        EXPECT_FALSE(QAccessible::queryAccessibleInterface(b)->text(QAccessible::Name).isEmpty());
}

// The copy menus of the list, the count and C end in "Добавить в план", after a separator;
// greyed while the count is not a whole number, and chosen by keys alone.
TEST_F(Plan, TheCopyMenusEndInAddToPlan)
{
    TfrmMain &w = OpenMain();
    ShowInMain(QStringLiteral("Ripe Rose"), QStringLiteral("x"), 1);
    // Shift+F10 is the keyboard's way to a context menu. The result is null when no popup opened
    // or when the popup is not a menu, and the callers check for that.
    const auto openMenu = [&](QWidget *control) -> QMenu * {
        control->setFocus();
        User::Key(control, Qt::Key_F10, Qt::ShiftModifier);
        return qobject_cast<QMenu *>(QApplication::activePopupWidget());
    };
    // The casts give the three controls one common type, which the braced list needs.
    for (QWidget *control : {static_cast<QWidget *>(w.CorpsList), static_cast<QWidget *>(w.CorpsCount),
                             static_cast<QWidget *>(w.Calculate)}) {
        QMenu *menu = openMenu(control);
        ASSERT_NE(menu, nullptr) << control->objectName().toStdString();
        const QList<QAction *> items = menu->actions();
        // A copy item, the separator and the plan item make three; this also keeps the index of
        // the last but one in range.
        ASSERT_GE(items.size(), 3);
        EXPECT_EQ(items.last()->text(), QStringLiteral("Добавить в план"));
        EXPECT_TRUE(items[items.size() - 2]->isSeparator());
        EXPECT_FALSE(items.last()->isEnabled());
        EXPECT_FALSE(items.first()->isSeparator()); // the copy stays first
        User::Key(&w, Qt::Key_Escape); // the open menu takes the keys
    }
    ShowInMain(QStringLiteral("Ripe Rose"), QStringLiteral("11"), 1);
    QMenu *menu = openMenu(w.CorpsCount);
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->actions().last()->isEnabled());
    // At most ten steps, so a menu in which the item cannot be reached fails the check below
    // instead of looping for ever.
    for (int i = 0; i < 10 && menu->activeAction() != menu->actions().last(); ++i)
        User::Key(&w, Qt::Key_Down);
    ASSERT_EQ(menu->activeAction(), menu->actions().last());
    User::Key(&w, Qt::Key_Return);
    ASSERT_NE(w.PlanWindow(), nullptr);
    // The item does the same as the shortcut: it adds the crop and count shown in the main window.
    EXPECT_EQ(Cell(0, Col::ColCount), QStringLiteral("11"));
}
