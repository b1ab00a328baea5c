#pragma once
// The main window's crop list as a view of the catalogue: which records its rows show, in
// which order. The catalogue keeps its records in file order; the view lists those the row
// filter accepts (all, while it has none) in the chosen sort order, and keeps the map from row
// to record (a position in CorpsData). Re-listing for a new order or filter keeps the selected
// crop selected and, where the window showed it, shown.
//
// "Which crop is shown" has one answer, ShownCrop: the record that the selected row's name
// finds in the catalogue (the first of twins), the one the window's fields show.

#include "model/catalogue.h"
#include "model/sort_order.h"
#include "ui/controls.h"

#include <QString>
#include <functional>
#include <vector>

class TCropListView {
public:
    // Whether a crop gets a row; an empty filter lists every crop.
    using TRowFilter = std::function<bool(const TCorps &)>;

    // `list` and `catalogue` outlive the view.
    TCropListView(TListBox &list, const TCatalogue &catalogue) : FList(list), FCatalogue(catalogue) {}

    TSortOrder SortOrder() const { return FSortOrder; }
    // Lists the crops in `order`, keeping the selection as Relist does.
    void SetSortOrder(TSortOrder order);
    // Lists only the crops `filter` accepts, keeping the selection as Relist does.
    void SetFilter(TRowFilter filter);

    // Fills the list anew from the catalogue: one row per accepted crop, nothing selected.
    void Fill();
    // Empties the list and the map.
    void Clear();

    int RecordOfRow(int row) const;     // -1 for a row out of range
    int RowOfRecord(int record) const;  // -1 when the record has no row
    QString RowText(int row) const;     // the name of the crop at `row`
    int SelectedRecord() const { return RecordOfRow(FList.SelectedRow()); }
    // Selects the row of `record` from code (raising nothing); none when it has no row.
    void SelectRecord(int record) { FList.SelectRow(RowOfRecord(record)); }

    // The crop the window shows: the catalogue position of the crop the selected row names,
    // -1 while no row is selected or the name finds no crop.
    int ShownCrop() const;

private:
    // The rows of the catalogue's crops, in order, that the filter accepts.
    std::vector<int> ListedRecords() const;
    // Lists again for the current order and filter. The record selected before stays selected
    // where it still has a row, and stays shown if the window showed it.
    void Relist();

    TListBox &FList;
    const TCatalogue &FCatalogue;
    TSortOrder FSortOrder = TSortOrder::File;
    TRowFilter FFilter;
    std::vector<int> FRowRecords; // row -> position in CorpsData
};
