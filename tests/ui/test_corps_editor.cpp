/*
 * Drives the crop editor through its widgets and compares the catalogue in memory with what the
 * window shows. Records and icon files are mostly put in place before Open(), because showing the
 * window is what fills its lists. A row click copies a record into the fields and "set" writes the
 * fields back to the selected crop; add and del move the selection but leave the fields alone.
 * Several tests pin what is stored when the fields and the selected row have drifted apart in this
 * way.
 */
#include "model/catalogue.h"
#include "model/cp1251.h"
#include "render/row_delegate.h"
#include "support/editor_test_support.h"
#include "ui/frm_corps.h"
#include "ui/image_box.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

class CorpsEditor : public TEditorTest<TfrmCorps, TCorps> {
protected:
    // Tells the shared fixture which list widget and which catalogue vector belong to crops.
    CorpsEditor() : TEditorTest(&TfrmCorps::CorpsList, &TCatalogue::CorpsData) {}

    void AddCorps(const std::string &name, int level, int cost, const std::string &r1,
                  const std::string &r2, const std::string &icon, bool rewardType = false)
    {
        // The record starts with the level, then the name, unlike the parameters above. Level and
        // cost are both int, and the reward names are both strings, so a swapped pair would still
        // compile.
        Catalogue.CorpsData.push_back({level, name, cost, r1, r2, rewardType, icon});
    }
    void AddReward(const std::string &name, int cost, const std::string &icon)
    {
        Catalogue.RewardData.push_back({name, cost, icon});
    }

    static QStringList Entries(const TComboBox *combo)
    {
        QStringList entries;
        for (int i = 0; i < combo->count(); ++i)
            entries << combo->itemText(i);
        return entries;
    }
};

TEST_F(CorpsEditor, WindowFollowsItsDesign)
{
    // The icon, the reward and the crop give each list its first row; the row height checks below
    // need one to measure.
    WriteIconFile("icons/corps/Beet.png", Qt::red);
    AddReward("Gem", 5, "");
    AddCorps("Beet", 1, 10, "Gem", "Gem", "Beet");
    Open();
    ExpectFrame("frmCorps", " Список всходов", QSize(352, 239));
    ExpectPlacedAsDesigned(*Form, {
        {"CorpsList", {8, 8, 169, 225}},       {"corpsimgbevel", {183, 7, 34, 34}},
        {"CorpsIcon", {184, 8, 32, 32}},       {"Label1", {224, 24, 70, 14}},
        {"CorpsIconList", {184, 48, 161, 20}}, {"Label4", {184, 72, 57, 14}},
        {"Label5", {296, 72, 26, 14}},         {"CorpsCost", {184, 88, 105, 22}},
        {"CorpsLevel", {296, 88, 49, 22}},     {"Label2", {184, 112, 50, 14}},
        {"Reward1List", {184, 128, 161, 20}},  {"Label3", {184, 152, 50, 14}},
        {"Reward2List", {184, 168, 161, 20}},  {"OK", {184, 208, 33, 25}},
        {"ADD", {224, 208, 33, 25}},           {"DEL", {264, 208, 33, 25}},
        {"RewardType1", {250, 110, 95, 17}},   {"RewardType2", {250, 150, 95, 17}},
    });

    // Growing the dialog stretches the list and moves everything else with the right edge.
    Form->resize(452, 289);
    // The form grew by 100 by 50, so the list goes from 169x225 to 269x275, while the icon only
    // shifts from x 184 to 284 and DEL from 264 to 364.
    EXPECT_EQ(Form->CorpsList->geometry(), QRect(8, 8, 269, 275));
    EXPECT_EQ(Form->CorpsIcon->geometry(), QRect(284, 8, 32, 32));
    EXPECT_EQ(Form->DEL->geometry(), QRect(364, 208, 33, 25));

    // DEL comes before ADD in the chain, although ADD stands to its left on the form.
    ExpectTabOrder({Form->CorpsList, Form->CorpsIconList, Form->CorpsCost, Form->CorpsLevel,
                    Form->Reward1List, Form->Reward2List, Form->RewardType1, Form->OK, Form->DEL,
                    Form->ADD});

    // Owner-drawn rows at their fixed heights.
    EXPECT_EQ(Form->CorpsList->visualItemRect(Form->CorpsList->item(0)).height(), 17);
    for (const TComboBox *combo : {Form->CorpsIconList, Form->Reward1List, Form->Reward2List})
        EXPECT_EQ(combo->view()->sizeHintForRow(0), 14) << combo->objectName().toStdString();
    EXPECT_EQ(Form->RewardListDrawItem->Kind(), TRowKind::RewardDropDown);
    EXPECT_EQ(Form->Reward2List->itemDelegate(), Form->RewardListDrawItem);

    EXPECT_EQ(Form->CorpsList->font().family(), "Terminal");
    EXPECT_TRUE(Form->CorpsList->font().bold());
    EXPECT_EQ(Form->font().family(), "Arial");
    EXPECT_EQ(Form->font().pointSize(), 8);
    // No row has been clicked yet, so the edits still hold their own names as text and the listed
    // crop's icon is not shown.
    EXPECT_EQ(Form->CorpsCost->text(), "CorpsCost");
    EXPECT_EQ(Form->CorpsLevel->text(), "CorpsLevel");
    EXPECT_FALSE(Form->CorpsIcon->HasPicture());
    EXPECT_EQ(Form->OK->text(), "set");
    EXPECT_EQ(Form->ADD->text(), "add");
    EXPECT_EQ(Form->DEL->text(), "del");
}

