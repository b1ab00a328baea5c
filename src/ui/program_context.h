#pragma once
// What the windows reach through the main window: the program's folder, the catalogue, the
// icon store, the View marks, whom to tell that the catalogue changed, and the link templates
// with the clipboard. The main window owns the icon store, the View marks and the link
// service; the program owns the catalogue.

#include <QColor>
#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TCatalogue;
class TIconStore;
class TLinkService;
class TPlanService;
struct TViewSettings;

// The notice "the catalogue changed", with any number of listeners. Copies share their
// listeners: a listener added through one copy hears what any copy notifies.
class TCatalogueNotice {
public:
    // Adds a listener; listeners are called in the order they were added. A listener shows
    // its own errors and never throws.
    void Listen(std::function<void()> listener) { FListeners->push_back(std::move(listener)); }
    void Notify() const
    {
        // A listener added while notifying hears the next notice.
        const std::vector<std::function<void()>> listeners = *FListeners;
        for (const auto &listener : listeners)
            listener();
    }

private:
    std::shared_ptr<std::vector<std::function<void()>>> FListeners =
        std::make_shared<std::vector<std::function<void()>>>();
};

struct TProgramContext {
    QString Folder;              // the program's folder (absolute, no trailing separator)
    TCatalogue &Catalogue;
    TIconStore &Icons;           // the main window's FIconCache
    const TViewSettings &View;   // the main window's View menu marks
    QColor WindowColour;         // the main window's colour, for ClearImage
    // Notified after each change an editor makes to the catalogue (a record set, added or
    // deleted).
    TCatalogueNotice CatalogueChanged;
    // The link templates and the clipboard; null where no main window made one.
    TLinkService *Links = nullptr;
    // The hand-in plan; null where no main window made one.
    TPlanService *Plan = nullptr;
};
