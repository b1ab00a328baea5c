// Вид -> Поверх всех окон on the real windows platform: the window's topmost extended style,
// set and cleared on the same window handle, which keeps its place; the editors are owned by
// the main window, which Windows keeps below the windows it owns.

#include "storage/settings.h"
#include "support/window_fixture.h"
#include "ui/stay_on_top.h"

#include <QCoreApplication>

#include <windows.h>

namespace {

bool Topmost(HWND window)
{
    return (GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
}

class WindowsOnTop : public TUiFixture {};

TEST_F(WindowsOnTop, TheMenuItemSetsAndClearsTheTopmostStyleInPlace)
{
    WriteFile(QStringLiteral("corps.cfg"), "[Rose]\r\nCost=10\r\n");
    TfrmMain &w = OpenWithEditors();
    const HWND handle = reinterpret_cast<HWND>(w.winId());
    RECT before{};
    ASSERT_TRUE(GetWindowRect(handle, &before));
    ASSERT_FALSE(Topmost(handle));

    for (const bool on : {true, false}) {
        Choose(w.mOnTop);
        EXPECT_EQ(w.mOnTop->isChecked(), on);
        EXPECT_EQ(reinterpret_cast<HWND>(w.winId()), handle);
        EXPECT_TRUE(IsWindowVisible(handle));
        EXPECT_EQ(Topmost(handle), on);
        RECT after{};
        ASSERT_TRUE(GetWindowRect(handle, &after));
        EXPECT_TRUE(EqualRect(&before, &after));
    }

    // Checked again, and remembered: a new window starts topmost.
    Choose(w.mOnTop);
    InEditor(w.mCorps, CorpsEditor.get(), [&] {
        EXPECT_EQ(GetWindow(reinterpret_cast<HWND>(CorpsEditor->winId()), GW_OWNER), handle);
        EXPECT_TRUE(Topmost(handle));
    });
    RewardsEditor.reset();
    CorpsEditor.reset();
    Window->close();
    Window.reset();
    TfrmMain &again = Open();
    EXPECT_TRUE(again.mOnTop->isChecked());
    EXPECT_TRUE(Topmost(reinterpret_cast<HWND>(again.winId())));
    EXPECT_TRUE(Errors.empty());
}

} // namespace