// The Tab key itself, not only the focus chain: it leaves each drop-down list, and of the two
// preferred-reward buttons it stops at the checked one only.
TEST_F(CorpsEditor, TabKeyWalksEveryControlInItsOrder)
{
    AddReward("Gem", 5, "");
    AddCorps("Beet", 1, 10, "Gem", "Gem", "", true);
    Open();
    // Without an active window QApplication::focusWidget() has nothing to return, and the key
    // presses below would have no target.
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    // Beet was added with its reward type set, so this click checks the second button, and the
    // walk must stop there instead of at RewardType1.
    ClickRow(Form->CorpsList, 0);
    ASSERT_TRUE(Form->RewardType2->isChecked());
    const std::vector<QWidget *> order = {Form->CorpsList,   Form->CorpsIconList, Form->CorpsCost,
                                          Form->CorpsLevel,  Form->Reward1List,   Form->Reward2List,
                                          Form->RewardType2, Form->OK,            Form->DEL,
                                          Form->ADD,         Form->CorpsList};
    Form->CorpsList->setFocus();
    for (std::size_t i = 1; i < order.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), order[i]) << "Tab " << i << " from "
                                                         << order[i - 1]->objectName().toStdString();
        // Puts the focus where it should have gone, so one wrong stop is reported once and does
        // not shift the rest of the walk.
        if (QApplication::focusWidget() != order[i])
            order[i]->setFocus();
    }
}

TEST_F(CorpsEditor, EscapeAndEnterDoNothingAndCloseOnlyHides)
{
    AddCorps("Beet", 1, 10, "", "", "");
    WriteIconFile("icons/corps/Beet.png", Qt::red);
    Open();
    ClickRow(Form->CorpsList, 0);
    // The unsaved 77 is the probe: if Enter pressed "set", it would replace the stored cost of 10.
    Retype(Form->CorpsCost, "77");
    QTest::keyClick(Form->CorpsCost, Qt::Key_Return);
    QTest::keyClick(Form->CorpsCost, Qt::Key_Escape);
    QTest::keyClick(Form->CorpsList, Qt::Key_Escape);
    EXPECT_TRUE(Form->isVisible());
    EXPECT_EQ(Catalogue.CorpsData[0].Cost, 10) << "Enter pressed a button";

    // A QPointer turns null when its object is deleted, which tells a hidden window from a
    // destroyed one.
    QPointer<TfrmCorps> alive(Form.get());
    ASSERT_EQ(Form->CorpsIconList->count(), 1);
    Form->close();
    EXPECT_FALSE(Form->isVisible());
    EXPECT_FALSE(alive.isNull());
    // Closing empties the icon list; the next showing reads the folder again.
    EXPECT_EQ(Form->CorpsIconList->count(), 0);
}

