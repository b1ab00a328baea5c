// Вид -> Поверх всех окон: the main window kept above the other windows, chosen from the menu as
// a user chooses it, with the window and what the user typed left as they were.

#include "storage/settings.h"
#include "support/user_input.h"
#include "support/window_fixture.h"
#include "ui/frm_about.h"
#include "ui/stay_on_top.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWindow>

#include <string>

namespace {

const std::string CorpsFile = "[Rose]\r\nLevel=3\r\nCost=150\r\nReward1=Iron\r\nReward2=Silk\r\n";
const std::string RewardsFile = "[Iron]\r\nCost=10\r\n[Silk]\r\nCost=30\r\n";

// Counts the window's hide and show events and the re-creations of its platform window.
class TWindowWatch final : public QObject {
public:
    int HidesAndShows = 0;
    int Surfaces = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Hide:
        case QEvent::Show: ++HidesAndShows; break;
        case QEvent::PlatformSurface: ++Surfaces; break;
        default: break;
        }
        return false;
    }
};

bool FlagOnPlatformWindow(const QWidget &w)
{
    return w.windowHandle() && w.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint);
}

class StayOnTop : public TUiFixture {
protected:
    void SetUp() override
    {
        TUiFixture::SetUp();
        WriteCatalogue(CorpsFile, RewardsFile);
        ExpectModalNamed(QStringLiteral("frmAbout"));
    }

    void TearDown() override
    {
        for (const QString &e : Errors)
            ADD_FAILURE() << "error box: " << e.toStdString();
        TUiFixture::TearDown();
    }

    QString SettingsPath() const { return PathOf(SettingsFileName(QCoreApplication::applicationFilePath())); }
};

} // namespace

TEST_F(StayOnTop, UncheckedAtFirstStartAndLastInTheViewMenu)
{
    TfrmMain &w = Open();
    const QList<QAction *> items = w.View1->actions();
    ASSERT_GE(items.size(), 2);
    EXPECT_EQ(items.back(), w.mOnTop);
    EXPECT_TRUE(items[items.size() - 2]->isSeparator());
    EXPECT_EQ(w.mOnTop->text(), QStringLiteral("Поверх всех окон"));
    EXPECT_TRUE(w.mOnTop->isEnabled());
    EXPECT_TRUE(w.mOnTop->isCheckable());
    EXPECT_FALSE(w.mOnTop->isChecked());
    EXPECT_FALSE(StaysOnTop(w));
    EXPECT_FALSE(FlagOnPlatformWindow(w));
    Window->close();
    EXPECT_FALSE(QFile::exists(SettingsPath()));
}

// Checked and unchecked from the menu: the platform window gets the mark where it stands,
// neither hidden nor made anew, moved nor resized, and the focus and the typed count stay.
TEST_F(StayOnTop, ToggledInPlaceKeepingTheWindowTheFocusAndWhatWasTyped)
{
#ifdef _WIN32
    GTEST_SKIP() << "on Windows the mark goes to the native window, not to Qt's flags: windows_test_stay_on_top checks it on the real platform";
#endif
    TfrmMain &w = Open();
    ClickRow(w.CorpsList, 0);
    w.CorpsCount->setFocus();
    QTest::keyClicks(w.CorpsCount, QStringLiteral("12"));
    const QWindow *platformWindow = w.windowHandle();
    const WId id = w.winId();
    const QRect place = w.geometry();
    TWindowWatch watch;
    w.installEventFilter(&watch);

    for (const bool on : {true, false}) {
        Choose(w.mOnTop);
        EXPECT_EQ(w.mOnTop->isChecked(), on);
        EXPECT_EQ(StaysOnTop(w), on);
        EXPECT_EQ(FlagOnPlatformWindow(w), on);
        EXPECT_EQ(w.windowHandle(), platformWindow);
        EXPECT_EQ(w.winId(), id);
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(w.geometry(), place);
        EXPECT_EQ(w.focusWidget(), w.CorpsCount);
        EXPECT_EQ(w.CorpsCount->text(), QStringLiteral("12"));
        EXPECT_EQ(w.CorpsList->SelectedText(), QStringLiteral("Rose"));
        const std::string settings = ReadFile(QFileInfo(SettingsPath()).fileName()).toStdString();
        EXPECT_NE(settings.find(on ? "OnTop=1" : "OnTop=0"), std::string::npos) << settings;
    }
    EXPECT_EQ(watch.HidesAndShows, 0);
    EXPECT_EQ(watch.Surfaces, 0);
}

TEST_F(StayOnTop, RememberedAcrossARestart)
{
    TfrmMain &first = Open();
    Choose(first.mOnTop);
    ASSERT_TRUE(first.mOnTop->isChecked());
    Window->close();
    Window.reset();

    TfrmMain &w = Open();
    EXPECT_TRUE(w.mOnTop->isChecked());
    EXPECT_TRUE(StaysOnTop(w));
    EXPECT_TRUE(FlagOnPlatformWindow(w));
    EXPECT_TRUE(w.isVisible());

    Choose(w.mOnTop);
    Window->close();
    Window.reset();
    EXPECT_FALSE(Open().mOnTop->isChecked());
}

// The editors and the About box are owned by the main window, so the window system keeps them
// above it; the mark stays through them.
TEST_F(StayOnTop, TheEditorsAndTheAboutBoxStayAboveIt)
{
#ifdef _WIN32
    GTEST_SKIP() << "on Windows the mark goes to the native window, not to Qt's flags: windows_test_stay_on_top checks it on the real platform";
#endif
    TfrmMain &w = OpenWithEditors();
    Choose(w.mOnTop);
    ASSERT_TRUE(FlagOnPlatformWindow(w));

    for (QDialog *editor : {static_cast<QDialog *>(CorpsEditor.get()), static_cast<QDialog *>(RewardsEditor.get())}) {
        const QAction *item = editor == CorpsEditor.get() ? w.mCorps : w.mRewards;
        InEditor(const_cast<QAction *>(item), editor, [&] {
            ASSERT_NE(editor->windowHandle(), nullptr);
            EXPECT_EQ(editor->windowHandle()->transientParent(), w.windowHandle());
            EXPECT_TRUE(FlagOnPlatformWindow(w));
        });
    }

    WithModal<TfrmAbout>([&] { Choose(w.mAbout); }, [&](TfrmAbout &box) {
        EXPECT_EQ(box.windowHandle()->transientParent(), w.windowHandle());
        box.reject();
    });
    EXPECT_TRUE(w.mOnTop->isChecked());
    EXPECT_TRUE(FlagOnPlatformWindow(w));
}
