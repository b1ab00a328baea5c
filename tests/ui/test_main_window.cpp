/*
 * Drives the main window through clicks, keys and menu items and checks what its controls, the
 * catalogue and the files hold afterwards. The fixture writes a small catalogue and one-coloured
 * icons; each test then opens the window itself, so it can first damage a file. The window works
 * on the fixture's Catalogue, which a test may change behind its back, and its error messages end
 * up in Errors. Small helper classes watch paint events or stand in for a modal editor that closes
 * by itself.
 */
#include "support/window_fixture.h"

#include "storage/catalogue_files.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>

namespace {

// Both result fields show this when the count or the price of the reward in use is missing.
const QString DataError = QStringLiteral("Data Error !!!");

// Four crops at price 300 with two rewards, Iron (1000) and Silk (500); "Ghost" is no reward.
//   Ripe Rose:        Iron, Silk, prefers Iron
//   Mature Wheat:     Ghost, Silk, prefers the missing Ghost
//   Alternative Corn: Iron, Ghost, prefers the missing Ghost
//   Young Oat:        Ghost, Silk, prefers Silk
// The Cyrillic reward ("Медь", copper) checks the Windows-1251 crossing.
const std::string CorpsFile =
    "[Ripe Rose]\r\nLevel=5\r\nIcon=rose\r\nCost=300\r\nReward1=Iron\r\nReward2=Silk\r\nRewardType=0\r\n"
    "[Mature Wheat]\r\nLevel=12\r\nCost=300\r\nReward1=Ghost\r\nReward2=Silk\r\nRewardType=0\r\n"
    "[Alternative Corn]\r\nLevel=3\r\nCost=300\r\nReward1=Iron\r\nReward2=Ghost\r\nRewardType=1\r\n"
    "[Young Oat]\r\nCost=300\r\nReward1=Ghost\r\nReward2=Silk\r\nRewardType=1\r\n"
    "[Green Pea]\r\nCost=300\r\nReward1=\xCC\xE5\xE4\xFC\r\nReward2=Silk\r\nRewardType=0\r\n";
const std::string RewardsFile =
    "[Iron]\r\nIcon=iron\r\nCost=1000\r\n"
    "[Silk]\r\nIcon=silk\r\nCost=500\r\n"
    "[\xCC\xE5\xE4\xFC]\r\nIcon=iron\r\nCost=100\r\n";

// Row numbers in the list, in the order of the sections in CorpsFile; a section inserted there
// shifts the ones after it.
enum TRow { RipeRose, MatureWheat, AlternativeCorn, YoungOat, GreenPea };

// The rose icon is blue, iron red and silk green, so one colour tells which icon a control shows.
const QColor Red(200, 0, 0), Green(0, 160, 0), Blue(0, 0, 220);

// True when every pixel of the control's picture has `colour`.
bool IsPlain(const TImage *image, QColor colour)
{
    // One format without alpha lets pixels compare equal to an opaque colour whatever the
    // picture's own format. No picture gives false, so a cleared control passes only if it holds a
    // picture filled with the window colour.
    const QImage p = image->Picture().convertToFormat(QImage::Format_RGB32);
    if (p.isNull())
        return false;
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x)
            if (p.pixelColor(x, y) != colour)
                return false;
    return true;
}

class MainWindow : public TUiFixture {
protected:
    void SetUp() override
    {
        TUiFixture::SetUp();
        WriteCatalogue(CorpsFile, RewardsFile);
        WriteSampleIcons(Blue, Red, Green);
    }

    TfrmMain &W() { return *Window; }

    // Selecting the old text first makes the keys replace it; otherwise 11 typed after 10 could
    // give 1011. Key events run the field's own handling, as a user's typing does.
    void TypeCount(const QString &text)
    {
        W().CorpsCount->setFocus();
        W().CorpsCount->selectAll();
        QTest::keyClicks(W().CorpsCount, text);
    }

