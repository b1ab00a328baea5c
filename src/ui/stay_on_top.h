#pragma once
// "Поверх всех окон": a top-level window kept above the other windows of the desktop. The
// windows it owns (its dialogs and message boxes, made with it as their parent) stay above it,
// as owned windows always do.
//
// The code that differs between platforms: stay_on_top_posix.cpp and stay_on_top_windows.cpp
// (the build takes one of them).

class QWidget;

// Sets or clears the mark on the top-level `window` in place: a window already made on the
// screen is neither hidden nor re-created, moved or resized, and keeps the focus and its
// activation. Qt's QWidget::setWindowFlags would hide the window and make it anew. A window not
// made yet takes the mark when it is made. Does nothing when the mark already is as asked.
void SetStaysOnTop(QWidget &window, bool on);

// Whether the mark is set (as Qt's window flags record it).
bool StaysOnTop(const QWidget &window);
