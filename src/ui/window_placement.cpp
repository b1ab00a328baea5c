#include "ui/window_placement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace {

qint64 AreaOf(const QRect &r)
{
    return r.isEmpty() ? 0 : qint64(r.width()) * r.height();
}

// The available area of the screen that holds most of `frame`; the primary screen's when no
// screen holds any of it. Empty when there is no screen at all.
QRect AvailableAreaFor(const QRect &frame)
{
    QRect best;
    qint64 bestArea = 0;
    for (const QScreen *screen : QGuiApplication::screens()) {
        const QRect area = screen->availableGeometry();
        const qint64 shared = AreaOf(area.intersected(frame));
        if (shared > bestArea) {
            best = area;
            bestArea = shared;
        }
    }
    if (bestArea == 0)
        if (const QScreen *primary = QGuiApplication::primaryScreen())
            best = primary->availableGeometry();
    return best;
}

// Fits its window each time the window's size changes, until the window is first exposed.
class TFitUntilExposed final : public QObject {
public:
    TFitUntilExposed(QWidget &window, QWindow &handle) : QObject(&window), FWindow(window), FHandle(handle)
    {
        window.installEventFilter(this);
        handle.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (FDone)
            return false;
        if (watched == &FWindow && event->type() == QEvent::Resize && !FFitting) {
            FFitting = true;
            KeepOnScreen(FWindow);
            FFitting = false;
        } else if (watched == &FHandle && event->type() == QEvent::Expose && FHandle.isExposed()) {
            FDone = true;
            deleteLater();
        }
        return false;
    }

private:
    QWidget &FWindow;
    QWindow &FHandle;
    bool FFitting = false;
    bool FDone = false;
};

} // namespace

QRect FitInto(QRect frame, const QRect &area)
{
    // Right and bottom first, so that a frame larger than the area ends at its left and top.
    frame.moveLeft(std::max(std::min(frame.left(), area.right() - frame.width() + 1), area.left()));
    frame.moveTop(std::max(std::min(frame.top(), area.bottom() - frame.height() + 1), area.top()));
    return frame;
}

bool IsOnSomeScreen(const QRect &frame)
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    return std::any_of(screens.begin(), screens.end(),
                       [&frame](const QScreen *s) { return s->availableGeometry().intersects(frame); });
}

QSize FitSize(const QSize &size, const QSize &room, const QSize &least)
{
    return size.boundedTo(room).expandedTo(least);
}

void KeepOnScreen(QWidget &window)
{
    QRect frame = window.frameGeometry();
    const QRect area = AvailableAreaFor(frame);
    if (area.isEmpty())
        return;
    const QSize margins = frame.size() - window.size();
    const QSize size = FitSize(window.size(), area.size() - margins, window.minimumSize());
    if (size != window.size()) {
        window.resize(size);
        frame.setSize(size + margins);
    }
    const QRect fitted = FitInto(frame, area);
    if (fitted.topLeft() != frame.topLeft())
        window.move(fitted.topLeft());
}

void KeepOnScreenAsItShows(QWidget &window)
{
    KeepOnScreen(window);
    QWindow *handle = window.windowHandle();
    if (handle && !handle->isExposed())
        new TFitUntilExposed(window, *handle);
}
