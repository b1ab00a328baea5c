// The settings file beside the program through the real window: what a start reads, what the
// menu writes, where the window stands; and Edit -> Автосохранение with the real editors.

#include "support/file_helpers.h"
#include "support/user_input.h"
#include "support/window_fixture.h"

#include "storage/catalogue_files.h"
#include "storage/profile_file.h"
#include "storage/settings.h"
#include "ui/window_placement.h"

#include <QDateTime>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>

using namespace std::string_view_literals;

namespace {

const std::string CorpsFile = "[Rose]\r\nLevel=5\r\nCost=300\r\nReward1=Iron\r\nReward2=Silk\r\nRewardType=0\r\n"
                              "[Oat]\r\nLevel=2\r\nCost=200\r\nReward1=Silk\r\nRewardType=0\r\n";
const std::string RewardsFile = "[Iron]\r\nIcon=iron\r\nCost=1000\r\n[Silk]\r\nIcon=silk\r\nCost=500\r\n";

constexpr QPoint DesignPosition(421, 180);

// A key with its character, as a keyboard with a Russian layout delivers it: QTest::keyClick
// gives non-Latin keys no text, and menus find their access keys by the text.
void KeyWithText(QWidget *w, QChar letter, Qt::KeyboardModifiers modifiers = {})
{
    const auto key = Qt::Key(letter.toUpper().unicode());
    QTest::sendKeyEvent(QTest::Press, w->window()->windowHandle(), key, QString(letter), modifiers);
    QTest::sendKeyEvent(QTest::Release, w->window()->windowHandle(), key, QString(letter), modifiers);
}

class Settings : public TUiFixture {
protected:
    QString SettingsFile() const
    {
        return PathOf(SettingsFileName(QCoreApplication::applicationFilePath()));
    }
    void WriteSettingsFile(const std::string &bytes)
    {
        WriteFile(SettingsFileName(QCoreApplication::applicationFilePath()), bytes);
    }

    // The window closed as a user closes it, then opened again on the same folder.
    TfrmMain &Restart()
    {
        Choose(Window->mExit);
        EXPECT_FALSE(Window->isVisible());
        Window.reset();
        return Open();
    }

    static QRect Area(const QWidget &w) { return w.screen()->availableGeometry(); }

    // Where the design position puts a window of this frame: the same place when it fits.
    static QRect DesignFrame(const TfrmMain &w)
    {
        QRect frame = w.frameGeometry();
        frame.moveTopLeft(DesignPosition);
        return FitInto(frame, Area(w));
    }
};

} // namespace

// A first start reads no file and writes none: the marks, the order, Autosave and the place are
// those of the design, and a window closed untouched leaves the folder as it was.
TEST_F(Settings, AFirstStartIsTheDesignAndLeavesNoFile)
{
    TfrmMain &w = Open();
    EXPECT_TRUE(w.mLevel->isChecked());
    EXPECT_TRUE(w.mCost->isChecked());
    EXPECT_FALSE(w.mStyle->isChecked());
    EXPECT_FALSE(w.mCostColor->isChecked());
    EXPECT_TRUE(w.mAutoSave->isEnabled());
    EXPECT_FALSE(w.mAutoSave->isChecked());
    EXPECT_EQ(w.frameGeometry(), DesignFrame(w));
    Choose(w.mExit);
    EXPECT_FALSE(QFileInfo::exists(SettingsFile()));
    EXPECT_TRUE(Errors.empty());
}

// Closed as soon as it shows, while it still loads the catalogue (a window manager's close
// that arrives in the window's first round of events), the window leaves no file either.
TEST_F(Settings, AWindowClosedWhileItLoadsLeavesNoFile)
{
    bool closed = false;
    QTimer::singleShot(0, [&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *frm = qobject_cast<TfrmMain *>(w); frm && frm->isVisible())
                closed = frm->close();
    });
    Window = std::make_unique<TfrmMain>(Catalogue, Folder());
    ASSERT_TRUE(closed) << "the window was not closed while it loaded";
    EXPECT_FALSE(Window->isVisible());
    EXPECT_FALSE(QFileInfo::exists(SettingsFile()));
    EXPECT_TRUE(Errors.empty());
}

