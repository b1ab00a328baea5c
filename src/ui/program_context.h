#pragma once
// What the editor dialogs reach through the main window: the program's folder, the catalogue,
// the icon store and the View marks. The main window owns the icon store and the View marks;
// the program owns the catalogue.

#include <QColor>
#include <QString>

class TCatalogue;
class TIconStore;
struct TViewSettings;

struct TProgramContext {
    QString Folder;              // the program's folder (absolute, no trailing separator)
    TCatalogue &Catalogue;
    TIconStore &Icons;           // the main window's FIconCache
    const TViewSettings &View;   // the main window's View menu marks
    QColor WindowColour;         // the main window's colour, for ClearImage
};
