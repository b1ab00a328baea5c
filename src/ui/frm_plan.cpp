/*
 * Runs the plan window around one table model: the buttons, the cell edits and the adds from the
 * main window change the model, and its signals then refresh the totals and buttons and write the
 * plan file. The window keeps no second copy of the rows, so the table, the totals, the chat text
 * and the file all come from FModel. Controls and connections are made before the plan file is
 * read, because reading hands its rows to the model. An add from the main window shows this one
 * without keeping the keyboard, which takes ShowWithoutFocus and changeEvent together.
 */
#include "ui/frm_plan.h"

#include "model/catalogue.h"
#include "model/cp1251.h"
#include "model/plan_text.h"
#include "render/row_delegate.h"
#include "storage/plan_file.h"
#include "ui/application.h"
#include "ui/link_service.h"
#include "ui/plan_delegate.h"
#include "ui/plan_table_model.h"
#include "ui/program_context.h"

#include <QAction>
#include <QEvent>
#include <QCoreApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QTableView>
#include <QVBoxLayout>

#include <utility>

namespace {

constexpr QSize DesignSize(780, 360);
// How long after an add shows the window an activation of it is taken as the platform's.
constexpr int GiveBackWithinMs = 250;

// Returns an empty string for Read and Missing, so a first run with no plan file opens without a
// message. The other results name the file and end with the same note about what happens to it.
QString ReadProblem(TPlanFileRead result, const QString &path)
{
    const QString kept = QStringLiteral(" План пуст; файл останется как есть, пока вы не измените план.");
    const QString file = QDir::toNativeSeparators(path);
    // There is no default branch, so a compiler can warn when a new result is added without a
    // message.
    switch (result) {
    case TPlanFileRead::Damaged:
        return QStringLiteral("Файл плана %1 повреждён: это не план сдачи.").arg(file) + kept;
    case TPlanFileRead::TooLarge:
        return QStringLiteral("Файл плана %1 больше %2 байт.").arg(file).arg(MaxPlanFileSize) + kept;
    case TPlanFileRead::NotRegular:
        return QStringLiteral("%1 — не обычный файл, план из него не прочитан.").arg(file) + kept;
    case TPlanFileRead::Unreadable:
        return QStringLiteral("Файл плана %1 не удалось прочитать.").arg(file) + kept;
    case TPlanFileRead::Read:
    case TPlanFileRead::Missing:
        break;
    }
    return QString();
}

// The caption serves as the accessible name too. QDialog makes its push buttons auto-default
// unless told otherwise, which is why every button of the window goes through here.
QPushButton *Button(const QString &caption, const char *name, QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setAccessibleName(caption);
    // Enter in the table must not press a button.
    button->setAutoDefault(false);
    return button;
}

} // namespace

// The file's name comes from the program's own path and its place from the context's folder, so
// FPath is fixed before anything can read or write it.
TfrmPlan::TfrmPlan(TProgramContext &context, QWidget *parent)
    : QDialog(parent),
      FContext(context),
      FPath(QDir(context.Folder).filePath(PlanFileName(QCoreApplication::applicationFilePath())))
{
    setObjectName(QStringLiteral("frmPlan"));
    setWindowTitle(QStringLiteral("План сдачи"));
    setModal(false);
    setSizeGripEnabled(true);
    CreateControls();
    resize(DesignSize);
    // Has to follow CreateControls: it needs FModel, and the totals and buttons are refreshed
    // through the connections made there.
    ReadPlanFile();
}

// Nothing is deleted by hand: the model, the drawers and the controls have this window as their
// parent, and Qt deletes them with it.
TfrmPlan::~TfrmPlan() = default;