// What the user sets by mouse and by access keys is written at once and is there at the next
// start, with the window where it was closed.
TEST_F(Settings, ChosenSettingsAndThePlaceComeBackAfterARestart)
{
#ifdef _WIN32
    GTEST_SKIP() << "the minimal platform's one screen does not report an available area as a desktop does";
#endif
    TfrmMain &w = Open();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));

    KeyWithText(&w, QChar(u'и'), Qt::AltModifier); // Изменить
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activePopupWidget() == w.mEdit; }));
    KeyWithText(w.mEdit, QChar(u'а')); // Автосохранение
    EXPECT_TRUE(w.mAutoSave->isChecked());
    EXPECT_EQ(ReadSettings(SettingsFile()).AutoSave, true) << "not written at once";

    Choose(w.mLevel);
    EXPECT_EQ(ReadSettings(SettingsFile()).View.mLevel, false) << "not written at once";

    const QRect area = Area(w);
    const QPoint moved = area.topLeft() + QPoint(13, 17);
    w.move(moved);
    w.resize(w.width() + 20, w.height() + 10);
    const QSize size = w.size();
    // Where that place is kept on a screen too small for the window (Qt's minimal platform).
    const QPoint expected = FitInto(QRect(moved, w.frameGeometry().size()), area).topLeft();

    TfrmMain &again = Restart();
    EXPECT_FALSE(again.mLevel->isChecked());
    EXPECT_FALSE(again.ViewSettings().mLevel);
    EXPECT_TRUE(again.mCost->isChecked());
    EXPECT_TRUE(again.mAutoSave->isChecked());
    EXPECT_EQ(again.pos(), expected);
    EXPECT_EQ(again.size(), size);
    EXPECT_TRUE(Errors.empty());

    // And back: the marks as at first, which a third start shows too.
    Choose(again.mLevel);
    Choose(again.mAutoSave);
    TfrmMain &third = Restart();
    EXPECT_TRUE(third.mLevel->isChecked());
    EXPECT_FALSE(third.mAutoSave->isChecked());
}

// The crop order chosen in the Sort menu is written at once, and the next start lists the crops
// in it; a file naming no known order gives the file's own.
TEST_F(Settings, TheSortOrderComesBackAfterARestart)
{
    WriteCatalogue(CorpsFile, RewardsFile);
    TfrmMain &w = Open();
    EXPECT_TRUE(w.mSortFile->isChecked());
    Choose(w.mSortLevel);
    EXPECT_EQ(ReadSettings(SettingsFile()).SortOrder, TSortOrder::Level) << "not written at once";

    TfrmMain &again = Restart();
    EXPECT_TRUE(again.mSortLevel->isChecked());
    EXPECT_EQ(again.SortOrder(), TSortOrder::Level);
    ASSERT_EQ(again.CorpsList->count(), 2);
    EXPECT_EQ(again.CorpsList->item(0)->text(), QStringLiteral("Oat"));
    EXPECT_EQ(again.CorpsList->item(1)->text(), QStringLiteral("Rose"));

    Window.reset();
    WriteSettingsFile("[Sort]\r\nOrder=Height\r\n");
    TfrmMain &third = Open();
    EXPECT_TRUE(third.mSortFile->isChecked());
    EXPECT_EQ(third.CorpsList->item(0)->text(), QStringLiteral("Rose"));
    EXPECT_TRUE(Errors.empty());
}

// The marks that are not in the menu yet come back through the items and the row drawing too.
TEST_F(Settings, EveryMarkOfTheFileReachesTheItemsAndTheRows)
{
    WriteSettingsFile("[View]\r\nLevel=0\r\nCost=0\r\nStyle=1\r\nCostColor=1\r\n");
    TfrmMain &w = Open();
    EXPECT_FALSE(w.mLevel->isChecked());
    EXPECT_FALSE(w.mCost->isChecked());
    EXPECT_TRUE(w.mStyle->isChecked());
    EXPECT_TRUE(w.mCostColor->isChecked());
    const TViewSettings &view = w.ViewSettings();
    EXPECT_FALSE(view.mLevel);
    EXPECT_FALSE(view.mCost);
    EXPECT_TRUE(view.mStyle);
    EXPECT_TRUE(view.mCostColor);
}

