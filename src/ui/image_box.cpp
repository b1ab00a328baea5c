#include "ui/image_box.h"

#include <QMouseEvent>
#include <QPainter>

TImage::TImage(QWidget *parent) : QWidget(parent) {}

void TImage::SetPicture(const QImage &picture)
{
    // Transparency is not honoured: the control shows every pixel in its stored colour.
    FPicture = picture.isNull() || !picture.hasAlphaChannel()
                   ? picture
                   : picture.convertToFormat(QImage::Format_RGB32);
    update();
}

void TImage::paintEvent(QPaintEvent *)
{
    if (FPicture.isNull())
        return;
    QPainter p(this);
    p.drawImage(QPoint(0, 0), FPicture);
}

void TImage::mousePressEvent(QMouseEvent *e)
{
    FClicks.Press(*e);
    e->accept();
}

void TImage::mouseReleaseEvent(QMouseEvent *e)
{
    e->accept();
    if (FClicks.Release(*e, rect()))
        emit Click();
}

// Not passed on: QWidget would turn the double-click into a second press.
void TImage::mouseDoubleClickEvent(QMouseEvent *e)
{
    e->accept();
    if (FClicks.DoubleClick(*e))
        emit DblClick();
}

void ClearImage(TImage &image, const QColor &windowColour)
{
    QImage surface = image.HasPicture() ? image.Picture() : QImage(image.size(), QImage::Format_RGB32);
    if (surface.isNull())
        return; // a control of zero size has nothing to paint
    surface.fill(windowColour);
    image.SetPicture(surface);
}
