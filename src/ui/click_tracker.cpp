/*
 * Carries a left press in one flag from Press to the release that ends it.
 */
#include "ui/click_tracker.h"

#include <QMouseEvent>

void TClickTracker::Press(const QMouseEvent &e)
{
    if (e.button() == Qt::LeftButton)
        FPressed = true;
}

bool TClickTracker::Release(const QMouseEvent &release, const QRect &area)
{
    if (release.button() != Qt::LeftButton)
        return false;
    const bool click = FPressed && area.contains(release.position().toPoint());
    // Cleared after a release outside the area too, so a stale press completes no later click.
    FPressed = false;
    return click;
}

bool TClickTracker::DoubleClick(const QMouseEvent &e)
{
    if (e.button() != Qt::LeftButton)
        return false;
    FPressed = false;
    return true;
}
