#pragma once
// The program's run, from the titled application to the emptied catalogue: creates the main
// window on the catalogue files and icons in `folder` (it shows itself and loads them while it
// is created), runs the event loop until the main window is closed, destroys the windows and
// empties the catalogue. Needs the application object to exist; returns the loop's exit code,
// or 1 when an error stopped the start-up (it is shown in the error box first).

#include <QString>

int RunProgram(const QString &folder);
