/*
 * Edits the catalogue's crops: a list of names on the left, the selected crop's icon, cost, level
 * and two rewards on the right. FormShow fills the lists, a click in the crop list copies the
 * record into the fields, and the fields reach the catalogue when OKClick writes them all back at
 * once. Adding and deleting go through the base class. Rows follow the order of CorpsData, which
 * deletion by row number relies on, while reading and writing find the record by its name.
 */
#include "ui/frm_corps.h"

#include "model/catalogue.h"
#include "model/cp1251.h"
#include "model/integer_text.h"
#include "render/fonts.h"
#include "render/row_delegate.h"
#include "storage/icon_folder.h"
#include "ui/accessibility.h"
#include "ui/application.h"
#include "ui/image_box.h"

#include <QButtonGroup>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

TfrmCorps::TfrmCorps(const TProgramContext &context, QWidget *parent)
    : TEditorDialog(context, parent, "frmCorps", QStringLiteral(" Список всходов"), QSize(352, 239))
{
    CorpsList = Named(new TListBox(this), "CorpsList");
    CorpsList->setFont(TerminalFont());
    UseFaceColour(*CorpsList);
    corpsimgbevel = Named(new TBevel(this), "corpsimgbevel");
    CorpsIcon = Named(new TImage(this), "CorpsIcon");
    Label1 = Named(new TLabel(QStringLiteral("Изображение"), this), "Label1");
    CorpsIconList = Named(new TComboBox(this), "CorpsIconList");
    Label4 = Named(new TLabel(QStringLiteral("Стоимость"), this), "Label4");
    Label5 = Named(new TLabel(QStringLiteral("Level"), this), "Label5");
    CorpsCost = Edit("CorpsCost", "CorpsCost");
    CorpsLevel = Edit("CorpsLevel", "CorpsLevel");
    Label2 = Named(new TLabel(QStringLiteral("Награда 1"), this), "Label2");
    Reward1List = Named(new TComboBox(this), "Reward1List");
    Label3 = Named(new TLabel(QStringLiteral("Награда 2"), this), "Label3");
    Reward2List = Named(new TComboBox(this), "Reward2List");
    RewardType1 = Named(new QRadioButton(QStringLiteral("основная"), this), "RewardType1");
    RewardType2 = Named(new QRadioButton(QStringLiteral("основная"), this), "RewardType2");
    auto *rewardType = new QButtonGroup(this); // one choice of the two
    rewardType->addButton(RewardType1);
    rewardType->addButton(RewardType2);
    // As with the main window's rewards: only the checked choice is a tab stop, and the arrow
    // keys move the choice between the two.
    new TRadioTabStops({RewardType1, RewardType2}, this);
    OK = Button("OK", "set");
    ADD = Button("ADD", "add");
    DEL = Button("DEL", "del");
    for (TComboBox *c : {CorpsIconList, Reward1List, Reward2List})
        UseFaceColour(*c);

    CorpsListDrawItem = RowDrawer(TRowKind::EditorCorps, "CorpsListDrawItem");
    CorpsListDrawItem->Attach(*CorpsList);
    CorpsIconListDrawItem = RowDrawer(TRowKind::CorpsIconDropDown, "CorpsIconListDrawItem");
    CorpsIconListDrawItem->Attach(*CorpsIconList);
    RewardListDrawItem = RowDrawer(TRowKind::RewardDropDown, "RewardListDrawItem");
    RewardListDrawItem->Attach(*Reward1List);
    // The two reward lists share one delegate, since they show the same records in the same way.
    RewardListDrawItem->Attach(*Reward2List);

    // The rectangles are laid out for the 352 by 239 client area given to the base class. The list
    // is anchored to all edges and takes up a change in size; the other controls keep their
    // distance from the right edge, 7 pixels for CorpsIconList (352 - 184 - 161).
    FAnchors.Place(CorpsList, QRect(8, 8, 169, 225), kAll);
    FAnchors.Place(corpsimgbevel, QRect(183, 7, 34, 34), kTop | kRight);
    // One pixel inside the bevel on each side: 183 + 1 = 184 and 34 - 2 = 32.
    FAnchors.Place(CorpsIcon, QRect(184, 8, 32, 32), kTop | kRight);
    FAnchors.Place(Label1, QRect(224, 24, 70, 14), kTop | kRight);
    FAnchors.Place(CorpsIconList, QRect(184, 48, 161, 20), kTop | kRight);
    FAnchors.Place(Label4, QRect(184, 72, 57, 14), kTop | kRight);
    FAnchors.Place(Label5, QRect(296, 72, 26, 14), kTop | kRight);
    FAnchors.Place(CorpsCost, QRect(184, 88, 105, 22), kTop | kRight);
    FAnchors.Place(CorpsLevel, QRect(296, 88, 49, 22), kTop | kRight);
    FAnchors.Place(Label2, QRect(184, 112, 50, 14), kTop | kRight);
    FAnchors.Place(Reward1List, QRect(184, 128, 161, 20), kTop | kRight);
    FAnchors.Place(Label3, QRect(184, 152, 50, 14), kTop | kRight);
    FAnchors.Place(Reward2List, QRect(184, 168, 161, 20), kTop | kRight);
    // On the label rows, right of "Награда 1" and "Награда 2".
    FAnchors.Place(RewardType1, QRect(250, 110, 95, 17), kTop | kRight);
    FAnchors.Place(RewardType2, QRect(250, 150, 95, 17), kTop | kRight);
    FAnchors.Place(OK, QRect(184, 208, 33, 25), kTop | kRight);
    FAnchors.Place(ADD, QRect(224, 208, 33, 25), kTop | kRight);
    FAnchors.Place(DEL, QRect(264, 208, 33, 25), kTop | kRight);
    corpsimgbevel->lower(); // the frame stays behind the image it surrounds

    // Each call puts its second control right after its first, so the calls must run in the order
    // of the chain. DEL comes before ADD, although it stands to the right of it.
    setTabOrder(CorpsList, CorpsIconList);
    setTabOrder(CorpsIconList, CorpsCost);
    setTabOrder(CorpsCost, CorpsLevel);
    setTabOrder(CorpsLevel, Reward1List);
    setTabOrder(Reward1List, Reward2List);
    setTabOrder(Reward2List, RewardType1);
    setTabOrder(RewardType1, RewardType2);
    setTabOrder(RewardType2, OK);
    setTabOrder(OK, DEL);
    setTabOrder(DEL, ADD);

    BindHandler(CorpsList, &TListBox::Click, this, &TfrmCorps::CorpsListClick, &TListBox::ClickInterrupted);
    BindHandler(CorpsIconList, &TComboBox::Change, this, &TfrmCorps::CorpsIconListChange);
    BindHandler(OK, &QPushButton::clicked, this, &TfrmCorps::OKClick);
    BindHandler(ADD, &QPushButton::clicked, this, &TfrmCorps::ADDClick);
    BindHandler(DEL, &QPushButton::clicked, this, &TfrmCorps::DELClick);
    NameControls();
}

