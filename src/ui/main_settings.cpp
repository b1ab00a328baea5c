#include "ui/main_settings.h"

#include "ui/frm_main.h"
#include "ui/frm_plan.h"
#include "ui/window_placement.h"

#include <QAction>
#include <QMenu>

void TMainSettings::ReadAndApply()
{
    FSaved = ReadSettings(FPath, FProgramFiles);
    TfrmMain &w = FWindow;
    w.mLevel->setChecked(FSaved.View.mLevel);
    w.mCost->setChecked(FSaved.View.mCost);
    w.mStyle->setChecked(FSaved.View.mStyle);
    w.mCostColor->setChecked(FSaved.View.mCostColor);
    w.mViewModeChange(&w);
    w.mAutoSave->setChecked(FSaved.AutoSave);
    w.mOnTop->setChecked(FSaved.OnTop);
    w.mOnTopClick(&w);
    w.SetSortOrder(FSaved.SortOrder);
    WriteOnEveryChange();
}

// The marks are read from the items, which have flipped before any handler runs; the crop order
// from the list, so these go after the Sort items' own handlers.
void TMainSettings::WriteOnEveryChange()
{
    TfrmMain &w = FWindow;
    for (QMenu *m : {w.View1, w.mSort})
        for (QAction *a : m->actions())
            if (!a->isSeparator() && a != w.mFind)
                QObject::connect(a, &QAction::triggered, &w, [this] { Write(); });
}

void TMainSettings::PlaceWindow() const
{
    TfrmMain &w = FWindow;
    if (FSaved.Size)
        w.resize(*FSaved.Size);
    if (FSaved.Position) {
        const QRect frame = w.frameGeometry();
        if (IsOnSomeScreen(QRect(*FSaved.Position, frame.size())))
            w.move(*FSaved.Position);
    }
    KeepOnScreen(w);
}

void TMainSettings::RememberStartPlace()
{
    FStartPlace = QRect(FWindow.pos(), FWindow.size());
}

TSettings TMainSettings::Collect() const
{
    const TfrmMain &w = FWindow;
    TSettings s = FSaved;
    // The marks as the menu shows them, which the View handler copies into the window's.
    s.View = TViewSettings{w.mLevel->isChecked(), w.mCost->isChecked(), w.mStyle->isChecked(),
                           w.mCostColor->isChecked()};
    s.SortOrder = w.SortOrder();
    s.AutoSave = w.mAutoSave->isChecked();
    s.OnTop = w.mOnTop->isChecked();
    if (const TfrmPlan *plan = w.PlanWindow()) {
        s.PlanOpen = plan->isVisible();
        s.PlanPosition = plan->pos();
        s.PlanSize = plan->size();
    }
    const bool normal = !(w.windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
    // Closed before its start place was noted (while it still loaded), it has not been moved.
    const bool moved = FStartPlace.isValid() && QRect(w.pos(), w.size()) != FStartPlace;
    if (normal && (s.Position || s.Size || moved)) {
        s.Position = w.pos();
        s.Size = w.size();
    }
    return s;
}

void TMainSettings::Write()
{
    const TSettings settings = Collect();
    if (settings == FSaved)
        return;
    if (WriteSettings(FPath, settings, FProgramFiles))
        FSaved = settings;
}
