#include "ui/crop_list_view.h"

#include "model/cp1251.h"
#include "ui/drawing_suspended.h"

#include <algorithm>
#include <utility>

void TCropListView::SetSortOrder(TSortOrder order)
{
    FSortOrder = order;
    Relist();
}

void TCropListView::SetFilter(TRowFilter filter)
{
    FFilter = std::move(filter);
    Relist();
}

std::vector<int> TCropListView::ListedRecords() const
{
    std::vector<int> records = SortedPositions(FCatalogue.CorpsData, FSortOrder);
    if (FFilter)
        std::erase_if(records, [this](int record) {
            return !FFilter(FCatalogue.CorpsData[static_cast<std::size_t>(record)]);
        });
    return records;
}

void TCropListView::Relist()
{
    // Only the list changes: drawn once, from the event loop, when it is filled.
    const TDrawingSuspended suspended(&FList);
    const bool selected = FList.SelectedRow() >= 0;
    const int record = selected ? SelectedRecord() : FHiddenShown;
    const bool shown = selected ? FList.SelectionIsShown() : FHiddenShown >= 0;
    Fill();
    SelectRecord(record);
    // The window's fields still show that crop, with what the user typed and chose, whether
    // its row is listed or not.
    if (FList.SelectedRow() >= 0) {
        if (shown)
            FList.SelectionShown();
    } else if (shown) {
        FHiddenShown = record;
    }
}

// The rows the list has are renamed where they stand, which costs half of making them anew.
void TCropListView::Fill()
{
    FRowRecords = ListedRecords();
    FHiddenShown = -1;
    QStringList rows;
    rows.reserve(static_cast<qsizetype>(FRowRecords.size()));
    for (int row = 0; row < static_cast<int>(FRowRecords.size()); ++row)
        rows << RowText(row);
    FList.SetRows(rows);
}

void TCropListView::Clear()
{
    FList.SetItems({});
    FRowRecords.clear();
    FHiddenShown = -1;
}

void TCropListView::ShowRecord(int record)
{
    SelectRecord(record);
    const bool hidden = record >= 0 && static_cast<std::size_t>(record) < FCatalogue.CorpsData.size() &&
                        FList.SelectedRow() < 0;
    FHiddenShown = hidden ? record : -1;
}

int TCropListView::ShownRecord() const
{
    return FList.SelectedRow() >= 0 ? SelectedRecord() : FHiddenShown;
}

QString TCropListView::RowText(int row) const
{
    return FromCp1251(FCatalogue.CorpsData[static_cast<std::size_t>(RecordOfRow(row))].Name);
}

int TCropListView::RecordOfRow(int row) const
{
    if (row < 0 || static_cast<std::size_t>(row) >= FRowRecords.size())
        return -1;
    return FRowRecords[static_cast<std::size_t>(row)];
}

int TCropListView::RowOfRecord(int record) const
{
    if (record < 0)
        return -1;
    const auto found = std::find(FRowRecords.begin(), FRowRecords.end(), record);
    return found == FRowRecords.end() ? -1 : static_cast<int>(found - FRowRecords.begin());
}

int TCropListView::ShownCrop() const
{
    if (FList.SelectedRow() >= 0)
        return FCatalogue.FindCorps(ToCp1251(FList.SelectedText()));
    if (FHiddenShown < 0 || static_cast<std::size_t>(FHiddenShown) >= FCatalogue.CorpsData.size())
        return -1;
    return FCatalogue.FindCorps(FCatalogue.CorpsData[static_cast<std::size_t>(FHiddenShown)].Name);
}
