/*
 * Holds a progress between 0 and a maximum that is at least 1, and paints it as a two-colour bar
 * with the percentage on top. Each setter clamps its value first and renews the accessible name
 * afterwards, so the name is built from values already in range.
 */
#include "ui/gauge.h"

#include "render/fonts.h"
#include "ui/accessibility.h"

#include <QPainter>
#include <algorithm>

TGauge::TGauge(QWidget *parent) : QWidget(parent)
{
    setFont(ArialFont(true));
    // Qt no longer erases the background before a paint, so paintEvent has to cover every pixel
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    NameProgress();
}

void TGauge::NameProgress()
{
    NameShownValue(*this, QStringLiteral("Выполнено: %1%").arg(PercentDone()));
}

void TGauge::SetMaxValue(std::int32_t value)
{
    FMaxValue = std::max<std::int32_t>(value, 1);
    // Lowering the maximum pulls the progress down too: 80 of 100 becomes 50 of 50.
    FProgress = std::min(FProgress, FMaxValue);
    NameProgress();
}

void TGauge::SetProgress(std::int32_t value)
{
    FProgress = std::clamp<std::int32_t>(value, 0, FMaxValue);
    NameProgress();
}

void TGauge::AddProgress(std::int32_t delta)
{
    // Added in 64 bits, so a large delta cannot overflow before it is clamped.
    SetProgress(static_cast<std::int32_t>(
        std::clamp<std::int64_t>(std::int64_t{FProgress} + delta, 0, FMaxValue)));
}

int TGauge::PercentDone() const
{
    // The product needs 64 bits once the progress passes 21,474,836. The maximum of at least 1
    // rules out a division by zero.
    return static_cast<int>(std::int64_t{FProgress} * 100 / FMaxValue);
}

void TGauge::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QColor face = palette().color(QPalette::Window);
    const QColor bar(Qt::darkBlue);  // navy
    const QRect all = rect();
    // Rounded down: a width of 200 at 1 of 3 gives 66 filled and 134 left, and the two rectangles
    // meet without a gap.
    const int filled = static_cast<int>(std::int64_t{all.width()} * FProgress / FMaxValue);
    const QRect barRect(all.left(), all.top(), filled, all.height());
    const QRect restRect(all.left() + filled, all.top(), all.width() - filled, all.height());
    p.fillRect(barRect, bar);
    p.fillRect(restRect, face);

    // The text is drawn twice, clipped to each part, so it stays readable over the bar.
    const QString text = QString::number(PercentDone()) + QLatin1Char('%');
    p.setFont(font());
    p.setClipRect(restRect);
    p.setPen(bar);
    p.drawText(all, Qt::AlignCenter, text);
    p.setClipRect(barRect);
    p.setPen(face);
    p.drawText(all, Qt::AlignCenter, text);
}