void TfrmPlan::CreateControls()
{
    FModel = new TPlanTableModel(FContext.Catalogue, this);
    FRows = new TRowDelegate(TRowKind::MainCorps, FContext.Catalogue, FContext.Icons, FContext.View,
                             ItemHeight(TRowKind::MainCorps), this);
    // The model is made before FRows, so it gets its way of reading a crop cell aloud afterwards,
    // as a callback that looks FRows up when called.
    FModel->SetCropReading([this](const QString &text) { return FRows->AccessibleText(text); });
    FDelegate = new TPlanDelegate(*FModel, *FRows, this);

    PlanGrid = new QTableView(this);
    PlanGrid->setObjectName(QStringLiteral("PlanGrid"));
    PlanGrid->setAccessibleName(QStringLiteral("План"));
    PlanGrid->setModel(FModel);
    PlanGrid->setItemDelegate(FDelegate);
    PlanGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    PlanGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    PlanGrid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                              QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    // Tab goes on to the buttons; the arrows move between cells.
    PlanGrid->setTabKeyNavigation(false);
    // Rows are two pixels higher than the item height given to FRows above. Both use the same
    // ItemHeight call, so they change together.
    PlanGrid->verticalHeader()->setDefaultSectionSize(ItemHeight(TRowKind::MainCorps) + 2);
    PlanGrid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    PlanGrid->horizontalHeader()->setStretchLastSection(true);
    // One width per column, in the model's column order. A column added to the model without a
    // width here would get 0. The first seven take 675 of the 780 pixels the window opens with;
    // the last stretches over what is left, whatever its 70 says.
    const int widths[TPlanTableModel::ColumnCount] = {150, 75, 100, 65, 50, 190, 45, 70};
    for (int c = 0; c < TPlanTableModel::ColumnCount; ++c)
        PlanGrid->setColumnWidth(c, widths[c]);

    auto *remove = new QAction(PlanGrid);
    remove->setShortcut(QKeySequence::Delete);
    // Limits the key to the table itself. While a cell editor is open the focus is in the editor,
    // so Delete there removes text and not the row.
    remove->setShortcutContext(Qt::WidgetShortcut);
    PlanGrid->addAction(remove);
    connect(remove, &QAction::triggered, this, [this] { RunHandler([this] { DeleteRowClick(PlanGrid); }); });

    TotalsLabel = new QLabel(QStringLiteral("Итого:"), this);
    TotalsLabel->setObjectName(QStringLiteral("TotalsLabel"));
    TotalsList = new QListWidget(this);
    TotalsList->setObjectName(QStringLiteral("TotalsList"));
    TotalsList->setAccessibleName(QStringLiteral("Итого"));
    TotalsList->setMaximumHeight(90);
    TotalsLabel->setBuddy(TotalsList);

    // No tab order is set, so Tab follows the order in which the controls are made: table, totals,
    // then the buttons from AddRow to CloseButton. Moving these lines changes it.
    AddRow = Button(QStringLiteral("Добавить"), "AddRow", this);
    AddRow->setAccessibleDescription(QStringLiteral("Добавить в план всходы из каталога"));
    DeleteRow = Button(QStringLiteral("Удалить"), "DeleteRow", this);
    ClearPlan = Button(QStringLiteral("Очистить"), "ClearPlan", this);
    CopyPlan = Button(QStringLiteral("Копировать план"), "CopyPlan", this);
    CopyPlan->setAccessibleDescription(QStringLiteral("Копирует план в буфер обмена одним текстом"));
    CloseButton = Button(QStringLiteral("Закрыть"), "CloseButton", this);

    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {AddRow, DeleteRow, ClearPlan, CopyPlan})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(CloseButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PlanGrid, 1);
    layout->addWidget(TotalsLabel);
    layout->addWidget(TotalsList);
    layout->addLayout(buttons);

    BindHandler(AddRow, &QPushButton::clicked, this, &TfrmPlan::AddRowClick);
    BindHandler(DeleteRow, &QPushButton::clicked, this, &TfrmPlan::DeleteRowClick);
    BindHandler(ClearPlan, &QPushButton::clicked, this, &TfrmPlan::ClearPlanClick);
    BindHandler(CopyPlan, &QPushButton::clicked, this, &TfrmPlan::CopyPlanClick);
    BindHandler(CloseButton, &QPushButton::clicked, this, &TfrmPlan::CloseButtonClick);

    connect(FModel, &TPlanTableModel::TotalsChanged, this, [this] {
        ShowTotals();
        ShowButtons();
    });
    // The only call of WritePlan. A change of the model that must reach the file has to raise
    // PlanChanged, and one that merely recalculates figures must not.
    connect(FModel, &TPlanTableModel::PlanChanged, this, [this] { RunHandler([this] { WritePlan(); }); });
    // The selection model exists only after setModel above, and giving the table another model
    // would replace it and lose this connection.
    connect(PlanGrid->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { ShowButtons(); });
}