    // The state after a start, after Load and after the selected row has gone. The crop list may
    // still hold rows. The four images must hold a picture in the window colour, since IsPlain
    // rejects a missing one.
    void ExpectEverythingEmpty()
    {
        TfrmMain &w = W();
        EXPECT_EQ(w.CorpsList->SelectedRow(), -1);
        for (QLineEdit *e : {w.CorpsCount, w.CorpsCost, w.Reward1Cost, w.Reward2Cost, w.RewardCount, w.CorpsOptimal})
            EXPECT_EQ(e->text(), QString()) << e->objectName().toStdString();
        for (TRadioButton *r : {w.Reward1, w.Reward2}) {
            EXPECT_FALSE(r->isChecked()) << r->objectName().toStdString();
            EXPECT_EQ(r->text(), QString()) << r->objectName().toStdString();
        }
        for (TImage *i : {w.Reward1Icon, w.Reward2Icon, w.RewardIcon, w.CorpsIcon})
            EXPECT_TRUE(IsPlain(i, w.WindowColour())) << i->objectName().toStdString();
    }
};

TEST_F(MainWindow, StartsVisibleWithTheFilesCropsAndNothingSelected)
{
    TfrmMain &w = Open();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.windowTitle(), QStringLiteral(" Калькулятор (edit by Ralvet)"));
    EXPECT_EQ(w.centralWidget()->size(), QSize(440, 264));
    ASSERT_EQ(w.CorpsList->count(), 5);
    EXPECT_EQ(w.CorpsList->item(0)->text(), QStringLiteral("Ripe Rose"));
    EXPECT_EQ(w.CorpsList->item(4)->text(), QStringLiteral("Green Pea"));
    EXPECT_FALSE(w.Gauge->isVisible());
    ExpectEverythingEmpty();
    EXPECT_TRUE(Errors.empty());
}

// The window grows by 100 by 40, and an edge tied to the right or bottom moves by as much: the
// list widens from 169 to 269 and deepens from 225 to 265, while Reward1 keeps its size and moves
// from x 208 to 308.
TEST_F(MainWindow, ControlsFollowTheirAnchorsWhenTheWindowIsResized)
{
    TfrmMain &w = Open();
    EXPECT_EQ(w.CorpsList->geometry(), QRect(8, 8, 169, 225));
    EXPECT_EQ(w.Reward1->geometry(), QRect(208, 72, 161, 17));
    w.resize(w.width() + 100, w.height() + 40);
    QCoreApplication::processEvents();
    ASSERT_EQ(w.centralWidget()->size(), QSize(540, 304));
    EXPECT_EQ(w.CorpsList->geometry(), QRect(8, 8, 269, 265));     // stretches both ways
    EXPECT_EQ(w.Reward1->geometry(), QRect(308, 72, 161, 17));     // moves with the right edge
    EXPECT_EQ(w.Calculate->geometry(), QRect(508, 152, 25, 81));
    EXPECT_EQ(w.Bevel1->geometry(), QRect(8, 280, 525, 17));       // stretches, moves down
    EXPECT_TRUE(w.Bevel1->geometry().contains(w.Gauge->geometry()));
}

TEST_F(MainWindow, PickingACropBeforeAnyCountShowsTheDataErrorThenTheCountGivesResults)
{
    TfrmMain &w = Open();
    ClickRow(w.CorpsList, RipeRose);
    EXPECT_EQ(w.CorpsList->SelectedRow(), RipeRose);
    EXPECT_EQ(w.CorpsCost->text(), QStringLiteral("300"));
    EXPECT_EQ(w.RewardCount->text(), DataError);
    EXPECT_EQ(w.CorpsOptimal->text(), DataError);

    // The preferred reward is checked and its icon shown at full size; both small icons show.
    EXPECT_TRUE(w.Reward1->isChecked());
    EXPECT_FALSE(w.Reward2->isChecked());
    EXPECT_EQ(w.Reward1->text(), QStringLiteral(" Iron"));
    EXPECT_EQ(w.Reward2->text(), QStringLiteral(" Silk"));
    EXPECT_EQ(w.Reward1Cost->text(), QStringLiteral("1000"));
    EXPECT_EQ(w.Reward2Cost->text(), QStringLiteral("500"));
    EXPECT_EQ(w.RewardIcon->Picture().size(), QSize(32, 32));
    EXPECT_TRUE(IsPlain(w.RewardIcon, Red));
    EXPECT_EQ(w.Reward1Icon->Picture().size(), QSize(14, 14));
    EXPECT_TRUE(IsPlain(w.Reward1Icon, Red));
    EXPECT_TRUE(IsPlain(w.Reward2Icon, Green));
    EXPECT_TRUE(IsPlain(w.CorpsIcon, Blue));

    // 10 crops at 300 make 3000, which buys 3 Iron at 1000 and takes all 10 crops.
    TypeCount(QStringLiteral("10"));
    EXPECT_EQ(w.RewardCount->text(), QStringLiteral("3"));
    EXPECT_EQ(w.CorpsOptimal->text(), QStringLiteral("10"));

    // The count typed stays when another crop is picked; a crop without an icon file shows none.
    ClickRow(w.CorpsList, YoungOat);
    EXPECT_EQ(w.CorpsCount->text(), QStringLiteral("10"));
    // No picture at all here, unlike after a start, where the image is filled with the window
    // colour. Silk at 500 then gives 3000 / 500 = 6 without another key typed.
    EXPECT_FALSE(w.CorpsIcon->HasPicture());
    EXPECT_EQ(w.RewardCount->text(), QStringLiteral("6"));
    EXPECT_TRUE(Errors.empty());
}