TEST_F(CorpsEditor, AddThenSetOnFirstShowingStoresMinusOneAndEmptyNames)
{
    AddReward("Gem", 5, "");
    AddCorps("Beet", 3, 40, "Gem", "Gem", "");
    WriteIconFile("icons/corps/Beet.png", Qt::red);
    Open();

    const TPromptSeen seen = Add("Carrot");
    EXPECT_EQ(seen.Title, "Семена");
    EXPECT_EQ(seen.Label, "Введите название");
    EXPECT_EQ(seen.Text, "new corps");
    EXPECT_EQ(seen.Selected, "new corps");
    EXPECT_EQ(seen.MaxLength, 255);
    EXPECT_EQ(seen.OkText, "OK");
    EXPECT_EQ(seen.CancelText, "Cancel");
    EXPECT_TRUE(seen.OkIsDefault);

    EXPECT_EQ(Rows(), QStringList({"Beet", "Carrot"}));
    EXPECT_EQ(Form->CorpsList->SelectedRow(), 1);
    EXPECT_EQ(Form->focusWidget(), Form->CorpsList);
    EXPECT_EQ(Form->CorpsCost->text(), "CorpsCost") << "the fields are not refreshed by add";

    // The edits still read "CorpsCost" and "CorpsLevel", which are not numbers, so both values are
    // stored as -1. Nothing is chosen in the drop-downs, so the reward and icon names are empty.
    ClickButton(Form->OK);
    ASSERT_EQ(Catalogue.CorpsData.size(), 2u);
    EXPECT_EQ(Catalogue.CorpsData[1], (TCorps{-1, "Carrot", -1, "", "", false, ""}));
    EXPECT_EQ(Catalogue.CorpsData[0], (TCorps{3, "Beet", 40, "Gem", "Gem", false, ""}));
}

TEST_F(CorpsEditor, SetRightAfterAddCopiesTheCropShownBefore)
{
    AddReward("Gem", 5, "");
    AddCorps("Beet", 3, 40, "Gem", "", "Beet");
    WriteIconFile("icons/corps/Beet.png", Qt::red);
    Open();
    ClickRow(Form->CorpsList, 0);
    // Add moves the selection to Carrot but leaves Beet's values in the fields, so "set" stores
    // level 3, cost 40, Gem and the Beet icon under the name Carrot.
    Add("Carrot");
    ClickButton(Form->OK);
    EXPECT_EQ(Catalogue.CorpsData[1], (TCorps{3, "Carrot", 40, "Gem", "", false, "Beet"}));
}

TEST_F(CorpsEditor, PromptAnswersThatAddNothing)
{
    // An accepted answer is ignored when it is blank, or when it equals the preset "new corps"
    // once trimmed and compared without regard to case.
    const TPromptAnswer answers[] = {
        {"cancel", "Carrot", false},
        {"preset kept", "", true},
        {"preset in other case", "NeW CoRpS", true},
        {"preset with blanks", "  new corps  ", true},
        {"blanks only", "    ", true},
    };
    AddCorps("Beet", 1, 1, "", "", "");
    Open();
    ExpectAnswersAddNothing(answers);
}

TEST_F(CorpsEditor, AddedNameIsTrimmedAndKeptInTheCodePage)
{
    Open();
    // The blanks and the tab at the ends are dropped. The check mark does not exist in
    // Windows-1251 and becomes "?", and the row shows the stored name, not the typed one.
    Add("  Ягода ✓\t ");
    ASSERT_EQ(Catalogue.CorpsData.size(), 1u);
    EXPECT_EQ(Catalogue.CorpsData[0].Name, Cp("Ягода ?"));
    EXPECT_EQ(Rows(), QStringList({"Ягода ?"}));
}