// A damaged file, or one that is not a settings file at all, starts as a first start would,
// without a box; the catalogue is read as always.
TEST_F(Settings, ADamagedFileGivesTheDefaultsAndNoBox)
{
    WriteCatalogue(CorpsFile, RewardsFile);
    WriteSettingsFile(std::string("\xff\xfe[View]\0Level=\x01\r\n[Window]\r\nLeft=-99999999999\r\nTop=x\r\n"
                                  "Width=0\r\nHeight=1e9\r\n[Edit]\r\nAutoSave=on\r\n"sv));
    TfrmMain &w = Open();
    EXPECT_TRUE(w.mLevel->isChecked());
    EXPECT_TRUE(w.mCost->isChecked());
    EXPECT_FALSE(w.mAutoSave->isChecked());
    EXPECT_EQ(w.frameGeometry(), DesignFrame(w));
    EXPECT_EQ(w.CorpsList->count(), 2);
    EXPECT_TRUE(Errors.empty());
}

// The window is kept inside the screen's available area at every start: a place off every
// screen is not used, one partly off is moved in. A size larger than the area is cut to it (a
// remembered 100000 x 100000 once took gigabytes and half a minute to draw), and one smaller
// than the design size is raised to it, each side on its own.
TEST_F(Settings, TheWindowIsKeptOnTheScreen)
{
#ifdef _WIN32
    GTEST_SKIP() << "the minimal platform's one screen does not report an available area as a desktop does";
#endif
    const QSize design = Open().size();
    Window.reset();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    enum TSize { Kept, AreaWide, AreaHigh, AreaWideAndHigh, DesignSize };
    struct Case {
        const char *name;
        QPoint position;
        QSize size;
        bool designPlace; // expected at the design position, fitted
        TSize expected;
    } cases[] = {
        {"far right of every screen", area.topRight() + QPoint(5000, 0), QSize(440, 285), true, Kept},
        {"far above every screen", area.topLeft() - QPoint(0, 9000), QSize(440, 285), true, Kept},
        {"half off the right edge", area.topRight() - QPoint(200, -30), QSize(440, 285), false, Kept},
        {"half off the top-left corner", area.topLeft() - QPoint(100, 50), QSize(440, 285), false, Kept},
        {"larger than the screen", area.topLeft() + QPoint(10, 10), area.size() + QSize(300, 300), false,
         AreaWideAndHigh},
        {"100000 x 100000", area.topLeft(), QSize(100000, 100000), false, AreaWideAndHigh},
        {"wider than the screen", area.topLeft() + QPoint(10, 10), QSize(area.width() + 1, 300), false, AreaWide},
        {"higher than the screen", area.topLeft() + QPoint(10, 10), QSize(500, area.height() + 1), false, AreaHigh},
        {"1 x 1", area.topLeft() + QPoint(10, 10), QSize(1, 1), false, DesignSize},
        {"1 wide and higher than the screen", area.topLeft(), QSize(1, 100000), false, AreaHigh},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        WriteSettingsFile("[Window]\r\nLeft=" + std::to_string(c.position.x()) + "\r\nTop=" +
                          std::to_string(c.position.y()) + "\r\nWidth=" + std::to_string(c.size.width()) +
                          "\r\nHeight=" + std::to_string(c.size.height()) + "\r\n");
        TfrmMain &w = Open();
        const QRect frame = w.frameGeometry();
        const bool areaWide = c.expected == AreaWide || c.expected == AreaWideAndHigh;
        const bool areaHigh = c.expected == AreaHigh || c.expected == AreaWideAndHigh;
        if (areaWide)
            EXPECT_EQ(frame.width(), area.width());
        else
            EXPECT_EQ(w.width(), c.expected == DesignSize ? design.width() : std::max(c.size.width(), design.width()));
        if (areaHigh)
            EXPECT_EQ(frame.height(), area.height());
        else
            EXPECT_EQ(w.height(), c.expected == DesignSize ? design.height() : std::max(c.size.height(), design.height()));
        EXPECT_TRUE(area.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
        if (c.designPlace) {
            EXPECT_EQ(frame, DesignFrame(w));
        } else {
            // Moved no further than it takes to bring the frame in.
            QRect wanted(c.position, frame.size());
            EXPECT_EQ(frame, FitInto(wanted, area));
        }
        Window.reset();
    }
}

// ---- Автосохранение ---------------------------------------------------------------------------

// Counts the events of one type that reach an object.
class TEventCounter : public QObject {
public:
    TEventCounter(QObject *watched, QEvent::Type type, int &count) : FType(type), FCount(count)
    {
        watched->installEventFilter(this);
    }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == FType)
            ++FCount;
        return false;
    }