void TfrmPlan::ReadPlanFile()
{
    TPlan plan;
    // The leading :: picks the free function; without it the name would find this method, which
    // takes no arguments.
    const TPlanFileRead result = ::ReadPlanFile(FPath, plan);
    // Set whatever the result was, and before the error box opens, so the window already shows its
    // final rows behind the message.
    FModel->SetPlan(std::move(plan));
    const QString problem = ReadProblem(result, FPath);
    if (!problem.isEmpty())
        TApplication::ShowError(problem);
}

void TfrmPlan::WritePlan()
{
    WritePlanFile(FPath, FModel->Plan());
}

void TfrmPlan::ShowTotals()
{
    const std::vector<TPlanTotal> &totals = FModel->Totals();
    const int current = TotalsList->currentRow();
    TotalsList->clear();
    for (const TPlanTotal &total : totals)
        TotalsList->addItem(FModel->TotalLine(total));
    if (current >= 0 && current < TotalsList->count())
        TotalsList->setCurrentRow(current);
}

void TfrmPlan::ShowButtons()
{
    const bool any = FModel->rowCount() > 0;
    // Rows alone are not enough: DeleteRowClick works on the current cell, and a filled table may
    // have none.
    DeleteRow->setEnabled(any && PlanGrid->currentIndex().isValid());
    ClearPlan->setEnabled(any);
}

void TfrmPlan::OpenPlan()
{
    show();
    raise();
    activateWindow();
    PlanGrid->setFocus(Qt::ShortcutFocusReason);
    // A current cell from an earlier visit is kept; only a table without one starts at the count
    // of its first row.
    if (!PlanGrid->currentIndex().isValid() && FModel->rowCount() > 0)
        PlanGrid->setCurrentIndex(FModel->index(0, TPlanTableModel::ColCount));
}

// Does nothing for a window already visible, which is neither raised nor activated. Otherwise it
// remembers who has the focus, shows the window and leaves changeEvent to undo an activation that
// comes anyway.
void TfrmPlan::ShowWithoutFocus()
{
    if (isVisible())
        return;
    // Both must be read before show(), which may change them. They are QPointers, so a window or
    // control destroyed meanwhile reads as null.
    FGiveBackTo = QApplication::activeWindow();
    FGiveBackFocus = QApplication::focusWidget();
    setAttribute(Qt::WA_ShowWithoutActivating, true);
    show();
    // Cleared at once, so that the attribute affects this show only and a later OpenPlan can
    // activate the window.
    setAttribute(Qt::WA_ShowWithoutActivating, false);
    // Some platforms (Qt's offscreen one) activate a window as it shows whatever it asks; that
    // activation arrives from the event loop soon after, and is given back (changeEvent).
    QTimer::singleShot(GiveBackWithinMs, this, [this] { FGiveBackTo = nullptr; });
}

void TfrmPlan::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // The event comes for losing activation as well as for gaining it; only a gain while
    // FGiveBackTo is still set is handed back.
    if (event->type() != QEvent::ActivationChange || !isActiveWindow() || !FGiveBackTo)
        return;
    // Emptied before activateWindow, which causes more activation changes; this way one show gives
    // the focus back at most once.
    QWidget *window = std::exchange(FGiveBackTo, nullptr);
    window->activateWindow();
    if (FGiveBackFocus)
        FGiveBackFocus->setFocus(Qt::OtherFocusReason);
}

// Adds first and reports last, so the window is shown and the row concerned is current when an
// error box opens. With 2147483000 in the plan, adding 1000 would make 2147484000, above the limit
// of 2147483647, so the row keeps its count.
void TfrmPlan::AddFromMain(const std::string &crop, std::int32_t count, TRewardSlot reward)
{
    int row = -1;
    const TPlanAdd result = FModel->Add(crop, count, reward, &row);
    ShowWithoutFocus();
    if (row >= 0)
        PlanGrid->setCurrentIndex(FModel->index(row, TPlanTableModel::ColCount));
    // The message reads the old count from the plan by `row`, so Add must set the row for TooLarge
    // as well as for a successful add.
    if (result == TPlanAdd::TooLarge)
        TApplication::ShowError(
            QStringLiteral("%1: в плане уже %2, вместе с %3 будет больше 2147483647 — самого большого количества, "
                           "которое читает программа. Строка плана не изменена.")
                .arg(FromCp1251(crop), FromCp1251(FModel->Plan().Rows()[static_cast<std::size_t>(row)].Count))
                .arg(count));
    else if (result == TPlanAdd::Full)
        TApplication::ShowError(
            QStringLiteral("В плане уже %1 строк — больше не помещается. %2 не добавлено.").arg(MaxPlanRows).arg(FromCp1251(crop)));
}