// With neither radio button checked the second price is used. For Mature Wheat that is 500, so 10
// crops buy 3000 / 500 = 6. Alternative Corn has no second price, so both results are errors even
// though its first price, 1000, is filled in.
TEST_F(MainWindow, ACropWhosePreferredRewardIsMissingChecksNeitherAndUsesTheSecondPrice)
{
    struct TCase {
        const char *name;
        TRow row;
        const char *reward1Cost, *reward2Cost, *rewardCount, *corpsOptimal;
    };
    const TCase cases[] = {
        {"first missing: second price", MatureWheat, "", "500", "6", "10"},
        {"second missing: data error", AlternativeCorn, "1000", "", "Data Error !!!", "Data Error !!!"},
    };
    TfrmMain &w = Open();
    TypeCount(QStringLiteral("10"));
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.name);
        ClickRow(w.CorpsList, RipeRose); // a checked reward and a shown icon to start from
        ClickRow(w.CorpsList, c.row);
        EXPECT_FALSE(w.Reward1->isChecked());
        EXPECT_FALSE(w.Reward2->isChecked());
        EXPECT_TRUE(IsPlain(w.RewardIcon, w.WindowColour()));
        EXPECT_EQ(w.Reward1Cost->text(), QString::fromLatin1(c.reward1Cost));
        EXPECT_EQ(w.Reward2Cost->text(), QString::fromLatin1(c.reward2Cost));
        EXPECT_EQ(w.RewardCount->text(), QString::fromLatin1(c.rewardCount));
        EXPECT_EQ(w.CorpsOptimal->text(), QString::fromLatin1(c.corpsOptimal));
    }
    // The missing reward's radio button is captionless, its small image cleared.
    EXPECT_EQ(w.Reward2->text(), QString());
    EXPECT_TRUE(IsPlain(w.Reward2Icon, w.WindowColour()));
}

TEST_F(MainWindow, AClickOnACaptionlessRadioButtonLeavesNeitherCheckedAndRecalculates)
{
    TfrmMain &w = Open();
    ClickRow(w.CorpsList, YoungOat);
    TypeCount(QStringLiteral("10"));
    ASSERT_TRUE(w.Reward2->isChecked());
    ASSERT_TRUE(IsPlain(w.RewardIcon, Green));
    ASSERT_EQ(w.Reward1->text(), QString());

    // The result is 6 both before and after the click, so a stale text is planted: only a
    // recalculation can bring the 6 back.
    w.RewardCount->setText(QStringLiteral("stale"));
    ClickRadio(w.Reward1);
    EXPECT_FALSE(w.Reward1->isChecked());
    EXPECT_FALSE(w.Reward2->isChecked());
    EXPECT_TRUE(IsPlain(w.RewardIcon, w.WindowColour()));
    EXPECT_EQ(w.RewardCount->text(), QStringLiteral("6")); // the second price, with neither checked
}

