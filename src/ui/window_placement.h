#pragma once
// Where a top-level window may stand: inside the area that the screens leave free for
// windows (their available geometry, without task bars and docks).

#include <QRect>

class QWidget;

// `frame` moved so that it lies wholly inside `area`. Where it is wider or taller than the area,
// its left or top edge goes to the area's, so that the caption stays on the screen; its size
// never changes.
QRect FitInto(QRect frame, const QRect &area);

// True when some part of `frame` lies in the available area of one of the screens.
bool IsOnSomeScreen(const QRect &frame);

// Moves the top-level `window` so that its whole frame lies in the available area of the screen
// that holds most of it (the primary screen when none does), as far as FitInto can.
void KeepOnScreen(QWidget &window);