TEST_F(CorpsEditor, ClickShowsTheCropAndSetWritesTheFieldsBack)
{
    WriteIconFile("icons/corps/Potato.png", Qt::red);
    WriteIconFile("icons/corps/Sprout.png", Qt::green);
    AddReward(Cp("Ягода"), 7, "");
    AddReward("Gem", 9, "");
    AddReward("Shell", 2, "");
    // Reward and icon names here differ in case from the reward records and the file name, so the
    // drop-downs find them only if the lookup ignores case.
    AddCorps("Potato", 5, 120, Cp("яГОДА"), "gem", "Potato", true);
    AddCorps("Onion", 2, 30, "Missing", "", "POTATO");
    Open();

    ClickRow(Form->CorpsList, 0);
    // Each icon file has one colour, so a single pixel tells which file was loaded.
    EXPECT_EQ(Form->CorpsIcon->Picture().pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(Form->CorpsCost->text(), "120");
    EXPECT_EQ(Form->CorpsLevel->text(), "5");
    EXPECT_EQ(Form->CorpsIconList->currentText(), "Potato");
    EXPECT_EQ(Form->Reward1List->currentText(), "Ягода") << "Cyrillic case is ignored";
    EXPECT_EQ(Form->Reward2List->currentText(), "Gem");

    ClickRow(Form->CorpsList, 1);
    EXPECT_EQ(Form->CorpsIconList->currentText(), "Potato") << "icon names differing in case";
    // "Missing" names no reward and the second name is empty; both must clear the choice the
    // previous crop left.
    EXPECT_EQ(Form->Reward1List->currentIndex(), -1);
    EXPECT_EQ(Form->Reward2List->currentIndex(), -1);

    // The user picks another icon: the picture follows, the record waits for "set".
    ClickRow(Form->CorpsList, 0);
    QTest::keyClick(Form->CorpsIconList, Qt::Key_Down);
    EXPECT_EQ(Form->CorpsIconList->currentText(), "Sprout");
    EXPECT_EQ(Form->CorpsIcon->Picture().pixelColor(0, 0), QColor(Qt::green));
    EXPECT_EQ(Catalogue.CorpsData[0].Icon, "Potato");

    QTest::keyClick(Form->Reward2List, Qt::Key_Down);
    // A leading $ marks hexadecimal, so $1F is stored as 16 + 15 = 31. "abc" has no such mark, is
    // not a number and gives -1.
    Retype(Form->CorpsCost, "$1F");
    Retype(Form->CorpsLevel, "abc");
    ClickButton(Form->OK);
    // The first reward was stored as "яГОДА"; "set" writes the drop-down's own spelling, so it
    // changes even though the user never touched that list.
    EXPECT_EQ(Catalogue.CorpsData[0], (TCorps{-1, "Potato", 31, Cp("Ягода"), "Shell", true, "Sprout"}));
    EXPECT_EQ(Form->focusWidget(), Form->CorpsList);
}

TEST_F(CorpsEditor, DuplicateNamesResolveToTheFirstRecordButDeleteByRow)
{
    AddCorps("Beet", 1, 10, "", "", "");
    Open();
    Add("Beet");
    ASSERT_EQ(Catalogue.CorpsData.size(), 2u);

    // Both rows read Beet. Showing and "set" look the record up by name and reach record 0, while
    // del goes by row number and removes record 1.
    ClickRow(Form->CorpsList, 1);
    EXPECT_EQ(Form->CorpsCost->text(), "10") << "the second row shows the first record";
    Retype(Form->CorpsCost, "99");
    ClickButton(Form->OK);
    EXPECT_EQ(Catalogue.CorpsData[0].Cost, 99);
    // The added record still has the cost it was created with, as "set" went to the first one.
    EXPECT_EQ(Catalogue.CorpsData[1].Cost, 0);

    ClickButton(Form->DEL);
    ASSERT_EQ(Catalogue.CorpsData.size(), 1u);
    EXPECT_EQ(Catalogue.CorpsData[0].Cost, 99) << "del removed the second record";
    EXPECT_EQ(Form->CorpsList->SelectedRow(), 0);
}

TEST_F(CorpsEditor, DeleteSelectsTheFollowingRowOrTheNewLast)
{
    // The same row number stays selected and now holds the following crop. Deleting row 2 of three
    // falls back to row 1, and deleting the only row leaves -1.
    const TDeleteCase cases[] = {
        {"first", 3, 0, {"B", "C"}, 0},
        {"middle", 3, 1, {"A", "C"}, 1},
        {"last", 3, 2, {"A", "B"}, 1},
        {"only", 1, 0, {}, -1},
    };
    ExpectDeleteSelects(cases, [this](const std::string &name, int i) {
        AddCorps(name, i + 1, 10 * (i + 1), "", "", "");
    });
}

TEST_F(CorpsEditor, SetAfterDeletingAMiddleRowCopiesTheDeletedCrop)
{
    AddCorps("A", 1, 10, "", "", "");
    AddCorps("B", 2, 20, "", "", "");
    AddCorps("C", 3, 30, "", "", "");
    Open();
    ClickRow(Form->CorpsList, 1);
    ClickButton(Form->DEL);
    EXPECT_EQ(Form->CorpsCost->text(), "20") << "the fields still show the deleted crop";
    // Row 1 is now C. It keeps its name but takes level 2 and cost 20 from the deleted B.
    ClickButton(Form->OK);
    EXPECT_EQ(Catalogue.CorpsData[1], (TCorps{2, "C", 20, "", "", false, ""}));
}

TEST_F(CorpsEditor, SetAndDeleteWithNoRowSelectedDoNothing)
{
    AddCorps("A", 1, 10, "", "", "");
    Open();
    const TCatalogue before = Catalogue;
    ClickButton(Form->OK);
    ClickButton(Form->DEL);
    EXPECT_EQ(Catalogue, before);
    EXPECT_EQ(Rows(), QStringList({"A"}));
}

TEST_F(CorpsEditor, ShowingAgainRebuildsTheListsAndKeepsTheFields)
{
    WriteIconFile("icons/corps/A.png", Qt::blue);
    AddReward("Gem", 1, "");
    AddCorps("A", 4, 44, "Gem", "Gem", "A");
    Open();
    ClickRow(Form->CorpsList, 0);
    Form->close();

    // Added while the window is hidden, so these names can appear only if showing rebuilds the
    // lists.
    AddCorps("B", 1, 1, "", "", "");
    AddReward("Shell", 1, "");
    Open();
    EXPECT_EQ(Rows(), QStringList({"A", "B"}));
    EXPECT_EQ(Form->CorpsList->SelectedRow(), -1);
    EXPECT_EQ(Entries(Form->Reward1List), QStringList({"Gem", "Shell"}));
    EXPECT_EQ(Entries(Form->Reward2List), QStringList({"Gem", "Shell"}));
    EXPECT_EQ(Entries(Form->CorpsIconList), QStringList({"A"}));
    for (const TComboBox *combo : {Form->CorpsIconList, Form->Reward1List, Form->Reward2List})
        EXPECT_EQ(combo->currentIndex(), -1) << combo->objectName().toStdString();
    // The fields keep what the click on A put there, although no row is selected any more.
    EXPECT_EQ(Form->CorpsCost->text(), "44");
    EXPECT_EQ(Form->CorpsLevel->text(), "4");
    EXPECT_TRUE(Form->CorpsIcon->HasPicture());
}

TEST_F(CorpsEditor, IconPickerListsThePngEntriesACatalogueCanNameByNameIgnoringCase)
{
    WriteIconFile("icons/corps/Potato.png", Qt::red);
    WriteIconFile("icons/corps/Big.PNG", Qt::red);
    WriteIconFile("icons/corps/apple.Png", Qt::red);
    WriteIconFile("icons/corps/Ягода.png", Qt::red);
    // Only the name counts, not the content or kind of entry: this text file and the folder
    // dir.png are both offered.
    WriteFile("icons/corps/.hidden.png", "x");
    WriteFile("icons/corps/notes.txt", "x");
    WriteFile("icons/corps/old.png.bak", "x");
    MakeFolder("icons/corps/dir.png");
    // Names a saved catalogue could not keep are not offered.
#ifndef _WIN32 // Windows file names hold no line breaks
    WriteIconFile("icons/corps/Line\nBreak.png", Qt::red);
#endif
    // Without its extension this name ends in a blank.
    WriteIconFile("icons/corps/Blank last .png", Qt::red);
    WriteIconFile("icons/rewards/Gem.png", Qt::red);
    Open();
    // Sorting with regard to case would put Big and Potato before apple.
    EXPECT_EQ(Entries(Form->CorpsIconList),
              QStringList({".hidden", "apple", "Big", "dir", "Potato", "Ягода"}));
    Form->close();

    // A folder that is gone gives an empty list.
    RemoveFolder("icons/corps");
    Open();
    EXPECT_EQ(Form->CorpsIconList->count(), 0);
}

} // namespace