TEST_F(MainWindow, MovingTheCheckToTheOtherRewardRecalculatesOnceAndAClickOnTheCheckedOneDoesNothing)
{
    TfrmMain &w = Open();
    ClickRow(w.CorpsList, RipeRose);
    TypeCount(QStringLiteral("10"));
    ASSERT_EQ(w.RewardCount->text(), QStringLiteral("3"));

    // Moving the check changes both buttons, but only one Click may come from the two together, as
    // each one would recalculate.
    QSignalSpy clicks1(w.Reward1, &TRadioButton::Click);
    QSignalSpy clicks2(w.Reward2, &TRadioButton::Click);
    ClickRadio(w.Reward2);
    EXPECT_EQ(clicks1.count() + clicks2.count(), 1);
    EXPECT_FALSE(w.Reward1->isChecked());
    EXPECT_TRUE(w.Reward2->isChecked());
    EXPECT_TRUE(IsPlain(w.RewardIcon, Green));
    EXPECT_EQ(w.RewardCount->text(), QStringLiteral("6"));
    EXPECT_EQ(w.CorpsOptimal->text(), QStringLiteral("10"));

    // Stays as planted if the second click recalculates nothing, which the 6 already shown could
    // not prove.
    w.RewardCount->setText(QStringLiteral("stale"));
    ClickRadio(w.Reward2);
    EXPECT_EQ(clicks2.count(), 1);
    EXPECT_TRUE(w.Reward2->isChecked());
    EXPECT_EQ(w.RewardCount->text(), QStringLiteral("stale"));
}

// The caption, the check and the price show that the Windows-1251 name in the crop matched its
// reward section. Copper uses iron's icon, hence red, and at 100 the 3000 buys 30.
TEST_F(MainWindow, ACyrillicRewardNameIsShownAndFound)
{
    TfrmMain &w = Open();
    ClickRow(w.CorpsList, GreenPea);
    TypeCount(QStringLiteral("10"));
    EXPECT_EQ(w.Reward1->text(), QStringLiteral(" Медь"));
    EXPECT_TRUE(w.Reward1->isChecked());
    EXPECT_TRUE(IsPlain(w.RewardIcon, Red));
    EXPECT_EQ(w.RewardCount->text(), QStringLiteral("30"));
}

TEST_F(MainWindow, TabMovesThroughTheListTheCountTheCheckedRadioButtonAndTheButton)
{
    TfrmMain &w = Open();
    w.activateWindow();
    // QApplication::focusWidget gives null while no window of the program is active, so the test
    // has to wait for activation.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    const auto tabFrom = [](QWidget *from) {
        from->setFocus();
        QTest::keyClick(from, Qt::Key_Tab);
        return QApplication::focusWidget();
    };
    EXPECT_EQ(tabFrom(w.CorpsList), w.CorpsCount);
    EXPECT_EQ(tabFrom(w.CorpsCount), w.Calculate); // no radio button checked
    EXPECT_EQ(tabFrom(w.Calculate), w.CorpsList);

    ClickRow(w.CorpsList, RipeRose);
    EXPECT_EQ(tabFrom(w.CorpsCount), w.Reward1);
    ClickRow(w.CorpsList, YoungOat); // Reward1 was checked, now Reward2 is
    EXPECT_EQ(tabFrom(w.CorpsCount), w.Reward2);
    EXPECT_EQ(tabFrom(w.Reward2), w.Calculate);
}

// 11 crops make 3300; that buys 3 at 1000 with 300 left over, and 10 crops already pay for those
// 3, so the optimal count is 10. The stale text shows that the button itself did the work.
TEST_F(MainWindow, TheCalculateButtonRecalculates)
{
    TfrmMain &w = Open();
    ClickRow(w.CorpsList, RipeRose);
    TypeCount(QStringLiteral("11"));
    w.RewardCount->setText(QStringLiteral("stale"));
    QTest::mouseClick(w.Calculate, Qt::LeftButton);
    EXPECT_EQ(w.RewardCount->text(), QStringLiteral("3"));
    EXPECT_EQ(w.CorpsOptimal->text(), QStringLiteral("10"));
}

// Stands in for an editor dialog: changes the catalogue while it is shown, then closes.
class TStandInEditor : public QDialog {
public:
    std::function<void()> Change;
    int Shown = 0;

protected:
    void showEvent(QShowEvent *e) override
    {
        QDialog::showEvent(e);
        ++Shown;
        // A zero timer fires once the event loop runs, so the dialog is shown and its modal loop
        // entered before accept ends it. Called straight from showEvent, accept would come before
        // that loop started. Change goes first, so the catalogue is already changed when the main
        // window carries on.
        QTimer::singleShot(0, this, [this] {
            if (Change)
                Change();
            accept();
        });
    }
};

