/*
 * Edits the catalogue's rewards in place: picking one fills the icon, the icon list and the cost,
 * and the set, add and del buttons write it back, append one or remove one. Each handler finds the
 * record anew from the selected row, so no index is kept between clicks that could go stale after
 * a deletion. The lists are filled when the dialog is shown, and the steps that are not specific
 * to rewards are left to TEditorDialog.
 */
#include "ui/frm_rewards.h"

#include "model/catalogue.h"
#include "model/cp1251.h"
#include "model/integer_text.h"
#include "render/fonts.h"
#include "render/row_delegate.h"
#include "storage/icon_folder.h"
#include "ui/accessibility.h"
#include "ui/application.h"
#include "ui/image_box.h"

#include <QLineEdit>
#include <QPushButton>

TfrmRewards::TfrmRewards(const TProgramContext &context, QWidget *parent)
    : TEditorDialog(context, parent, "frmRewards", QStringLiteral(" Список вознаграждений"), QSize(369, 240))
{
    // The text is black whatever the system's theme. The palette is set on the dialog before the
    // controls are made, and they inherit it.
    QPalette black = palette();
    black.setColor(QPalette::WindowText, Qt::black);
    black.setColor(QPalette::Text, Qt::black);
    black.setColor(QPalette::ButtonText, Qt::black);
    setPalette(black);

    RewardList = Named(new TListBox(this), "RewardList");
    RewardList->setFont(TerminalFont());
    UseFaceColour(*RewardList);
    rewardbewel = Named(new TBevel(this), "rewardbewel");
    RewardIcon = Named(new TImage(this), "RewardIcon");
    Label1 = Named(new TLabel(QStringLiteral("Изображение"), this), "Label1");
    RewardIconList = Named(new TComboBox(this), "RewardIconList");
    UseFaceColour(*RewardIconList);
    Label2 = Named(new TLabel(QStringLiteral("Базовая стоимость"), this), "Label2");
    RewardCost = Edit("RewardCost", "RewardCost");
    OK = Button("OK", "set");
    ADD = Button("ADD", "add");
    DEL = Button("DEL", "del");

    RewardListDrawItem = RowDrawer(TRowKind::EditorReward, "RewardListDrawItem");
    RewardListDrawItem->Attach(*RewardList);
    RewardIconListDrawItem = RowDrawer(TRowKind::RewardIconDropDown, "RewardIconListDrawItem");
    RewardIconListDrawItem->Attach(*RewardIconList);

    // Positions are for the 369 by 240 size passed to the base class. The list ends at 185 and the
    // editing column runs from 192 to 362, 7 pixels short of the right edge. The 32-pixel icon at
    // (193, 8) sits one pixel inside its 34-pixel frame at (192, 7).
    FAnchors.Place(RewardList, QRect(8, 8, 177, 225), kAll);
    FAnchors.Place(rewardbewel, QRect(192, 7, 34, 34), kTop | kRight);
    FAnchors.Place(RewardIcon, QRect(193, 8, 32, 32), kTop | kRight);
    FAnchors.Place(Label1, QRect(233, 24, 70, 14), kTop | kRight);
    FAnchors.Place(RewardIconList, QRect(192, 48, 170, 20), kTop | kRight);
    FAnchors.Place(Label2, QRect(193, 80, 102, 14), kTop | kRight);
    FAnchors.Place(RewardCost, QRect(192, 96, 170, 22), kTop | kRight);
    FAnchors.Place(OK, QRect(193, 128, 33, 25), kTop | kRight);
    FAnchors.Place(ADD, QRect(233, 128, 33, 25), kTop | kRight);
    FAnchors.Place(DEL, QRect(273, 128, 33, 25), kTop | kRight);
    rewardbewel->lower(); // the frame stays behind the image it surrounds

    // Each call puts its second control right after its first, so the pairs must be chained in
    // this order.
    setTabOrder(RewardList, RewardIconList);
    setTabOrder(RewardIconList, RewardCost);
    setTabOrder(RewardCost, OK);
    setTabOrder(OK, ADD);
    setTabOrder(ADD, DEL);

    BindHandler(RewardList, &TListBox::Click, this, &TfrmRewards::RewardListClick, &TListBox::ClickInterrupted);
    BindHandler(RewardIconList, &TComboBox::Change, this, &TfrmRewards::RewardIconListChange);
    BindHandler(OK, &QPushButton::clicked, this, &TfrmRewards::OKClick);
    BindHandler(ADD, &QPushButton::clicked, this, &TfrmRewards::ADDClick);
    BindHandler(DEL, &QPushButton::clicked, this, &TfrmRewards::DELClick);
    // Comes last because it describes controls that must all exist by then.
    NameControls();
}

