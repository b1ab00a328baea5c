#include "ui/frm_corps.h"

#include "model/byte_text.h"
#include "model/catalogue.h"
#include "model/cp1251.h"
#include "model/integer_text.h"
#include "render/fonts.h"
#include "render/icon_store.h"
#include "render/row_delegate.h"
#include "storage/icon_folder.h"
#include "ui/application.h"
#include "ui/image_box.h"
#include "ui/input_box.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

constexpr int kTop = TAnchors::Top;
constexpr int kRight = TAnchors::Right;
constexpr int kAll = TAnchors::Left | TAnchors::Top | TAnchors::Right | TAnchors::Bottom;

const char *const kNewCorps = "new corps";

} // namespace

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
    RewardListDrawItem->Attach(*Reward2List);

    FAnchors.Place(CorpsList, QRect(8, 8, 169, 225), kAll);
    FAnchors.Place(corpsimgbevel, QRect(183, 7, 34, 34), kTop | kRight);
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
    FAnchors.Place(OK, QRect(184, 208, 33, 25), kTop | kRight);
    FAnchors.Place(ADD, QRect(224, 208, 33, 25), kTop | kRight);
    FAnchors.Place(DEL, QRect(264, 208, 33, 25), kTop | kRight);
    corpsimgbevel->lower(); // the frame stays behind the image it surrounds

    setTabOrder(CorpsList, CorpsIconList);
    setTabOrder(CorpsIconList, CorpsCost);
    setTabOrder(CorpsCost, CorpsLevel);
    setTabOrder(CorpsLevel, Reward1List);
    setTabOrder(Reward1List, Reward2List);
    setTabOrder(Reward2List, OK);
    setTabOrder(OK, DEL);
    setTabOrder(DEL, ADD);

    BindHandler(CorpsList, &TListBox::Click, this, &TfrmCorps::CorpsListClick, &TListBox::ClickInterrupted);
    BindHandler(CorpsIconList, &TComboBox::Change, this, &TfrmCorps::CorpsIconListChange);
    BindHandler(OK, &QPushButton::clicked, this, &TfrmCorps::OKClick);
    BindHandler(ADD, &QPushButton::clicked, this, &TfrmCorps::ADDClick);
    BindHandler(DEL, &QPushButton::clicked, this, &TfrmCorps::DELClick);
}

void TfrmCorps::FormShow(QObject *)
{
    const TCatalogue &cat = FContext.Catalogue;
    std::vector<std::string> names;
    for (const TCorps &c : cat.CorpsData)
        names.push_back(c.Name);
    CorpsList->SetItems(ItemsFromNames(names));

    names.clear();
    for (const TReward &r : cat.RewardData)
        names.push_back(r.Name);
    const QStringList rewards = ItemsFromNames(names);
    Reward1List->SetItems(rewards);
    Reward2List->SetItems(rewards);

    CorpsIconList->SetItems(ItemsFromNames(ListIconFolder(FContext.Folder + QStringLiteral("/icons/corps"))));
}

void TfrmCorps::FormClose(QObject *)
{
    CorpsIconList->SetItems({});
}

void TfrmCorps::CorpsListClick(QObject *)
{
    if (CorpsList->SelectedRow() < 0)
        return;
    const TCatalogue &cat = FContext.Catalogue;
    const int index = cat.FindCorps(ToCp1251(CorpsList->SelectedText()));
    if (index < 0)
        return;
    const TCorps &c = cat.CorpsData[static_cast<size_t>(index)];

    const QImage *icon = FContext.Icons.GetIcon(c.Icon);
    CorpsIcon->SetPicture(icon ? *icon : QImage());
    CorpsCost->setText(QString::number(c.Cost));
    SelectEntryByText(*CorpsIconList, c.Icon);
    CorpsLevel->setText(QString::number(c.Level));
    SelectEntryByText(*Reward1List, c.Reward1);
    SelectEntryByText(*Reward2List, c.Reward2);
}

void TfrmCorps::CorpsIconListChange(QObject *)
{
    const QImage *icon = FContext.Icons.GetIcon(SelectedEntryName(*CorpsIconList));
    CorpsIcon->SetPicture(icon ? *icon : QImage());
}

void TfrmCorps::OKClick(QObject *)
{
    if (CorpsList->SelectedRow() < 0)
        return;
    TCatalogue &cat = FContext.Catalogue;
    const int index = cat.FindCorps(ToCp1251(CorpsList->SelectedText()));
    if (index < 0)
        return;
    TCorps &c = cat.CorpsData[static_cast<size_t>(index)];
    c.Icon = SelectedEntryName(*CorpsIconList);
    c.Level = IntegerFromText(ToCp1251(CorpsLevel->text()), -1);
    c.Cost = IntegerFromText(ToCp1251(CorpsCost->text()), -1);
    c.Reward1 = SelectedEntryName(*Reward1List);
    c.Reward2 = SelectedEntryName(*Reward2List);
    CorpsList->viewport()->update();
    CorpsList->setFocus();
}

void TfrmCorps::ADDClick(QObject *)
{
    const std::string name = TrimBlanks(InputBox(this, QStringLiteral("Семена"),
                                                 QStringLiteral("Введите название"), kNewCorps));
    if (name.empty() || SameName(name, kNewCorps))
        return;
    FContext.Catalogue.AppendCorps(name);
    CorpsList->AddRow(FromCp1251(name));
    CorpsList->SelectRow(CorpsList->count() - 1);
    CorpsList->setFocus();
}

void TfrmCorps::DELClick(QObject *)
{
    const int row = CorpsList->SelectedRow();
    if (row < 0)
        return;
    FContext.Catalogue.DeleteCorpsAt(row);
    CorpsList->DeleteRow(row);
    // The row that followed the deleted one, or the new last row (none when the list is empty).
    CorpsList->SelectRow(row < CorpsList->count() ? row : CorpsList->count() - 1);
    CorpsList->setFocus();
}
