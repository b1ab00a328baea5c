/*
 * Creates the plan window on the first request that needs it and forwards the requests to it. A
 * catalogue change is passed on only if the window already exists.
 */
#include "ui/plan_service.h"

#include "storage/settings.h"
#include "ui/frm_plan.h"
#include "ui/window_placement.h"

TfrmPlan *TPlanService::Window() const
{
    return FWindow;
}

TfrmPlan &TPlanService::Made()
{
    if (!FWindow) {
        FWindow = new TfrmPlan(FContext, &FOwner);
        if (FSaved.PlanSize)
            FWindow->resize(*FSaved.PlanSize);
        // Checked after the resize, so the frame tested against the screens already has the
        // remembered size.
        if (FSaved.PlanPosition && IsOnSomeScreen(QRect(*FSaved.PlanPosition, FWindow->frameGeometry().size())))
            FWindow->move(*FSaved.PlanPosition);
    }
    return *FWindow;
}

void TPlanService::Open()
{
    Made().OpenPlan();
}

void TPlanService::ShowAtStart()
{
    Made().show();
}

void TPlanService::Add(const std::string &crop, std::int32_t count, TRewardSlot reward)
{
    Made().AddFromMain(crop, count, reward);
}

void TPlanService::CatalogueChanged()
{
    if (FWindow)
        FWindow->CatalogueChanged();
}