void TfrmCorps::FormShow(QObject *)
{
    const TCatalogue &cat = FContext.Catalogue;
    // Filled anew at each showing, unfiltered and in array order, so that row n is CorpsData[n],
    // as DeleteSelected needs.
    CorpsList->SetItems(ItemsFromRecords(cat.CorpsData));
    const QStringList rewards = ItemsFromRecords(cat.RewardData);
    Reward1List->SetItems(rewards);
    Reward2List->SetItems(rewards);
    // OKClick writes the chosen entry to the crop's Icon as it stands, and ShowIcon looks it up in
    // the icon store by that same name.
    CorpsIconList->SetItems(ItemsFromNames(ListIconFolder(FContext.Folder + QStringLiteral("/icons/corps"))));
}

void TfrmCorps::FormClose(QObject *)
{
    // The icon names alone are dropped; the other lists stay until FormShow replaces them.
    CorpsIconList->SetItems({});
}

void TfrmCorps::CorpsListClick(QObject *)
{
    const int index = FindSelected(*CorpsList, &TCatalogue::FindCorps);
    if (index < 0)
        return;
    const TCorps &c = FContext.Catalogue.CorpsData[static_cast<size_t>(index)];
    ShowIcon(*CorpsIcon, c.Icon);
    CorpsCost->setText(QString::number(c.Cost));
    // An icon or reward name without an entry in its list leaves that combo box with no selection.
    SelectEntryByText(*CorpsIconList, c.Icon);
    CorpsLevel->setText(QString::number(c.Level));
    SelectEntryByText(*Reward1List, c.Reward1);
    SelectEntryByText(*Reward2List, c.Reward2);
    (c.RewardType ? RewardType2 : RewardType1)->setChecked(true);
}

