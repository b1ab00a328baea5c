#pragma once
// File -> Save and Autosave of the main window. Save writes the catalogue back to its files
// (storage/catalogue_files.h) with the gauge showing the progress, asks before it replaces a
// file that something else has changed since the last load or save (No is the default), and
// says which files the last Load could not read and so were not written. Autosave saves as
// Save does after each change an editor makes, while its menu item is checked.

#include <QString>

class QAction;
class QWidget;
class TCatalogue;
class TCatalogueNotice;
class TProgressSink;

class TCatalogueSaving {
public:
    // `window` is the parent of the question and shows the progress; `autoSave` is the menu
    // item whose check turns Autosave on. Every argument outlives this object. Autosave
    // listens to `changed`.
    TCatalogueSaving(TCatalogue &catalogue, QString folder, QWidget &window, TProgressSink &progress,
                     const QAction &autoSave, TCatalogueNotice &changed);

    // Saves the catalogue; a file that may not be written is reported in the error box.
    // Other errors (a write that fails) are thrown, for the handler's error box.
    void Save();
    // Saves as Save does while Autosave is on, with the same questions and error boxes; a save
    // that fails leaves the change in memory for the next one. Never throws.
    void Autosave();

private:
    bool ReplaceChangedFile(const QString &path);

    TCatalogue &FCatalogue;
    QString FFolder;
    QWidget &FWindow;
    TProgressSink &FProgress;
    const QAction &FAutoSave;
};
