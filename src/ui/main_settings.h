#pragma once
// The main window's settings between runs (storage/settings.h) as one object: read once as
// the window is made and applied to its menu (the View marks, Поверх всех окон, the crop order, Autosave) and its
// place; collected from the window and written whenever a setting changes and when the window
// closes.

#include "storage/settings.h"

#include <QRect>
#include <QString>
#include <QStringList>

#include <utility>

class TfrmMain;

class TMainSettings {
public:
    // `path` is the settings file's; `programFiles` are the files it must never be (the
    // catalogue files and the link file: see storage/settings.h). `window` outlives this object.
    TMainSettings(TfrmMain &window, QString path, QStringList programFiles)
        : FWindow(window), FPath(std::move(path)), FProgramFiles(std::move(programFiles))
    {
    }

    const QString &Path() const { return FPath; }
    // As last read from or written to the file.
    const TSettings &Saved() const { return FSaved; }

    // Reads the file (storage's rules: never fails) and applies it to the window's menu; the
    // View marks go through their menu items and the one handler that reads them. From then on
    // every View and Sort item the user chooses is written at once.
    void ReadAndApply();
    // The remembered size, then the remembered position unless it is off every screen; the
    // window is kept on the screen once it is shown too.
    void PlaceWindow() const;
    // Notes where the window is once it was first shown: a window that was never moved nor
    // resized since leaves the file without a place.
    void RememberStartPlace();

    // What the window shows now. Its place counts once it differs from where the window was
    // first shown (never before that place is noted), or once the file holds one, and only
    // while the window is neither minimised, maximised nor full screen.
    TSettings Collect() const;
    // Writes what changed since the last read or write; a file that cannot be written is
    // passed over without a word, and the next change tries again.
    void Write();

private:
    void WriteOnEveryChange();

    TfrmMain &FWindow;
    QString FPath;
    QStringList FProgramFiles;
    TSettings FSaved;   // as last read from or written to the file
    QRect FStartPlace;  // the window's place and size once it was first shown
};
