#include "support/user_input.h"
#include "support/window_fixture.h"

#include <QPushButton>
#include <QRadioButton>

namespace {

// Oat's RewardType is neither 0 nor 1: any number but 0 prefers Reward2.
const std::string CorpsFile =
    "[Rose]\r\nCost=300\r\nReward1=Iron\r\nReward2=Silk\r\nRewardType=0\r\n"
    "[Oat]\r\nCost=300\r\nReward1=Iron\r\nReward2=Silk\r\nRewardType=2\r\n"
    "[Pea]\r\nCost=300\r\nReward1=Iron\r\nReward2=Silk\r\nRewardType=1\r\n";
const std::string RewardsFile = "[Iron]\r\nCost=1000\r\n[Silk]\r\nCost=500\r\n";

enum TRow { Rose, Oat, Pea };

class PreferredReward : public TUiFixture {
protected:
    void SetUp() override
    {
        TUiFixture::SetUp();
        WriteCatalogue(CorpsFile, RewardsFile);
    }

    // The reward the main window checks for the crop in that row.
    QString CheckedInMainWindow(int row)
    {
        TfrmMain &w = *Window;
        ClickRow(w.CorpsList, row);
        if (w.Reward1->isChecked() == w.Reward2->isChecked())
            return QStringLiteral("neither or both");
        return (w.Reward1->isChecked() ? w.Reward1 : w.Reward2)->text().trimmed();
    }

    // The RewardType line of a crop's section in corps.cfg.
    QByteArray SavedRewardType(const QByteArray &crop)
    {
        const QByteArray file = ReadFile(QStringLiteral("corps.cfg"));
        const qsizetype section = file.indexOf("[" + crop + "]");
        const qsizetype key = file.indexOf("RewardType=", section);
        const qsizetype next = file.indexOf('[', section + 1);
        if (section < 0 || key < 0 || (next >= 0 && key > next))
            return "missing";
        return file.mid(key, file.indexOf('\r', key) - key);
    }
};

TEST_F(PreferredReward, ChosenInTheEditorIsSavedLoadedAndCheckedInTheMainWindow)
{
    TfrmMain &w = OpenWithEditors();
    InEditor(w.mCorps, CorpsEditor.get(), [&] {
        TfrmCorps &e = *CorpsEditor;
        EXPECT_FALSE(e.RewardType1->isChecked()); // nothing shown yet
        EXPECT_FALSE(e.RewardType2->isChecked());

        // By mouse: Rose prefers Iron; Silk is chosen and set.
        ClickRow(e.CorpsList, Rose);
        EXPECT_TRUE(e.RewardType1->isChecked());
        ClickRadio(e.RewardType2);
        EXPECT_FALSE(e.RewardType1->isChecked());
        QTest::mouseClick(e.OK, Qt::LeftButton, {}, e.OK->rect().center());

        // By keyboard: Pea prefers Silk; Tab from the second reward list reaches the checked
        // choice, and the arrow key moves it to Iron; "set" is pressed with Space.
        ClickRow(e.CorpsList, Pea);
        EXPECT_TRUE(e.RewardType2->isChecked());
        e.Reward2List->setFocus();
        QTest::keyClick(e.Reward2List, Qt::Key_Tab);
        ASSERT_TRUE(e.RewardType2->hasFocus());
        QTest::keyClick(e.RewardType2, Qt::Key_Up);
        EXPECT_TRUE(e.RewardType1->isChecked());
        EXPECT_TRUE(e.RewardType1->hasFocus());
        e.OK->setFocus();
        QTest::keyClick(e.OK, Qt::Key_Space);

        // Oat is shown but left alone.
        ClickRow(e.CorpsList, Oat);
        EXPECT_TRUE(e.RewardType2->isChecked());
    });
    EXPECT_EQ(CheckedInMainWindow(Rose), QStringLiteral("Silk"));
    EXPECT_EQ(CheckedInMainWindow(Pea), QStringLiteral("Iron"));

    Choose(w.mSave);
    EXPECT_TRUE(Errors.empty());
    EXPECT_EQ(SavedRewardType("Rose"), "RewardType=1");
    EXPECT_EQ(SavedRewardType("Pea"), "RewardType=0");
    EXPECT_EQ(SavedRewardType("Oat"), "RewardType=1"); // a flag is saved as 0 or 1

    Choose(w.mLoad);
    EXPECT_EQ(CheckedInMainWindow(Rose), QStringLiteral("Silk"));
    EXPECT_EQ(CheckedInMainWindow(Oat), QStringLiteral("Silk"));
    EXPECT_EQ(CheckedInMainWindow(Pea), QStringLiteral("Iron"));
}

// "set" while no choice is shown: on the first showing a second "Oat" is added, which selects
// its row without showing anything; "set" then changes the first Oat but not its preference.
TEST_F(PreferredReward, SetWithoutAChoiceKeepsTheCropsPreference)
{
    TfrmMain &w = OpenWithEditors();
    InEditor(w.mCorps, CorpsEditor.get(), [&] {
        TfrmCorps &e = *CorpsEditor;
        AnswerPrompt(QStringLiteral("Oat"));
        QTest::mouseClick(e.ADD, Qt::LeftButton, {}, e.ADD->rect().center());
        ASSERT_EQ(e.CorpsList->SelectedRow(), 3);
        ASSERT_FALSE(e.RewardType1->isChecked() || e.RewardType2->isChecked());
        QTest::mouseClick(e.OK, Qt::LeftButton, {}, e.OK->rect().center());
    });
    ASSERT_EQ(Catalogue.CorpsData.size(), 4u);
    EXPECT_EQ(Catalogue.CorpsData[Oat].Cost, -1); // "set" reached it
    EXPECT_TRUE(Catalogue.CorpsData[Oat].RewardType);
}

} // namespace