TEST_F(MainWindow, AfterAnEditorClosesTheSameRowNumberIsSelectedAgainAndTheCountCleared)
{
    TfrmMain &w = Open();
    TStandInEditor corps, rewards;
    ExpectModal(&corps);
    ExpectModal(&rewards);
    w.SetEditors(&corps, &rewards);

    // Rows above the selection deleted: the row number now shows the next crop.
    ClickRow(w.CorpsList, MatureWheat);
    TypeCount(QStringLiteral("10"));
    // Deleting row 0 moves Mature Wheat up to it; row 1, which was selected, is now Alternative
    // Corn.
    corps.Change = [this] { Catalogue.DeleteCorpsAt(0); };
    Choose(w.mCorps);
    EXPECT_EQ(corps.Shown, 1);
    ASSERT_EQ(w.CorpsList->count(), 4);
    EXPECT_EQ(w.CorpsList->SelectedRow(), 1);
    EXPECT_EQ(w.CorpsList->SelectedText(), QStringLiteral("Alternative Corn"));
    EXPECT_TRUE(w.Reward1->isChecked() == false && w.Reward1->text() == QStringLiteral(" Iron"));
    EXPECT_EQ(w.CorpsCount->text(), QString());
    EXPECT_EQ(w.RewardCount->text(), DataError);
    EXPECT_EQ(w.CorpsOptimal->text(), DataError);
    EXPECT_EQ(w.focusWidget(), w.CorpsList);
    EXPECT_TRUE(w.updatesEnabled());

    // A reward price changed in the other editor shows at once.
    rewards.Change = [this] { Catalogue.RewardData[0].Cost = 1500; };
    Choose(w.mRewards);
    EXPECT_EQ(rewards.Shown, 1);
    EXPECT_EQ(w.Reward1Cost->text(), QStringLiteral("1500"));

    // The list became shorter than the row number: nothing selected, every field empty.
    corps.Change = [this] { Catalogue.CorpsData.resize(1); };
    Choose(w.mCorps);
    ASSERT_EQ(w.CorpsList->count(), 1);
    ExpectEverythingEmpty();
}

// The count proves it: closing an editor clears the field, so 10 still standing means that path
// was not taken.
TEST_F(MainWindow, WithoutEditorsTheEditMenuDoesNothing)
{
    TfrmMain &w = Open();
    ClickRow(w.CorpsList, RipeRose);
    TypeCount(QStringLiteral("10"));
    Choose(w.mCorps);
    EXPECT_EQ(w.CorpsCount->text(), QStringLiteral("10"));
    EXPECT_EQ(w.CorpsList->SelectedRow(), RipeRose);
}

TEST_F(MainWindow, LoadAfterChangesBringsBackTheFilesCatalogueWithNothingSelected)
{
    TfrmMain &w = Open();
    TStandInEditor corps;
    ExpectModal(&corps);
    w.SetEditors(&corps, nullptr);
    // Three kinds of change, none of them saved: a crop deleted, a price altered and a reward
    // added. Load must undo each.
    corps.Change = [this] {
        Catalogue.DeleteCorpsAt(0);
        Catalogue.CorpsData[0].Cost = 999;
        Catalogue.AppendReward("Tin");
    };
    Choose(w.mCorps);
    ClickRow(w.CorpsList, 0);
    TypeCount(QStringLiteral("10"));
    ASSERT_EQ(w.CorpsCost->text(), QStringLiteral("999"));

    Choose(w.mLoad);
    // A second catalogue read from the same folder gives the expected content; comparing whole
    // catalogues also catches Tin if it stayed.
    TCatalogue fromFiles;
    TNoProgress quiet;
    LoadCatalogue(fromFiles, Folder(), quiet);
    EXPECT_EQ(Catalogue, fromFiles);
    ASSERT_EQ(w.CorpsList->count(), 5);
    EXPECT_EQ(w.CorpsList->item(0)->text(), QStringLiteral("Ripe Rose"));
    ExpectEverythingEmpty();
    EXPECT_FALSE(w.Gauge->isVisible());
}

