#pragma once
// A horizontal progress gauge: a navy bar over the window's face colour (on a dark palette, the
// palette's highlight), no border, and the whole percentage centred in bold Arial. It is
// repainted only when asked: loads and saves run inside one handler without the event loop, and
// RepaintIfChanged at each step paints only the steps that change what it shows (a few hundred
// at most, whatever the count).

#include <QWidget>
#include <cstdint>

class TGauge : public QWidget {
    Q_OBJECT
public:
    explicit TGauge(QWidget *parent = nullptr);

    // The maximum is kept at least 1; the progress is held within 0..maximum.
    void SetMaxValue(std::int32_t value);
    void SetProgress(std::int32_t value);
    void AddProgress(std::int32_t delta);

    std::int32_t MaxValue() const { return FMaxValue; }
    std::int32_t Progress() const { return FProgress; }
    int PercentDone() const;   // 100 * progress / maximum, rounded down

    // Paints at once when the bar's length or the percentage differs from its last paint.
    void RepaintIfChanged();

protected:
    void paintEvent(QPaintEvent *) override;

private:
    // Its accessible name carries the percentage, so a screen reader hears it change.
    void NameProgress();
    int FilledWidth() const;

    std::int32_t FMaxValue = 100;
    std::int32_t FProgress = 0;
    int FNamedPercent = -1; // the percentage the accessible name says
    int FPaintedPercent = -1, FPaintedWidth = -1; // as last painted; -1: not yet

};
