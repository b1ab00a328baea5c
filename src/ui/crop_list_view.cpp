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
    const int record = SelectedRecord();
    const bool shown = FList.SelectionIsShown();
    std::vector<int> records = ListedRecords();
    if (static_cast<std::size_t>(FList.count()) == records.size()) {
        // As many rows as before: the rows are renamed where they stand, which costs half of
        // making them anew.
        FRowRecords = std::move(records);
        for (int row = 0; row < FList.count(); ++row)
            FList.item(row)->setText(RowText(row));
    } else {
        Fill();
    }
    SelectRecord(record);
    // The window's fields still show that crop, with what the user typed and chose.
    if (shown)
        FList.SelectionShown();
}

void TCropListView::Fill()
{
    FRowRecords = ListedRecords();
    QStringList rows;
    rows.reserve(static_cast<qsizetype>(FRowRecords.size()));
    for (int row = 0; row < static_cast<int>(FRowRecords.size()); ++row)
        rows << RowText(row);
    FList.SetItems(rows);
}

void TCropListView::Clear()
{
    FList.SetItems({});
    FRowRecords.clear();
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
    if (FList.SelectedRow() < 0)
        return -1;
    return FCatalogue.FindCorps(ToCp1251(FList.SelectedText()));
}