TEST_F(MainWindow, SaveWritesBothFilesAndAFailedSaveIsReportedWithTheGaugeHidden)
{
    TfrmMain &w = Open();
    Catalogue.CorpsData[0].Cost = 450;
    Catalogue.RewardData[1].Cost = 750;
    Catalogue.AppendReward("Tin");
    Choose(w.mSave);
    EXPECT_TRUE(Errors.empty());
    TCatalogue fromFiles;
    TNoProgress quiet;
    LoadCatalogue(fromFiles, Folder(), quiet);
    EXPECT_EQ(fromFiles.CorpsData[0].Cost, 450);
    EXPECT_EQ(fromFiles.RewardData[1].Cost, 750);
    // Appended after the three rewards of the file, which have the indexes 0 to 2.
    EXPECT_EQ(fromFiles.FindReward("Tin"), 3);
    EXPECT_FALSE(w.Gauge->isVisible());

    // A file that cannot be written: the error box, and the gauge does not stay behind.
    ASSERT_TRUE(QFile::remove(PathOf(QStringLiteral("corps.cfg"))));
    ASSERT_TRUE(QDir(Folder()).mkdir(QStringLiteral("corps.cfg")));
    Choose(w.mSave);
    ASSERT_EQ(Errors.size(), 1u);
    EXPECT_TRUE(Errors[0].contains(QStringLiteral("corps.cfg"))) << Errors[0].toStdString();
    EXPECT_FALSE(w.Gauge->isVisible());
    // Hidden and back at 0, as after EndProgress, although the save broke off.
    EXPECT_EQ(w.Gauge->Progress(), 0);

    // The menu still works after the error.
    ASSERT_TRUE(QDir(Folder()).rmdir(QStringLiteral("corps.cfg")));
    WriteFile(QStringLiteral("corps.cfg"), CorpsFile);
    Catalogue.CorpsData.clear();
    Choose(w.mLoad);
    EXPECT_EQ(Catalogue.CorpsData.size(), 5u);
}

// Records the percentage the gauge shows at each of its paints.
class TPaintRecorder : public QObject {
public:
    // The gauge is watched, not owned. An event filter runs before the widget handles the event,
    // so the value read is the one about to be painted.
    explicit TPaintRecorder(TGauge *gauge) : FGauge(gauge) { gauge->installEventFilter(this); }
    std::vector<int> Percentages;

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            Percentages.push_back(FGauge->PercentDone());
        return false;
    }

private:
    TGauge *FGauge;
};

TEST_F(MainWindow, TheGaugeIsRepaintedAtEveryChangeReachesOneHundredPercentAndHides)
{
    TfrmMain &w = Open();
    TPaintRecorder paints(w.Gauge);
    w.Progress().BeginProgress(3);
    EXPECT_TRUE(w.Gauge->isVisible());
    // Three steps make the total: 100 / 3 gives 33, 200 / 3 gives 66, then 100. The fourth goes
    // past the end.
    for (int i = 0; i < 4; ++i)
        w.Progress().StepProgress();
    // Painted at once at each step that changes it, without the event loop; the extra step
    // stays at the end and changes nothing, so it paints nothing.
    EXPECT_EQ(paints.Percentages, (std::vector<int>{0, 33, 66, 100}));
    const QImage full = w.Gauge->grab().toImage();
    // Pixels near both ends have the bar's colour, so at 100 percent it spans the full width.
    EXPECT_EQ(full.pixelColor(1, 1), QColor(0, 0, 128));
    EXPECT_EQ(full.pixelColor(full.width() - 2, 1), QColor(0, 0, 128));
    w.Progress().EndProgress();
    EXPECT_FALSE(w.Gauge->isVisible());
    EXPECT_EQ(w.Gauge->Progress(), 0);

    // A load steps the gauge through both files to the end.
    paints.Percentages.clear();
    Choose(w.mLoad);
    ASSERT_FALSE(paints.Percentages.empty());
    EXPECT_EQ(paints.Percentages.back(), 100);
    EXPECT_FALSE(w.Gauge->isVisible());
}

