#pragma once
// Where a top-level window may stand: inside the area that the screens leave free for
// windows (their available geometry, without task bars and docks).

#include <QRect>
#include <QSize>

class QWidget;

// `frame` moved so that it lies wholly inside `area`. Where it is wider or taller than the area,
// its left or top edge goes to the area's, so that the caption stays on the screen; its size
// never changes.
QRect FitInto(QRect frame, const QRect &area);

// True when some part of `frame` lies in the available area of one of the screens.
bool IsOnSomeScreen(const QRect &frame);

// `size`, a window's size without its frame, made no larger than `room` and no smaller than
// `least`; `least` wins where both cannot hold (a screen smaller than the least usable window).
QSize FitSize(const QSize &size, const QSize &room, const QSize &least);

// Fits the top-level `window` to the available area of the screen that holds most of it (the
// primary screen when none does): its size, frame included, made no larger than the area and no
// smaller than the window's minimum size (FitSize), then its frame moved into the area as far as
// FitInto can. Whatever set the size (a remembered one, Qt's -qwindowgeometry), a window never
// starts larger than its screen.
void KeepOnScreen(QWidget &window);

// For a top-level `window` that has just been shown: KeepOnScreen now, and again whenever its size
// changes until the window system first exposes it, before anything is drawn. On X11, Qt's
// -qwindowgeometry reaches the window from the window system after show() has returned.
void KeepOnScreenAsItShows(QWidget &window);
