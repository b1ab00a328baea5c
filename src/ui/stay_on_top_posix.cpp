// X11 and Wayland: the platform window's flags are changed where the window stands. On X11 Qt
// then sets or clears _NET_WM_STATE_ABOVE by a message to the window manager, without
// unmapping the window.
#include "ui/stay_on_top.h"

#include <QWidget>
#include <QWindow>

void SetStaysOnTop(QWidget &window, bool on)
{
    if (StaysOnTop(window) == on)
        return;
    const Qt::WindowFlags flags = window.windowFlags().setFlag(Qt::WindowStaysOnTopHint, on);
    QWindow *platformWindow = window.testAttribute(Qt::WA_WState_Created) ? window.windowHandle() : nullptr;
    if (!platformWindow) {
        window.setWindowFlags(flags); // nothing on the screen to re-create yet
        return;
    }
    // The widget's record of its flags, which Qt uses if it ever makes the window anew, without
    // the re-creation that setWindowFlags does.
    window.overrideWindowFlags(flags);
    platformWindow->setFlags(flags);
}

bool StaysOnTop(const QWidget &window)
{
    return window.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}
