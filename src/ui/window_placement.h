#pragma once
// Where a top-level window may stand: inside the area that the screens leave free for
// windows (their available geometry, without task bars and docks).

#include <QRect>

class QWidget;

// `frame` moved, and shrunk where it is larger, so that it lies wholly inside `area`.
QRect FitInto(QRect frame, const QRect &area);

// True when some part of `frame` lies in the available area of one of the screens.
bool IsOnSomeScreen(const QRect &frame);

// Moves the top-level `window` so that its whole frame lies in the available area of the screen
// that holds most of it (the primary screen when none does), and shrinks it where the frame is
// larger than that area.
void KeepOnScreen(QWidget &window);
