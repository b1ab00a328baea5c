/*
 * Turns the filter bar's events into changes of the crop list's contents, focus and place. A
 * change of text sets a filter on the view, which refills the list before its rows are counted.
 * Opening and closing share one placement step, which asks the bar for its state.
 */
#include "ui/crop_finder.h"

#include "model/catalogue.h"
#include "model/name_filter.h"
#include "ui/application.h"

TCropFinder::TCropFinder(TFilterBar &bar, TListBox &list, TCropListView &view, const TCatalogue &catalogue,
                         QWidget &next, TLayout layout, QObject *parent)
    : QObject(parent), FBar(bar), FList(list), FView(view), FCatalogue(catalogue), FNext(next), FLayout(layout)
{
    setObjectName(QStringLiteral("CropFinder"));
    BindHandler(&FBar, &TFilterBar::Change, this, &TCropFinder::FilterBarChange);
    BindHandler(&FBar, &TFilterBar::Down, this, &TCropFinder::FilterBarDown);
    BindHandler(&FBar, &TFilterBar::Choose, this, &TCropFinder::FilterBarChoose);
    BindHandler(&FBar, &TFilterBar::Opened, this, &TCropFinder::FilterBarOpen);
    BindHandler(&FBar, &TFilterBar::Closed, this, &TCropFinder::FilterBarClose);
}

void TCropFinder::ShowCount()
{
    FBar.ShowCount(FList.count(), static_cast<int>(FCatalogue.CorpsData.size()));
}

// The crops whose names hold the bar's text; none when it holds a character that no name can.
void TCropFinder::FilterBarChange(QObject *)
{
    // An empty key removes the filter instead of setting one that accepts everything, so relisting
    // skips the test of each crop.
    const std::optional<std::string> key = FBar.Key();
    if (!key)
        FView.SetFilter([](const TCorps &) { return false; });
    else if (key->empty())
        FView.SetFilter({});
    else
        FView.SetFilter([filter = TNameFilter(*key)](const TCorps &crop) { return filter.Matches(crop.Name); });
    ShowCount();
}

void TCropFinder::FilterBarDown(QObject *)
{
    FList.setFocus(Qt::OtherFocusReason);
    if (FList.SelectedRow() < 0)
        FList.ChooseRow(0);
}

void TCropFinder::FilterBarChoose(QObject *)
{
    // On an empty list both the row and the count are 0, so nothing is chosen and the focus stays.
    const int row = FList.SelectedRow() >= 0 ? FList.SelectedRow() : 0;
    if (row >= FList.count())
        return;
    FList.ChooseRow(row);
    FNext.setFocus(Qt::OtherFocusReason);
}

void TCropFinder::FilterBarOpen(QObject *)
{
    PlaceBar();
}

void TCropFinder::FilterBarClose(QObject *)
{
    PlaceBar();
    FList.setFocus(Qt::OtherFocusReason);
}

void TCropFinder::PlaceBar()
{
    // The design rectangle changes first, because Apply computes the list's geometry from it.
    FLayout.Anchors.Redesign(&FList, FBar.IsOpen() ? FLayout.ListAboveBar : FLayout.ListDesign);
    FLayout.Anchors.Apply(FLayout.Area.size());
    // A list made shorter for the bar could otherwise leave its selected row out of sight.
    if (FList.SelectedRow() >= 0)
        FList.scrollToItem(FList.item(FList.SelectedRow()));
}
