#include "ui/gauge.h"

#include "render/fonts.h"
#include "render/text_colours.h"
#include "ui/accessibility.h"

#include <QPainter>
#include <algorithm>

TGauge::TGauge(QWidget *parent) : QWidget(parent)
{
    setFont(ArialFont(true));
    setAttribute(Qt::WA_OpaquePaintEvent);
    NameProgress();
}

// Renamed only when the percentage changes: each new name is an event to a listening screen
// reader, and a load steps once per record.
void TGauge::NameProgress()
{
    const int percent = PercentDone();
    if (percent == FNamedPercent)
        return;
    FNamedPercent = percent;
    NameShownValue(*this, QStringLiteral("Выполнено: %1%").arg(percent));
}

void TGauge::SetMaxValue(std::int32_t value)
{
    FMaxValue = std::max<std::int32_t>(value, 1);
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
    SetProgress(static_cast<std::int32_t>(
        std::clamp<std::int64_t>(std::int64_t{FProgress} + delta, 0, FMaxValue)));
}

int TGauge::PercentDone() const
{
    return static_cast<int>(std::int64_t{FProgress} * 100 / FMaxValue);
}

int TGauge::FilledWidth() const
{
    return static_cast<int>(std::int64_t{width()} * FProgress / FMaxValue);
}

void TGauge::RepaintIfChanged()
{
    if (FilledWidth() != FPaintedWidth || PercentDone() != FPaintedPercent)
        repaint();
}

void TGauge::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QPalette &colours = palette();
    const QColor face = colours.color(QPalette::Window);
    // The design's navy bar, with the text in navy beside it and in the face colour over it; on
    // a dark palette the palette's highlight with its own text colours.
    const bool light = ToneOf(colours) == TPaletteTone::Light;
    const QColor bar = light ? QColor(Qt::darkBlue) : colours.color(QPalette::Highlight);
    const QColor textBeside = light ? bar : colours.color(QPalette::WindowText);
    const QColor textOver = light ? face : colours.color(QPalette::HighlightedText);
    const QRect all = rect();
    const int filled = FilledWidth();
    FPaintedWidth = filled;
    FPaintedPercent = PercentDone();
    const QRect barRect(all.left(), all.top(), filled, all.height());
    const QRect restRect(all.left() + filled, all.top(), all.width() - filled, all.height());
    p.fillRect(barRect, bar);
    p.fillRect(restRect, face);

    // The text is drawn twice, clipped to each part, so it stays readable over the bar.
    const QString text = QString::number(PercentDone()) + QLatin1Char('%');
    p.setFont(font());
    p.setClipRect(restRect);
    p.setPen(textBeside);
    p.drawText(all, Qt::AlignCenter, text);
    p.setClipRect(barRect);
    p.setPen(textOver);
    p.drawText(all, Qt::AlignCenter, text);
}
