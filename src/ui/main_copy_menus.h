#pragma once
// The table of the main window's keyboard copy menus and accessible copy actions: which copies
// each focusable control's menu offers (its own first, then those of the images and labels
// beside it, which never take the focus), and which images, labels and radio buttons offer
// their copy as an accessible action. Every copy is in the menu of some control of the tab
// order (the list, the count, the checked radio button, the button). Each copy runs the window's
// own handler, as a click would, and is greyed while that handler would do nothing.
//
// Other features add their items at the end of some menus (AddTrailing), after a separator.

#include "ui/link_access.h"

#include <initializer_list>
#include <map>
#include <vector>

class QWidget;
class TfrmMain;

class TMainCopyMenus {
public:
    // Sets up every menu and accessible action of `window`, whose controls exist. Call it
    // before anything names a control: Qt keeps the first accessible interface it made for a
    // control, and the copy actions come with the interface. The menus live as long as the
    // window.
    explicit TMainCopyMenus(TfrmMain &window);

    // Appends `item` to the menus of `controls` (each a control the table gives a menu), below
    // the table's copies and a separator; items added later follow in order, under the same
    // separator.
    void AddTrailing(std::initializer_list<QWidget *> controls, const TLinkCopy &item);

private:
    TLinkMenus *FMenus; // owned by the window
    std::map<QWidget *, std::vector<TLinkCopy>> FItems;
};
