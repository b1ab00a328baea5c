#include "model/cp1251.h"
#include "model/link_template.h"
#include "support/recording_clipboard.h"
#include "support/window_fixture.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <functional>

namespace {

const QString Untouched = QStringLiteral("clipboard before the trigger");

// Every template shows which control copied it and what it was filled with.
// Reward2Icon has none.
const char *const Links = R"([Other]
CorpsList=from a section that is not read
[Links]
CorpsList=CorpsList|%IconName%|%ItemName%|%ItemCount%
CorpsIcon=CorpsIcon|%IconName%|%ItemName%|%ItemCount%
CorpsOptimalLabel=CorpsOptimalLabel|%IconName%|%ItemName%|%ItemCount%
Reward1=Reward1|%IconName%|%ItemName%|%ItemCount%
Reward2=Reward2|%IconName%|%ItemName%|%ItemCount%
Reward1Icon=Reward1Icon|%IconName%|%ItemName%|%ItemCount%
RewardCountLabel=RewardCountLabel|%IconName%|%ItemName%|%ItemCount%
RewardIcon=RewardIcon|%IconName%|%ItemName%|%ItemCount%
)";

// The copy tests' catalogue, and Briar, which prefers Lost as its second reward: neither radio
// is checked, Reward2 has no caption. The nameless reward must not be taken for the one an
// empty caption names.
const std::string Corps = CopyCorps + ThornCorps + R"([Briar]
Cost=10
Reward1=Шёлк
Reward2=Lost
RewardType=1
)";
const std::string Rewards = CopyRewards + R"([]
Icon=nameless
Cost=1
)";

// A point on the radio button's round mark (its whole rectangle takes clicks).
QPoint RadioMark(QWidget *radio)
{
    return QPoint(6, radio->height() / 2);
}

void DoubleClick(QWidget *w, QPoint pos = QPoint())
{
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, pos);
    QTest::mouseDClick(w, Qt::LeftButton, Qt::NoModifier, pos);
    QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, pos);
}

// The selected row of the list, or a point below the last row when none is selected.
QPoint ListPoint(TListBox *list)
{
    if (list->SelectedRow() >= 0)
        return list->visualItemRect(list->item(list->SelectedRow())).center();
    return QPoint(5, list->viewport()->height() - 3);
}

void TypeInto(QLineEdit *edit, const QString &text)
{
    QTest::mouseClick(edit, Qt::LeftButton);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, text);
}

struct TTrigger {
    const char *Control;
    std::function<void(TfrmMain &)> Fire;
};

const std::vector<TTrigger> &Triggers()
{
    static const std::vector<TTrigger> triggers = {
        {"CorpsList", [](TfrmMain &w) { DoubleClick(w.CorpsList->viewport(), ListPoint(w.CorpsList)); }},
        {"CorpsIcon", [](TfrmMain &w) { DoubleClick(w.CorpsIcon); }},
        {"CorpsOptimalLabel", [](TfrmMain &w) { QTest::mouseClick(w.CorpsOptimalLabel, Qt::LeftButton); }},
        {"Reward1", [](TfrmMain &w) { DoubleClick(w.Reward1, RadioMark(w.Reward1)); }},
        {"Reward2", [](TfrmMain &w) { DoubleClick(w.Reward2, RadioMark(w.Reward2)); }},
        {"Reward1Icon", [](TfrmMain &w) { QTest::mouseClick(w.Reward1Icon, Qt::LeftButton); }},
        {"Reward2Icon", [](TfrmMain &w) { QTest::mouseClick(w.Reward2Icon, Qt::LeftButton); }},
        {"RewardCountLabel", [](TfrmMain &w) { DoubleClick(w.RewardCountLabel); }},
        {"RewardIcon", [](TfrmMain &w) { QTest::mouseClick(w.RewardIcon, Qt::LeftButton); }},
    };
    return triggers;
}

void Fire(TfrmMain &w, std::string_view control)
{
    for (const TTrigger &t : Triggers())
        if (control == t.Control)
            return t.Fire(w);
    FAIL() << "no trigger " << control;
}

class TFailingClipboard final : public TClipboardSink {
public:
    void PutText(const std::string &) override { throw EClipboardException("Cannot open clipboard"); }
};

