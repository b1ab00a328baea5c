#pragma once
// Find as you type in the main window's crop list: the filter bar below the list, joined to the
// list's view. The bar's text narrows the list to the crops whose names hold it
// (model/name_filter.h), in the chosen order, as the sort does: a view only. The list makes room
// for the open bar and takes its place again when it closes. The handlers are the bar's events.

#include "ui/controls.h"
#include "ui/crop_list_view.h"
#include "ui/filter_bar.h"

#include <QObject>
#include <QRect>

class TCatalogue;

class TCropFinder : public QObject {
    Q_OBJECT
public:
    struct TLayout {
        QWidget &Area;      // the client area the anchors fill
        TAnchors &Anchors;  // where the list is placed
        QRect ListDesign;   // the list's design rectangle with the bar closed
        QRect ListAboveBar; // and with it open
    };

    // Everything given outlives the finder; `next` takes the focus once Enter chose a crop.
    TCropFinder(TFilterBar &bar, TListBox &list, TCropListView &view, const TCatalogue &catalogue,
                QWidget &next, TLayout layout, QObject *parent = nullptr);

    // Tells the bar how many rows the list shows of how many crops; after every refill.
    void ShowCount();

    // Handlers of the bar's events.
    void FilterBarChange(QObject *Sender);
    // Into the list, on its selected row; with none, Down selects the first row as it would in
    // the list, which shows that crop.
    void FilterBarDown(QObject *Sender);
    // The highlighted row, or the first, as a click on it; then the next field, to be typed.
    void FilterBarChoose(QObject *Sender);
    void FilterBarOpen(QObject *Sender);
    void FilterBarClose(QObject *Sender);

private:
    void PlaceBar();

    TFilterBar &FBar;
    TListBox &FList;
    TCropListView &FView;
    const TCatalogue &FCatalogue;
    QWidget &FNext;
    TLayout FLayout;
};