private:
    QEvent::Type FType;
    int &FCount;
};

class AutoSave : public TUiFixture {
protected:
    void SetUp() override
    {
        TUiFixture::SetUp();
        WriteCatalogue(CorpsFile, RewardsFile);
    }

    // The records' names and prices as a file holds them: a price of 0 or less (a record just
    // added holds 0) is written as no key and reads back as -1.
    template <class TRecord>
    static std::vector<std::pair<std::string, std::int32_t>> NamesAndPrices(const std::vector<TRecord> &records)
    {
        std::vector<std::pair<std::string, std::int32_t>> result;
        for (const TRecord &r : records)
            result.emplace_back(r.Name, r.Cost > 0 ? r.Cost : -1);
        return result;
    }
    void ExpectSaved()
    {
        const TCatalogue disk = OnDisk();
        EXPECT_EQ(NamesAndPrices(disk.CorpsData), NamesAndPrices(Catalogue.CorpsData));
        EXPECT_EQ(NamesAndPrices(disk.RewardData), NamesAndPrices(Catalogue.RewardData));
    }

    TCatalogue OnDisk() const
    {
        TCatalogue read;
        TNoProgress quiet;
        LoadCatalogue(read, Folder(), quiet);
        return read;
    }

    // Sets a new price for the crop of `row` in the crop editor, as the user types it and clicks "set".
    void SetCropPrice(int row, const QString &price)
    {
        TfrmCorps &e = *CorpsEditor;
        ClickRow(e.CorpsList, row);
        e.CorpsCost->selectAll();
        QTest::keyClicks(e.CorpsCost, price);
        ClickButton(e.OK);
    }
};

// Checked, each set, add and del of either editor is on disk as soon as it is made; the files
// are those File -> Save would write.
TEST_F(AutoSave, EveryChangeOfAnEditorIsSavedAtOnce)
{
    TfrmMain &w = OpenWithEditors();
    Choose(w.mAutoSave);
    ASSERT_TRUE(w.mAutoSave->isChecked());

    InEditor(w.mCorps, CorpsEditor.get(), [&] {
        SetCropPrice(1, QStringLiteral("275"));
        EXPECT_EQ(OnDisk().CorpsData.at(1).Cost, 275) << "set";

        AnswerPrompt(QStringLiteral("Wheat"));
        ClickButton(CorpsEditor->ADD);
        ASSERT_EQ(OnDisk().CorpsData.size(), 3u) << "add";
        EXPECT_EQ(OnDisk().CorpsData.back().Name, "Wheat");

        ClickRow(CorpsEditor->CorpsList, 0);
        ClickButton(CorpsEditor->DEL);
        ASSERT_EQ(OnDisk().CorpsData.size(), 2u) << "del";
        EXPECT_EQ(OnDisk().CorpsData.front().Name, "Oat");
    });
    InEditor(w.mRewards, RewardsEditor.get(), [&] {
        ClickRow(RewardsEditor->RewardList, 0);
        ClickButton(RewardsEditor->DEL);
        EXPECT_EQ(OnDisk().RewardData.size(), 1u) << "del";
        ClickRow(RewardsEditor->RewardList, 0);
        RewardsEditor->RewardCost->selectAll();
        QTest::keyClicks(RewardsEditor->RewardCost, QStringLiteral("640"));
        ClickButton(RewardsEditor->OK);
        EXPECT_EQ(OnDisk().RewardData.at(0).Cost, 640) << "set";
    });
    ExpectSaved();
    EXPECT_TRUE(Errors.empty());
    EXPECT_FALSE(w.Gauge->isVisible());
}

