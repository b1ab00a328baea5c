#pragma once
// The four View menu marks that every list row reads when it is drawn. The main window owns
// one and keeps it in step with its menu; the row drawing is handed a reference.

struct TViewSettings {
    bool mLevel = true;       // level column shown
    bool mCost = true;        // price shown
    bool mStyle = false;      // name first, then quality
    bool mCostColor = false;  // prices coloured by digit count
};
