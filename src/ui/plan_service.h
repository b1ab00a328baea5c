#pragma once
// The hand-in plan as the windows reach it through the program context: the plan window is
// made when first needed (start-up with the plan closed makes none and reads no plan file), at
// the size and place the settings remember, and owned by the main window.

#include "model/plan.h"

#include <QPointer>

#include <cstdint>
#include <string>

class QWidget;
class TfrmPlan;
struct TProgramContext;
struct TSettings;

class TPlanService {
public:
    // `owner` parents the plan window; `saved` is the settings as read, for the window's place.
    // All three outlive the service.
    TPlanService(TProgramContext &context, QWidget &owner, const TSettings &saved)
        : FContext(context), FOwner(owner), FSaved(saved)
    {
    }

    // The plan window; null until it is first needed.
    TfrmPlan *Window() const;
    // Shows the window, or brings it to the front, with the focus in its table.
    void Open();
    // Shows the window as the program starts, leaving the focus where it is.
    void ShowAtStart();
    // One row from the main window (TfrmPlan::AddFromMain).
    void Add(const std::string &crop, std::int32_t count, TRewardSlot reward);
    // The catalogue was read again or edited: the rows are evaluated anew, if there is a window.
    void CatalogueChanged();

private:
    TfrmPlan &Made();

    TProgramContext &FContext;
    QWidget &FOwner;
    const TSettings &FSaved;
    QPointer<TfrmPlan> FWindow;
};