// Windows-1251 with CRLF line ends, as the files are written on Windows.
QString LinkFile()
{
    return LinkFileName(QCoreApplication::applicationFilePath());
}

class LinkTriggers : public TUiFixture {
protected:
    void SetUp() override
    {
        TUiFixture::SetUp();
        WriteCatalogue(WindowsText(Corps), WindowsText(Rewards));
        WriteFile(LinkFile(), WindowsText(Links));
        Open();
        ASSERT_EQ(Window->CorpsList->count(), 3);
    }
    void TearDown() override
    {
        for (const QString &e : Errors)
            ADD_FAILURE() << "error box: " << e.toStdString();
        TUiFixture::TearDown();
    }

    void ChooseCrop(const QString &name)
    {
        const auto found = Window->CorpsList->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        ClickRow(Window->CorpsList, Window->CorpsList->row(found.first()));
        ASSERT_EQ(Window->CorpsList->SelectedText(), name);
    }

    // What `control` leaves on the clipboard, which held Untouched before.
    QString Copied(std::string_view control)
    {
        QGuiApplication::clipboard()->setText(Untouched);
        Fire(*Window, control);
        return QGuiApplication::clipboard()->text();
    }

    TFailingClipboard FailingClipboard; // outlives Window, which TearDown destroys
};

TEST_F(LinkTriggers, CopyNothingBeforeACropIsChosenAndAfterLoad)
{
    for (const TTrigger &t : Triggers())
        EXPECT_EQ(Copied(t.Control), Untouched) << "at start: " << t.Control;

    ChooseCrop(QStringLiteral("Роза"));
    ASSERT_EQ(Copied("CorpsIcon"), QStringLiteral("CorpsIcon|rose|Роза|"));
    Choose(Window->mLoad);
    ASSERT_EQ(Window->CorpsList->SelectedRow(), -1);
    for (const TTrigger &t : Triggers())
        EXPECT_EQ(Copied(t.Control), Untouched) << "after Load: " << t.Control;
}

TEST_F(LinkTriggers, FillTheChosenItemAndTheCountFieldAsTheyStand)
{
    ChooseCrop(QStringLiteral("Роза"));
    // No count typed yet: the results show the data error, and it is copied as it stands.
    ASSERT_EQ(Window->CorpsOptimal->text(), QStringLiteral("Data Error !!!"));
    EXPECT_EQ(Copied("CorpsOptimalLabel"), QStringLiteral("CorpsOptimalLabel|rose|Роза|Data Error !!!"));
    EXPECT_EQ(Copied("CorpsList"), QStringLiteral("CorpsList|rose|Роза|"));

    TypeInto(Window->CorpsCount, QStringLiteral(" 7x"));
    EXPECT_EQ(Copied("CorpsList"), QStringLiteral("CorpsList|rose|Роза| 7x"));
    TypeInto(Window->CorpsCount, QStringLiteral("7"));
    EXPECT_EQ(Copied("CorpsIcon"), QStringLiteral("CorpsIcon|rose|Роза|7"));

    // A price typed over the catalogue's one is what the reward triggers copy.
    TypeInto(Window->Reward1Cost, QStringLiteral("55"));
    EXPECT_EQ(Copied("Reward1"), QStringLiteral("Reward1|silk|Шёлк|55"));
    EXPECT_EQ(Copied("Reward1Icon"), QStringLiteral("Reward1Icon|silk|Шёлк|55"));

    const QString rewardCount = Window->RewardCount->text();
    ASSERT_NE(rewardCount, QStringLiteral("Data Error !!!"));
    ASSERT_FALSE(rewardCount.isEmpty());
    EXPECT_EQ(Copied("RewardCountLabel"), "RewardCountLabel|silk|Шёлк|" + rewardCount);
    EXPECT_EQ(Copied("RewardIcon"), "RewardIcon|silk|Шёлк|" + rewardCount);
    EXPECT_EQ(Copied("CorpsOptimalLabel"), "CorpsOptimalLabel|rose|Роза|" + Window->CorpsOptimal->text());

    // A reward without an icon copies the icon name "none". Double-clicking Reward2 checks it,
    // so the chosen reward is Amber from then on.
    EXPECT_EQ(Copied("Reward2"), QStringLiteral("Reward2|none|Amber|25"));
    ASSERT_TRUE(Window->Reward2->isChecked());
    EXPECT_EQ(Copied("RewardIcon"), "RewardIcon|none|Amber|" + Window->RewardCount->text());
}