void TfrmCorps::CorpsIconListChange(QObject *)
{
    // A preview only: the record keeps its icon until OKClick.
    ShowIcon(*CorpsIcon, SelectedEntryName(*CorpsIconList));
}

void TfrmCorps::OKClick(QObject *)
{
    const int index = FindSelected(*CorpsList, &TCatalogue::FindCorps);
    if (index < 0)
        return;
    TCorps &c = FContext.Catalogue.CorpsData[static_cast<size_t>(index)];
    // A combo box with no selection stores an empty name, here and for the rewards.
    c.Icon = SelectedEntryName(*CorpsIconList);
    // -1 is passed as the value to fall back on when the text gives no number, for the cost as
    // well.
    c.Level = IntegerFromText(ToCp1251(CorpsLevel->text()), -1);
    c.Cost = IntegerFromText(ToCp1251(CorpsCost->text()), -1);
    c.Reward1 = SelectedEntryName(*Reward1List);
    c.Reward2 = SelectedEntryName(*Reward2List);
    // false makes the first reward the main one, true the second, as CorpsListClick reads it; with
    // neither button checked the old value stays.
    if (RewardType1->isChecked())
        c.RewardType = false;
    else if (RewardType2->isChecked())
        c.RewardType = true;
    // The row texts have not changed, so the list has no cause to repaint by itself; its delegate,
    // which works from the catalogue, must draw the new values.
    CorpsList->viewport()->update();
    CorpsList->setFocus();
    CatalogueChanged();
}

void TfrmCorps::ADDClick(QObject *)
{
    // "new corps" is both the prompt's first text and an answer that adds nothing. The name is all
    // that is asked for here; OKClick writes the other fields.
    AddRecord(*CorpsList, QStringLiteral("Семена"), "new corps", &TCatalogue::AppendCorps);
}

void TfrmCorps::DELClick(QObject *)
{
    // Deletes by row number, so of two crops with one name the selected one goes, not the first.
    DeleteSelected(*CorpsList, &TCatalogue::DeleteCorpsAt);
}

void TfrmCorps::NameControls()
{
    Describe(CorpsList, QStringLiteral("Всходы"));
    DescribeImage(CorpsIcon, QStringLiteral("Изображение всходов"));
    Describe(corpsimgbevel, QStringLiteral("Рамка изображения всходов"));
    Label(Label1, CorpsIconList);
    Label(Label4, CorpsCost);
    // Its label reads "Level"; the name is in the language of the others.
    Label(Label5, CorpsLevel);
    Describe(CorpsLevel, QStringLiteral("Уровень"));
    Label(Label2, Reward1List);
    Label(Label3, Reward2List);
    // Both buttons read the same on screen; these names tell them apart for an assistive
    // technology.
    Describe(RewardType1, QStringLiteral("Награда 1 основная"));
    Describe(RewardType2, QStringLiteral("Награда 2 основная"));
    DescribeEditorButtons(OK, ADD, DEL,
                          QStringLiteral("Записать изображение, стоимость, уровень и награды выбранных всходов"),
                          QStringLiteral("Добавить всходы с новым названием"),
                          QStringLiteral("Удалить выбранные всходы"));
}
