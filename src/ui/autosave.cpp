#include "ui/autosave.h"

#include <QCoreApplication>

#include <utility>

TAutosave::TAutosave(std::function<void()> save) : FSave(std::move(save)) {}

void TAutosave::Changed()
{
    FPending = true;
    // Called again from the events handled below, or from a question box the save shows.
    if (FSaving)
        return;
    FSaving = true;
    while (FPending) {
        FPending = false;
        FSave();
        // What the user did while the save ran is handled now; the changes it makes only mark
        // FPending, and the next round saves them all at once.
        QCoreApplication::processEvents();
    }
    FSaving = false;
}