TEST_F(LinkTriggers, WithNeitherRewardCheckedTheSecondCaptionDecides)
{
    ChooseCrop(QStringLiteral("Thorn")); // Reward1 captionless, Reward2 " Amber", neither checked
    ASSERT_FALSE(Window->Reward1->isChecked());
    ASSERT_FALSE(Window->Reward2->isChecked());
    EXPECT_EQ(Copied("RewardCountLabel"), QStringLiteral("RewardCountLabel|none|Amber|Data Error !!!"));
    EXPECT_EQ(Copied("RewardIcon"), QStringLiteral("RewardIcon|none|Amber|Data Error !!!"));
    EXPECT_EQ(Copied("Reward1"), Untouched);
    EXPECT_EQ(Copied("Reward1Icon"), Untouched);

    ChooseCrop(QStringLiteral("Briar")); // Reward1 " Шёлк" unchecked, Reward2 captionless
    ASSERT_FALSE(Window->Reward1->isChecked());
    ASSERT_TRUE(Window->Reward1->text().contains(QStringLiteral("Шёлк")));
    EXPECT_EQ(Copied("RewardCountLabel"), Untouched);
    EXPECT_EQ(Copied("RewardIcon"), Untouched);
    EXPECT_EQ(Copied("Reward1Icon"), QStringLiteral("Reward1Icon|silk|Шёлк|40"));
}

TEST_F(LinkTriggers, AControlWithoutATemplateEmptiesTheClipboard)
{
    ChooseCrop(QStringLiteral("Роза"));
    EXPECT_EQ(Copied("Reward2Icon"), QString());
}

TEST_F(LinkTriggers, LoadReadsTheLinkFileAgain)
{
    ChooseCrop(QStringLiteral("Роза"));
    ASSERT_EQ(Copied("Reward2Icon"), QString());
    WriteFile(LinkFile(), WindowsText("[links]\nreward2icon=Продам %ItemName% по %ITEMCOUNT%\n"));
    Choose(Window->mLoad);
    ChooseCrop(QStringLiteral("Роза"));
    EXPECT_EQ(Copied("Reward2Icon"), QStringLiteral("Продам Amber по 25"));
    EXPECT_EQ(Copied("CorpsList"), QString()); // the old templates are gone
}

TEST_F(LinkTriggers, AClipboardThatCannotBeTakenIsReportedAndKeepsItsContents)
{
    Window->SetClipboard(FailingClipboard);
    ChooseCrop(QStringLiteral("Роза"));
    EXPECT_EQ(Copied("CorpsIcon"), Untouched);
    EXPECT_EQ(Errors, std::vector<QString>{QStringLiteral("Cannot open clipboard")});
    Errors.clear();
}

// A count pasted into the field multiplies a template that holds it many times: beyond the bound,
// the error box tells which template, and the clipboard keeps what it held.
TEST_F(LinkTriggers, ATextBeyondTheBoundIsReportedAndNothingIsCopied)
{
    std::string manyCounts;
    for (int i = 0; i < 186; ++i)
        manyCounts += "%ItemCount%";
    WriteFile(LinkFile(), "[Links]\r\nCorpsIcon=" + manyCounts + "\r\nCorpsList=" + manyCounts + "\r\n");
    Choose(Window->mLoad);
    ChooseCrop(QStringLiteral("Роза"));
    QGuiApplication::clipboard()->setText(QString(6000, QLatin1Char('9'))); // 186 x 6000 bytes > 1 MiB
    QTest::mouseClick(Window->CorpsCount, Qt::LeftButton);
    QTest::keyClick(Window->CorpsCount, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(Window->CorpsCount, Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(Window->CorpsCount->text().size(), 6000);

    EXPECT_EQ(Copied("CorpsIcon"), Untouched);
    EXPECT_EQ(Errors, std::vector<QString>{QStringLiteral(
                          "The link text for CorpsIcon would be longer than 1048576 bytes once filled in; "
                          "nothing was copied to the clipboard.")});
    Errors.clear();

    // A count that fits: the whole text is copied.
    TypeInto(Window->CorpsCount, QStringLiteral("12"));
    EXPECT_EQ(Copied("CorpsList"), QStringLiteral("12").repeated(186));
}

} // namespace
