/*
 * Swaps the gauge in for the hidden widget when a walk begins and back when it ends.
 */
#include "ui/gauge_progress.h"

#include "ui/gauge.h"

void TGaugeProgress::BeginProgress(std::int32_t count)
{
    FGauge.SetProgress(0);
    FGauge.SetMaxValue(count);
    FHidden.hide();
    FGauge.show();
    // Painted immediately, without waiting for the event loop.
    FGauge.repaint();
}

void TGaugeProgress::StepProgress()
{
    FGauge.AddProgress(1);
    FGauge.RepaintIfChanged();
}

void TGaugeProgress::EndProgress()
{
    FGauge.hide();
    FGauge.SetProgress(0);
    FHidden.show();
}
