// Windows: the window goes into or out of the topmost band of the z-order by SetWindowPos on its
// handle, neither moved, resized nor activated. Windows carries the windows it owns along.
#include "ui/stay_on_top.h"

#include <QWidget>

#include <windows.h>

void SetStaysOnTop(QWidget &window, bool on)
{
    if (StaysOnTop(window) == on)
        return;
    const Qt::WindowFlags flags = window.windowFlags().setFlag(Qt::WindowStaysOnTopHint, on);
    if (!window.testAttribute(Qt::WA_WState_Created)) {
        window.setWindowFlags(flags); // nothing on the screen to re-create yet
        return;
    }
    // The widget's record of its flags, which Qt uses if it ever makes the window anew; Qt's own
    // path for a flag change (QWindow::setFlags) rewrites the window's styles and frame, which
    // this one mark does not need.
    window.overrideWindowFlags(flags);
    SetWindowPos(reinterpret_cast<HWND>(window.winId()), on ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

bool StaysOnTop(const QWidget &window)
{
    return window.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}