TEST_F(MainWindow, AnIconThatCannotBeDecodedShowsTheErrorBoxOnceAndTheProgramGoesOn)
{
    // The 8-byte PNG signature followed by 8 bytes of text: it starts like a PNG but cannot be
    // decoded.
    WriteFile(QStringLiteral("icons/rewards/silk.png"), std::string("\x89PNG\r\n\x1a\n garbage", 16));
    TfrmMain &w = Open();
    ClickRow(w.CorpsList, RipeRose);
    ASSERT_EQ(Errors.size(), 1u);
    EXPECT_TRUE(Errors[0].startsWith(QStringLiteral("Cannot load image."))) << Errors[0].toStdString();

    ClickRow(w.CorpsList, RipeRose);
    TypeCount(QStringLiteral("10"));
    EXPECT_EQ(Errors.size(), 1u);
    EXPECT_EQ(w.Reward2->text(), QStringLiteral(" Silk"));
    EXPECT_TRUE(IsPlain(w.Reward2Icon, Qt::white)); // the damaged icon's empty bitmap, scaled
    EXPECT_EQ(w.RewardCount->text(), QStringLiteral("3"));
    ClickRadio(w.Reward2);
    // The large image has no picture for a damaged icon, while the small one above is plain white.
    // The price is unaffected: 3000 / 500 = 6.
    EXPECT_FALSE(w.RewardIcon->HasPicture());
    EXPECT_EQ(w.RewardCount->text(), QStringLiteral("6"));
    EXPECT_EQ(Errors.size(), 1u);
}

// Counts the paints a widget receives.
class TPaintCounter : public QObject {
public:
    explicit TPaintCounter(QWidget *widget) { widget->installEventFilter(this); }
    int Paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            ++Paints;
        return false;
    }
};

TEST_F(MainWindow, ViewItemsRepaintTheListAtOnceWithTheLevelOrPriceHiddenOrShown)
{
    TfrmMain &w = Open();
    QWidget *rows = w.CorpsList->viewport();
    // Rows 1 to 4: row 0 may carry a focus frame once a menu has given the focus back.
    const QRect compared(0, 21, rows->width(), 4 * 21);
    // Taken with level and price both shown. The loop compares with it, so each pass must switch
    // its item back on before the next one starts.
    const QImage shown = rows->grab(compared).toImage();
    TPaintCounter counter(rows);
    const struct {
        QAction *item;
        bool TViewSettings::*mark;
    } items[] = {{w.mLevel, &TViewSettings::mLevel}, {w.mCost, &TViewSettings::mCost}};
    for (const auto &it : items) {
        SCOPED_TRACE(it.item->objectName().toStdString());
        // Taking a grab paints the widget too, so the count starts from zero before each choice.
        counter.Paints = 0;
        Choose(it.item);
        EXPECT_FALSE(it.item->isChecked());
        EXPECT_FALSE(w.ViewSettings().*it.mark);
        EXPECT_GE(counter.Paints, 1); // painted inside the handler, before the event loop
        EXPECT_NE(rows->grab(compared).toImage(), shown);
        Choose(it.item);
        EXPECT_TRUE(w.ViewSettings().*it.mark);
        EXPECT_EQ(rows->grab(compared).toImage(), shown);
    }
    EXPECT_TRUE(Errors.empty());
}

TEST_F(MainWindow, AnIconThatCannotBeDecodedInAListRowIsReportedOnceAfterThePaint)
{
    // Only the PNG signature, with no image behind it. Written before Open, since painting the
    // list already needs the icon.
    WriteFile(QStringLiteral("icons/corps/rose.png"), std::string("\x89PNG\r\n\x1a\n", 8));
    TfrmMain &w = Open();
    // Nothing is clicked here: painting the row finds the damage, and the message comes later
    // through the event loop, so the test waits for it.
    EXPECT_TRUE(QTest::qWaitFor([this] { return !Errors.empty(); }));
    ASSERT_EQ(Errors.size(), 1u);
    EXPECT_TRUE(Errors[0].startsWith(QStringLiteral("Cannot load image."))) << Errors[0].toStdString();

    // Painted again, the row shows no icon and raises nothing; the crop is still usable.
    w.CorpsList->viewport()->repaint();
    ClickRow(w.CorpsList, RipeRose);
    TypeCount(QStringLiteral("10"));
    QCoreApplication::processEvents();
    EXPECT_EQ(Errors.size(), 1u);
    EXPECT_FALSE(w.CorpsIcon->HasPicture());
    EXPECT_EQ(w.RewardCount->text(), QStringLiteral("3"));
}

TEST_F(MainWindow, ExitClosesTheWindowAndADisabledItemCannotBeChosen)
{
    TfrmMain &w = Open();
    // This is the disabled item: it stays unchecked after Choose, and the window still takes Exit.
    Choose(w.mNameColor);
    EXPECT_FALSE(w.mNameColor->isChecked());
    Choose(w.mExit);
    EXPECT_FALSE(w.isVisible());
}

} // namespace
