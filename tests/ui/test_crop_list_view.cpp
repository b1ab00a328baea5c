/*
 * Checks the view that ties the rows of a list box to the records of a catalogue while the order,
 * filter and selection change. The fixture fills the catalogue first and then calls Fill(); the
 * tests act through the view and read the list box back. Two records share the name Rose, which
 * keeps the selected record and the shown crop apart.
 */
#include "ui/crop_list_view.h"

#include <gtest/gtest.h>

namespace {

QStringList Rows(const TListBox &list)
{
    QStringList rows;
    for (int row = 0; row < list.count(); ++row)
        rows << list.item(row)->text();
    return rows;
}

class CropListView : public testing::Test {
protected:
    void SetUp() override
    {
        // File order: Zeta (5), Rose (12), apple (5), Wheat (not set), then a twin of Rose.
        for (const auto &[name, level] : {std::pair{"Zeta", 5}, {"Rose", 12}, {"apple", 5}, {"Wheat", 0}, {"Rose", 1}}) {
            Catalogue.AppendCorps(name);
            Catalogue.CorpsData.back().Level = level;
        }
        View.Fill();
    }

    // View takes the other two in its initialiser and members are built in declaration order, so
    // it must stay last.
    TCatalogue Catalogue;
    TListBox List;
    TCropListView View{List, Catalogue};
};

} // namespace

TEST_F(CropListView, ListsInTheOrderAndKeepsTheSelectedCrop)
{
    EXPECT_EQ(Rows(List), (QStringList{"Zeta", "Rose", "apple", "Wheat", "Rose"}));
    View.SelectRecord(2); // apple
    List.SelectionShown();
    View.SetSortOrder(TSortOrder::Level);
    // Levels run 1, 5, 5, 12, with the unset 0 last; Zeta and apple tie at 5 and keep their file
    // order.
    EXPECT_EQ(Rows(List), (QStringList{"Rose", "Zeta", "apple", "Rose", "Wheat"}));
    EXPECT_EQ(View.RecordOfRow(0), 4);
    EXPECT_EQ(View.RowOfRecord(4), 0);
    EXPECT_EQ(View.SelectedRecord(), 2);
    EXPECT_EQ(List.SelectedRow(), 2);
    EXPECT_TRUE(List.SelectionIsShown()) << "the window still shows the crop";
    EXPECT_EQ(View.RecordOfRow(5), -1);
    EXPECT_EQ(View.RowOfRecord(-1), -1);
}

TEST_F(CropListView, FilterListsOnlyAcceptedCropsAndKeepsTheSelectionWhereItCan)
{
    View.SetSortOrder(TSortOrder::Name);
    View.SelectRecord(1); // the first Rose
    View.SetFilter([](const TCorps &c) { return c.Level >= 5; });
    EXPECT_EQ(Rows(List), (QStringList{"apple", "Rose", "Zeta"}));
    EXPECT_EQ(View.SelectedRecord(), 1);

    View.SetFilter([](const TCorps &c) { return c.Level == 0; });
    EXPECT_EQ(Rows(List), (QStringList{"Wheat"}));
    EXPECT_EQ(List.SelectedRow(), -1) << "the selected crop has no row";
    EXPECT_EQ(View.ShownCrop(), -1);

    View.SetFilter({});
    EXPECT_EQ(List.count(), 5);
}

TEST_F(CropListView, TheShownCropIsTheFirstRecordTheSelectedNameFinds)
{
    EXPECT_EQ(View.ShownCrop(), -1) << "nothing selected";
    View.SelectRecord(4); // the second Rose: its fields are those of the first
    EXPECT_EQ(View.SelectedRecord(), 4);
    EXPECT_EQ(View.ShownCrop(), 1);
    // The row still reads Rose, but after both renames no record has that name.
    Catalogue.CorpsData[1].Name = "Renamed";
    Catalogue.CorpsData[4].Name = "Gone";
    EXPECT_EQ(View.ShownCrop(), -1) << "a row whose name finds no crop shows none";
}