// Clicks that wait in the queue while a save runs (a quick user with a large catalogue) are
// saved together, by one save after the running one, and the last price is on disk when the
// window is free again. Each save shows the gauge once per file it writes: two saves, four.
TEST_F(AutoSave, ClicksQueuedBehindASaveAreSavedTogether)
{
    TfrmMain &w = OpenWithEditors();
    Choose(w.mAutoSave);
    int gaugeShown = 0;
    TEventCounter shows(w.Gauge, QEvent::Show, gaugeShown);
    InEditor(w.mCorps, CorpsEditor.get(), [&] {
        TfrmCorps &e = *CorpsEditor;
        ClickRow(e.CorpsList, 0);
        gaugeShown = 0;
        // A price typed and "set" clicked, five times, queued as the platform queues input.
        QWindow *window = User::WindowOf(e.OK);
        const QPointF at = User::InWindow(e.OK, e.OK->rect().center());
        for (int price = 501; price <= 505; ++price) {
            QMetaObject::invokeMethod(
                e.CorpsCost, [&e, price] { e.CorpsCost->setText(QString::number(price)); }, Qt::QueuedConnection);
            for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
                QCoreApplication::postEvent(window, new QMouseEvent(type, at, window->mapToGlobal(at), Qt::LeftButton,
                                                                    type == QEvent::MouseButtonPress ? Qt::LeftButton
                                                                                                     : Qt::NoButton,
                                                                    Qt::NoModifier));
        }
        QCoreApplication::processEvents();
        EXPECT_EQ(Catalogue.CorpsData.at(0).Cost, 505);
        EXPECT_EQ(OnDisk().CorpsData.at(0).Cost, 505);
        EXPECT_EQ(gaugeShown, 4);
    });
    EXPECT_TRUE(Errors.empty());
}

// Unchecked, as at every first start, the editors write nothing; File -> Save does.
TEST_F(AutoSave, UncheckedNothingIsWrittenUntilSave)
{
    TfrmMain &w = OpenWithEditors();
    ASSERT_FALSE(w.mAutoSave->isChecked());
    const QByteArray corps = ReadFile(QStringLiteral("corps.cfg"));
    InEditor(w.mCorps, CorpsEditor.get(), [&] {
        SetCropPrice(0, QStringLiteral("999"));
        AnswerPrompt(QStringLiteral("Wheat"));
        ClickButton(CorpsEditor->ADD);
    });
    EXPECT_EQ(ReadFile(QStringLiteral("corps.cfg")), corps);
    Choose(w.mSave);
    ExpectSaved();
    EXPECT_EQ(OnDisk().CorpsData.at(0).Cost, 999);
}

// A file that something else changed is asked about as Save asks. No leaves it alone and the
// next change asks again; Yes replaces it.
TEST_F(AutoSave, AFileChangedOnDiskIsAskedAboutAtEveryChange)
{
    TfrmMain &w = OpenWithEditors();
    Choose(w.mAutoSave);
    const std::string theirs = CorpsFile + "[Rye]\r\nCost=5\r\n";
    WriteFile(QStringLiteral("corps.cfg"), theirs);
    // A later modification time, whatever the file system's resolution.
    QFile f(PathOf(QStringLiteral("corps.cfg")));
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
    f.close();

    InEditor(w.mCorps, CorpsEditor.get(), [&] {
        AnswerQuestion(QMessageBox::No);
        SetCropPrice(0, QStringLiteral("310"));
        EXPECT_EQ(Questions.size(), 1u);
        EXPECT_EQ(ReadBytes(PathOf(QStringLiteral("corps.cfg"))), theirs);

        AnswerQuestion(QMessageBox::Yes);
        SetCropPrice(0, QStringLiteral("320"));
        EXPECT_EQ(Questions.size(), 2u);
        ExpectSaved();
    });
    EXPECT_TRUE(Errors.empty());
}
