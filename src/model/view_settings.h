#pragma once
// The four View menu marks that every list row reads when it is drawn, with their defaults.
// The main window owns one and keeps it in step with its menu; the row drawing is handed a
// reference, and the settings file keeps them between runs.

struct TViewSettings {
    bool mLevel = true;       // level column shown
    bool mCost = true;        // price shown
    bool mStyle = false;      // name first, then quality
    bool mCostColor = false;  // prices coloured by digit count

    bool operator==(const TViewSettings &) const = default;
};
