#pragma once
// Click and DblClick of a control that has no Qt click of its own (a label, an image), in the
// order Windows delivers a double-click: press, release (Click), double-click (DblClick),
// release (nothing). Only the left button clicks; a click is a press and a release inside the
// control.

#include <QRect>

class QMouseEvent;

class TClickTracker {
public:
    void Press(const QMouseEvent &e);
    // True when `release` ends a click that Press began inside `area`; ends the press.
    bool Release(const QMouseEvent &release, const QRect &area);
    // True for a left double-click; it begins no press, so its release is no click.
    bool DoubleClick(const QMouseEvent &e);

private:
    bool FPressed = false;
};
