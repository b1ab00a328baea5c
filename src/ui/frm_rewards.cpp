#include "ui/frm_rewards.h"

#include "model/byte_text.h"
#include "model/catalogue.h"
#include "model/cp1251.h"
#include "model/integer_text.h"
#include "render/fonts.h"
#include "render/icon_store.h"
#include "render/image_box.h"
#include "render/row_delegate.h"
#include "storage/icon_folder.h"
#include "ui/application.h"
#include "ui/editor_support.h"
#include "ui/input_box.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

namespace {

constexpr int kTop = TAnchors::Top;
constexpr int kRight = TAnchors::Right;
constexpr int kAll = TAnchors::Left | TAnchors::Top | TAnchors::Right | TAnchors::Bottom;

const char *const kNewReward = "new reward";

} // namespace

TfrmRewards::TfrmRewards(const TProgramContext &context, QWidget *parent)
    : QDialog(parent), FContext(context), FAnchors(QSize(369, 240))
{
    setObjectName(QStringLiteral("frmRewards"));
    SetUpEditorWindow(*this, QStringLiteral(" Список вознаграждений"), QSize(369, 240));
    QPalette black = palette();
    black.setColor(QPalette::WindowText, Qt::black);
    black.setColor(QPalette::Text, Qt::black);
    black.setColor(QPalette::ButtonText, Qt::black);
    setPalette(black);

    auto named = [](auto *control, const char *name) {
        control->setObjectName(QLatin1String(name));
        return control;
    };
    auto button = [&](const char *name, const char *text) {
        auto *b = named(new QPushButton(QLatin1String(text), this), name);
        b->setAutoDefault(false);
        b->setDefault(false);
        return b;
    };

    RewardList = named(new TListBox(this), "RewardList");
    RewardList->setFont(TerminalFont());
    UseFaceColour(*RewardList);
    rewardbewel = named(new TBevel(this), "rewardbewel");
    RewardIcon = named(new TImage(this), "RewardIcon");
    Label1 = named(new TLabel(QStringLiteral("Изображение"), this), "Label1");
    RewardIconList = named(new TComboBox(this), "RewardIconList");
    UseFaceColour(*RewardIconList);
    Label2 = named(new TLabel(QStringLiteral("Базовая стоимость"), this), "Label2");
    RewardCost = named(new QLineEdit(QStringLiteral("RewardCost"), this), "RewardCost");
    UseFaceColour(*RewardCost);
    OK = button("OK", "set");
    ADD = button("ADD", "add");
    DEL = button("DEL", "del");

    auto rows = [this](TRowKind kind, const char *name) {
        auto *d = new TRowDelegate(kind, FContext.Catalogue, FContext.Icons, FContext.View,
                                   ItemHeight(kind), this);
        d->setObjectName(QLatin1String(name));
        return d;
    };
    RewardListDrawItem = rows(TRowKind::EditorReward, "RewardListDrawItem");
    RewardListDrawItem->Attach(*RewardList);
    RewardIconListDrawItem = rows(TRowKind::RewardIconDropDown, "RewardIconListDrawItem");
    RewardIconListDrawItem->Attach(*RewardIconList);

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

    setTabOrder(RewardList, RewardIconList);
    setTabOrder(RewardIconList, RewardCost);
    setTabOrder(RewardCost, OK);
    setTabOrder(OK, ADD);
    setTabOrder(ADD, DEL);

    connect(RewardList, &TListBox::Click, this, [this] { RunHandler([this] { RewardListClick(RewardList); }); });
    connect(RewardIconList, &TComboBox::Change, this, [this] { RunHandler([this] { RewardIconListChange(RewardIconList); }); });
    connect(OK, &QPushButton::clicked, this, [this] { RunHandler([this] { OKClick(OK); }); });
    connect(ADD, &QPushButton::clicked, this, [this] { RunHandler([this] { ADDClick(ADD); }); });
    connect(DEL, &QPushButton::clicked, this, [this] { RunHandler([this] { DELClick(DEL); }); });
}

void TfrmRewards::FormShow(QObject *)
{
    std::vector<std::string> names;
    for (const TReward &r : FContext.Catalogue.RewardData)
        names.push_back(r.Name);
    RewardList->SetItems(ItemsFromNames(names));
    RewardIconList->SetItems(
        ItemsFromNames(ListIconFolder(FContext.Folder + QStringLiteral("/icons/rewards"))));
}

void TfrmRewards::FormClose(QObject *)
{
    RewardIconList->SetItems({});
}

void TfrmRewards::RewardListClick(QObject *)
{
    if (RewardList->SelectedRow() < 0)
        return;
    const TCatalogue &cat = FContext.Catalogue;
    const int index = cat.FindReward(ToCp1251(RewardList->SelectedText()));
    if (index < 0)
        return;
    const TReward &r = cat.RewardData[static_cast<size_t>(index)];

    const QImage *icon = FContext.Icons.GetIcon(r.Icon);
    RewardIcon->SetPicture(icon ? *icon : QImage());
    RewardCost->setText(QString::number(r.Cost));
    SelectEntryByText(*RewardIconList, r.Icon);
}

void TfrmRewards::RewardIconListChange(QObject *)
{
    const QImage *icon = FContext.Icons.GetIcon(SelectedEntryName(*RewardIconList));
    RewardIcon->SetPicture(icon ? *icon : QImage());
}

void TfrmRewards::OKClick(QObject *)
{
    if (RewardList->SelectedRow() < 0)
        return;
    TCatalogue &cat = FContext.Catalogue;
    const int index = cat.FindReward(ToCp1251(RewardList->SelectedText()));
    if (index < 0)
        return;
    TReward &r = cat.RewardData[static_cast<size_t>(index)];
    r.Icon = SelectedEntryName(*RewardIconList);
    r.Cost = IntegerFromText(ToCp1251(RewardCost->text()), -1);
    RewardList->viewport()->update();
    RewardList->setFocus();
}

void TfrmRewards::ADDClick(QObject *)
{
    const std::string name = TrimBlanks(InputBox(this, QStringLiteral("Вознаграждения"),
                                                 QStringLiteral("Введите название"), kNewReward));
    if (name.empty() || SameName(name, kNewReward))
        return;
    FContext.Catalogue.AppendReward(name);
    RewardList->AddRow(FromCp1251(name));
    RewardList->SelectRow(RewardList->count() - 1);
    RewardList->setFocus();
}

void TfrmRewards::DELClick(QObject *)
{
    const int row = RewardList->SelectedRow();
    if (row < 0)
        return;
    FContext.Catalogue.DeleteRewardAt(row);
    RewardList->DeleteRow(row);
    // The row that followed the deleted one, or the new last row (none when the list is empty).
    RewardList->SelectRow(row < RewardList->count() ? row : RewardList->count() - 1);
    RewardList->setFocus();
}

void TfrmRewards::done(int result)
{
    FormClose(this);
    QDialog::done(result);
}

void TfrmRewards::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (e->spontaneous())
        return;
    CentreOver(*this, parentWidget());
    FormShow(this);
}

void TfrmRewards::resizeEvent(QResizeEvent *e)
{
    QDialog::resizeEvent(e);
    FAnchors.Apply(size());
}

void TfrmRewards::keyPressEvent(QKeyEvent *e)
{
    // No cancel button: Escape leaves the dialog open.
    if (e->matches(QKeySequence::Cancel)) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}
