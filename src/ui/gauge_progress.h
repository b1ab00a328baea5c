#pragma once
// The progress of a catalogue load or save, shown by the gauge in the place of the line it
// hides while the walk runs (the main window's leftover line).

#include "storage/catalogue_files.h"

#include <cstdint>

class QWidget;
class TGauge;

class TGaugeProgress final : public TProgressSink {
public:
    // Both outlive this object; `hidden` stands where the gauge does.
    TGaugeProgress(TGauge &gauge, QWidget &hidden) : FGauge(gauge), FHidden(hidden) {}

    void BeginProgress(std::int32_t count) override;
    void StepProgress() override;
    void EndProgress() override;

private:
    TGauge &FGauge;
    QWidget &FHidden;
};