void TfrmPlan::CatalogueChanged()
{
    FModel->Reevaluate();
    // The crop cells are drawn by FRows straight from the catalogue, icons and View marks, so they
    // are repainted even where no figure of the model has changed.
    PlanGrid->viewport()->update();
}

void TfrmPlan::AddRowClick(QObject *)
{
    QStringList names;
    for (const TCorps &crop : FContext.Catalogue.CorpsData)
        names << FromCp1251(crop.Name);
    if (names.isEmpty())
        return;
    QInputDialog choice(this);
    choice.setObjectName(QStringLiteral("PlanCropChoice"));
    choice.setWindowTitle(QStringLiteral("Добавить в план"));
    choice.setLabelText(QStringLiteral("Всходы:"));
    choice.setComboBoxItems(names);
    choice.setComboBoxEditable(false);
    if (choice.exec() != QDialog::Accepted)
        return;
    const QString name = choice.textValue();
    const std::string crop = ToCp1251(name);
    // The crop is looked up by name once the dialog has closed, not by its place in the combo box;
    // a name no longer found adds nothing.
    const int index = FContext.Catalogue.FindCorps(crop);
    if (index < 0)
        return;
    const int row = FModel->AddCrop(crop, PreferredReward(FContext.Catalogue.CorpsData[static_cast<std::size_t>(index)]));
    if (row < 0) {
        TApplication::ShowError(
            QStringLiteral("В плане уже %1 строк — больше не помещается. %2 не добавлено.").arg(MaxPlanRows).arg(name));
        return;
    }
    const QModelIndex count = FModel->index(row, TPlanTableModel::ColCount);
    activateWindow();
    PlanGrid->setFocus();
    PlanGrid->setCurrentIndex(count);
    // Opens the new row's count for typing at once. The dialog had the focus, so the window and
    // the table take it back first, and the cell is made current before it is edited.
    PlanGrid->edit(count);
}

void TfrmPlan::DeleteRowClick(QObject *)
{
    const QModelIndex current = PlanGrid->currentIndex();
    if (!current.isValid())
        return;
    // Kept as a number because the index is stale once the row is gone. Of five rows, deleting row
    // 1 leaves row 1 current, now the next crop; deleting row 4 gives min(4, 3) = 3, the new last
    // row. Delete can thus be pressed repeatedly.
    const int row = current.row();
    FModel->RemovePlanRow(row);
    if (FModel->rowCount() > 0)
        PlanGrid->setCurrentIndex(FModel->index(std::min(row, FModel->rowCount() - 1), current.column()));
    ShowButtons();
}

void TfrmPlan::ClearPlanClick(QObject *)
{
    if (FModel->rowCount() == 0)
        return;
    const auto answer = QMessageBox::question(this, QStringLiteral("План сдачи"),
                                              QStringLiteral("Удалить из плана все строки (%1)?").arg(FModel->rowCount()),
                                              QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    // No is the default button, so Enter keeps the plan, as does every answer but Yes.
    if (answer != QMessageBox::Yes)
        return;
    FModel->ClearPlan();
    // An empty plan disables the ClearPlan button that was just pressed, so the focus is moved to
    // the table explicitly.
    PlanGrid->setFocus();
}

void TfrmPlan::CopyPlanClick(QObject *)
{
    if (!FContext.Links)
        return;
    // Uses the figures and totals the model already holds, so the text agrees with what the table
    // shows.
    const std::string text =
        PlanChatText(FContext.Links->Lines(), FContext.Catalogue, FModel->Figures(), FModel->Totals());
    FContext.Links->PutText(text, "the plan");
}

void TfrmPlan::CloseButtonClick(QObject *)
{
    // Only hides the window, which is not set to be deleted on closing: the rows and the current
    // cell are there at the next OpenPlan.
    close();
}
