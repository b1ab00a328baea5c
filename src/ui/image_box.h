#pragma once
// An image control: shows its picture at the picture's own size from the top-left corner,
// clipped at its edges, neither stretched nor centred, and always opaque. A left click raises
// Click and a double-click DblClick, in the order of TClickTracker.

#include "ui/click_tracker.h"

#include <QImage>
#include <QWidget>

class TImage : public QWidget {
    Q_OBJECT
public:
    explicit TImage(QWidget *parent = nullptr);

    // A copy of `picture` becomes the control's own; a null image empties the control.
    void SetPicture(const QImage &picture);
    void Clear() { SetPicture(QImage()); }
    const QImage &Picture() const { return FPicture; }
    bool HasPicture() const { return !FPicture.isNull(); }

signals:
    void Click();
    void DblClick();

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;

private:
    QImage FPicture;
    TClickTracker FClicks;
};

// Paints the control's picture, or a new picture of the control's size when it has none,
// in `windowColour` (the main window's colour).
void ClearImage(TImage &image, const QColor &windowColour);
