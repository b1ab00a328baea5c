#pragma once
// What the editor dialogs reach through the main window: the program's folder, the catalogue,
// the icon store, the View marks, and whom to tell that they changed the catalogue. The main
// window owns the icon store and the View marks; the program owns the catalogue.

#include <QColor>
#include <QString>
#include <functional>
#include <string>
#include <vector>

class TCatalogue;
class TIconStore;
struct TViewSettings;

struct TProgramContext {
    QString Folder;              // the program's folder (absolute, no trailing separator)
    TCatalogue &Catalogue;
    TIconStore &Icons;           // the main window's FIconCache
    const TViewSettings &View;   // the main window's View menu marks
    QColor WindowColour;         // the main window's colour, for ClearImage
    // Called after each change an editor makes to the catalogue (a record set, added or
    // deleted), when set. It shows its own errors and never throws.
    std::function<void()> CatalogueChanged;
    // The link file's [Links] lines as the last start or Load read them.
    std::function<const std::vector<std::string> &()> LinkLines;
    // Puts a filled text (Windows-1251 bytes) on the clipboard, as the link copies do; throws
    // EClipboardException when the clipboard is busy.
    std::function<void(const std::string &cp1251)> PutOnClipboard;
};