// Both lists are refilled at each showing, so an icon file added to the folder meanwhile can be
// chosen without restarting the program.
void TfrmRewards::FormShow(QObject *)
{
    RewardList->SetItems(ItemsFromRecords(FContext.Catalogue.RewardData));
    RewardIconList->SetItems(
        ItemsFromNames(ListIconFolder(FContext.Folder + QStringLiteral("/icons/rewards"))));
}

void TfrmRewards::FormClose(QObject *)
{
    RewardIconList->SetItems({});
}

void TfrmRewards::RewardListClick(QObject *)
{
    const int index = FindSelected(*RewardList, &TCatalogue::FindReward);
    // With no record for the selection, the icon and cost stay as they were.
    if (index < 0)
        return;
    const TReward &r = FContext.Catalogue.RewardData[static_cast<size_t>(index)];
    ShowIcon(*RewardIcon, r.Icon);
    RewardCost->setText(QString::number(r.Cost));
    SelectEntryByText(*RewardIconList, r.Icon);
}

// Only a preview: the record keeps its old icon until OKClick.
void TfrmRewards::RewardIconListChange(QObject *)
{
    ShowIcon(*RewardIcon, SelectedEntryName(*RewardIconList));
}

// Writes the icon and the cost but not the name, which this dialog cannot change for an existing
// reward.
void TfrmRewards::OKClick(QObject *)
{
    const int index = FindSelected(*RewardList, &TCatalogue::FindReward);
    if (index < 0)
        return;
    TReward &r = FContext.Catalogue.RewardData[static_cast<size_t>(index)];
    r.Icon = SelectedEntryName(*RewardIconList);
    // Text that is not an integer, such as "abc", is stored as a cost of -1.
    r.Cost = IntegerFromText(ToCp1251(RewardCost->text()), -1);
    // The names are unchanged, so the list needs no new items; its rows are drawn from the
    // catalogue, and a repaint shows the new values.
    RewardList->viewport()->update();
    RewardList->setFocus();
    // Called after both fields are written, since with autosave on each change is saved at once.
    CatalogueChanged();
}

void TfrmRewards::ADDClick(QObject *)
{
    // The base class does the adding; the pointer to AppendReward directs it to the rewards.
    AddRecord(*RewardList, QStringLiteral("Вознаграждения"), "new reward", &TCatalogue::AppendReward);
}

void TfrmRewards::DELClick(QObject *)
{
    DeleteSelected(*RewardList, &TCatalogue::DeleteRewardAt);
}

void TfrmRewards::NameControls()
{
    Describe(RewardList, QStringLiteral("Вознаграждения"));
    DescribeImage(RewardIcon, QStringLiteral("Изображение вознаграждения"));
    Describe(rewardbewel, QStringLiteral("Рамка изображения вознаграждения"));
    Label(Label1, RewardIconList);
    Label(Label2, RewardCost);
    // The captions are just set, add and del, so each button gets a full sentence for assistive
    // technology.
    DescribeEditorButtons(OK, ADD, DEL,
                          QStringLiteral("Записать изображение и стоимость выбранного вознаграждения"),
                          QStringLiteral("Добавить вознаграждение с новым названием"),
                          QStringLiteral("Удалить выбранное вознаграждение"));
}
