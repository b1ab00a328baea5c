/*
 * Presents the plan as a table built on two parallel lists: the plan's rows, which hold what was
 * entered, and the figures evaluated for each row under the same index. An edit enters through
 * setData, changes the plan, and then has its row evaluated, the totals summed and the signals
 * emitted. Adding and removing rows must change both lists alike, or cells would show another
 * row's figures. Loading a plan or re-evaluating it emits TotalsChanged but not PlanChanged, so
 * neither counts as a change by the player.
 */
#include "ui/plan_table_model.h"

#include "model/cp1251.h"
#include "ui/leftover_text.h"

#include <utility>

namespace {

const QString NotInCatalogue = QStringLiteral("нет в каталоге");
const QString Unreachable = QStringLiteral("недостижимо");

const QString Headers[TPlanTableModel::ColumnCount] = {
    QStringLiteral("Всходы"), QStringLiteral("Количество"), QStringLiteral("Награда"),
    QStringLiteral("Материал"), QStringLiteral("Сдать"), QStringLiteral("Остаток"),
    QStringLiteral("Цель"), QStringLiteral("Не хватает"),
};

QString Number(std::uint64_t value)
{
    return QString::number(value);
}

} // namespace

TPlanTableModel::TPlanTableModel(const TCatalogue &catalogue, QObject *parent)
    : QAbstractTableModel(parent), FCatalogue(catalogue)
{
}

// The figures are rebuilt inside the reset, so views that read the model again when it ends find
// one entry for each new row.
void TPlanTableModel::SetPlan(TPlan plan)
{
    beginResetModel();
    FPlan = std::move(plan);
    FFigures.clear();
    for (const TPlanRow &row : FPlan.Rows())
        FFigures.push_back(EvaluatePlanRow(FCatalogue, row));
    FTotals = PlanTotals(FFigures);
    endResetModel();
    emit TotalsChanged();
}

// The number of rows does not change here, so the figures are overwritten in place and views keep
// their selection, which a reset would lose.
void TPlanTableModel::Reevaluate()
{
    for (std::size_t i = 0; i < FPlan.Size(); ++i)
        FFigures[i] = EvaluatePlanRow(FCatalogue, FPlan.Rows()[i]);
    FTotals = PlanTotals(FFigures);
    // With no rows, the last row would be -1 and the range would have invalid indexes.
    if (!FFigures.empty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1));
    emit TotalsChanged();
}

// Reports the whole row, since one edited cell can change several computed ones. The signals come
// last, so that their handlers read the new figures and totals. `row` must exist; it is not
// checked here.
void TPlanTableModel::RowEdited(int row)
{
    FFigures[static_cast<std::size_t>(row)] = EvaluatePlanRow(FCatalogue, FPlan.Rows()[static_cast<std::size_t>(row)]);
    FTotals = PlanTotals(FFigures);
    emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
    emit TotalsChanged();
    emit PlanChanged();
}

TPlanAdd TPlanTableModel::Add(std::string_view crop, std::int32_t count, TRewardSlot reward, int *row)
{
    const std::size_t before = FPlan.Size();
    int at = -1;
    const TPlanAdd result = FPlan.Add(crop, count, reward, &at);
    if (row)
        *row = at;
    if (result == TPlanAdd::Added) {
        beginInsertRows({}, static_cast<int>(before), static_cast<int>(before));
        FFigures.push_back({});
        endInsertRows();
    }
    // For an added row this replaces the empty figures pushed above. A merge changed a row that
    // already has figures, so evaluating it again is enough.
    if (result == TPlanAdd::Added || result == TPlanAdd::Merged)
        RowEdited(at);
    return result;
}

int TPlanTableModel::AddCrop(std::string_view crop, TRewardSlot reward)
{
    const std::size_t before = FPlan.Size();
    const int row = FPlan.AddCrop(crop, reward);
    // A valid row with an unchanged size means that no row was added: its index is still returned,
    // but no signal is emitted.
    if (row >= 0 && FPlan.Size() > before) {
        beginInsertRows({}, row, row);
        FFigures.push_back({});
        endInsertRows();
        RowEdited(row);
    }
    return row;
}

void TPlanTableModel::RemovePlanRow(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    beginRemoveRows({}, row, row);
    FPlan.RemoveAt(row);
    // Erased together with the plan's row, so the rows below keep their own figures as they move
    // up; only the totals need summing again.
    FFigures.erase(FFigures.begin() + row);
    endRemoveRows();
    FTotals = PlanTotals(FFigures);
    emit TotalsChanged();
    emit PlanChanged();
}

void TPlanTableModel::ClearPlan()
{
    // Clearing an empty plan emits nothing, so PlanChanged is raised only when rows were really
    // dropped.
    if (FPlan.Empty())
        return;
    beginResetModel();
    FPlan.Clear();
    FFigures.clear();
    FTotals.clear();
    endResetModel();
    emit TotalsChanged();
    emit PlanChanged();
}

std::vector<std::pair<QString, TRewardSlot>> TPlanTableModel::RewardChoices(int row) const
{
    const TRowFigures &figures = FFigures[static_cast<std::size_t>(row)];
    if (figures.CropIndex < 0)
        return {};
    const TCorps &crop = FCatalogue.CorpsData[static_cast<std::size_t>(figures.CropIndex)];
    const TRewardSlot first = PreferredReward(crop);
    // The slot that is not preferred: if the preferred one is Second, the list runs Second, First.
    const TRewardSlot second = first == TRewardSlot::First ? TRewardSlot::Second : TRewardSlot::First;
    return {{FromCp1251(RewardName(crop, first)), first}, {FromCp1251(RewardName(crop, second)), second}};
}

QString TPlanTableModel::TotalLine(const TPlanTotal &total) const
{
    // A saturated sum is shown as a lower bound, with ">" before the number.
    const QString count = (total.Saturated ? QStringLiteral(">") : QString()) + Number(total.RewardCount);
    // The three texts go into one arg call, which fills the places in a single pass; with chained
    // calls, a "%2" inside a reward's name would be taken for a place.
    return QStringLiteral("%1: %2 (сдать %3)")
        .arg(FromCp1251(FCatalogue.RewardData[static_cast<std::size_t>(total.RewardIndex)].Name), count,
             Number(total.CorpsToHandIn));
}

int TPlanTableModel::rowCount(const QModelIndex &parent) const
{
    // The table is flat: a valid parent is a cell, and cells have no children.
    return parent.isValid() ? 0 : static_cast<int>(FPlan.Size());
}

int TPlanTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QString TPlanTableModel::CellText(int row, int column) const
{
    const TPlanRow &plan = FPlan.Rows()[static_cast<std::size_t>(row)];
    const TRowFigures &figures = FFigures[static_cast<std::size_t>(row)];
    const bool valid = figures.Status == TRowStatus::Valid;
    switch (column) {
    case ColCrop:
        return FromCp1251(plan.Crop);
    case ColCount:
        return FromCp1251(plan.Count);
    case ColReward: {
        if (figures.CropIndex < 0)
            return QString();
        const QString name = FromCp1251(
            RewardName(FCatalogue.CorpsData[static_cast<std::size_t>(figures.CropIndex)], plan.Reward));
        return figures.Status == TRowStatus::RewardMissing ? name + QStringLiteral(" — ") + NotInCatalogue : name;
    }
    case ColRewardCount:
    case ColOptimal:
        // Without the crop or the reward nothing can be computed. The notice appears once, under
        // ColRewardCount, and ColOptimal stays blank, whereas a data error is shown in both
        // columns.
        if (figures.Status == TRowStatus::CropMissing || figures.Status == TRowStatus::RewardMissing)
            return column == ColRewardCount ? NotInCatalogue : QString();
        if (figures.Status == TRowStatus::DataError)
            return FromCp1251(kDataError);
        return Number(column == ColRewardCount ? figures.Counts.RewardCount : figures.Counts.CorpsOptimal);
    case ColLeftover:
        return valid ? LeftoverLine(figures.Leftover) : QString();
    case ColTarget:
        return FromCp1251(plan.Target);
    case ColMissing:
        if (figures.Target == TTargetState::Missing)
            return Number(figures.Missing);
        return figures.Target == TTargetState::Unreachable ? Unreachable : QString();
    default:
        return QString();
    }
}

QVariant TPlanTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= ColumnCount)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return CellText(index.row(), index.column());
    case Qt::EditRole:
        // The slot goes out as an int, the same type the delegate stores with each combo box item,
        // so its lookup finds the current reward.
        if (index.column() == ColReward)
            return static_cast<int>(FPlan.Rows()[static_cast<std::size_t>(index.row())].Reward);
        return CellText(index.row(), index.column());
    case Qt::AccessibleTextRole:
        // Calling an empty std::function throws, so until a reading is set the crop cell falls
        // back to its plain text.
        if (index.column() == ColCrop && FCropReading)
            return FCropReading(CellText(index.row(), ColCrop));
        return CellText(index.row(), index.column());
    case Qt::TextAlignmentRole:
        switch (index.column()) {
        case ColCount:
        case ColRewardCount:
        case ColOptimal:
        case ColTarget:
        case ColMissing:
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        default:
            return QVariant(Qt::AlignLeft | Qt::AlignVCenter);
        }
    default:
        return {};
    }
}

QVariant TPlanTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && section >= 0 && section < ColumnCount &&
        (role == Qt::DisplayRole || role == Qt::AccessibleTextRole))
        return Headers[section];
    // Rows are numbered from 1: section 0 shows 1.
    if (orientation == Qt::Vertical && role == Qt::DisplayRole)
        return section + 1;
    return {};
}

Qt::ItemFlags TPlanTableModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags result = QAbstractTableModel::flags(index);
    if (!index.isValid())
        return result;
    // A crop outside the catalogue has no reward choices, so its reward cell stays read-only
    // instead of opening an empty list.
    const bool rewardChoice =
        index.column() == ColReward && FFigures[static_cast<std::size_t>(index.row())].CropIndex >= 0;
    if (index.column() == ColCount || index.column() == ColTarget || rewardChoice)
        result |= Qt::ItemIsEditable;
    return result;
}

bool TPlanTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || index.row() >= rowCount())
        return false;
    bool changed = false;
    switch (index.column()) {
    case ColCount:
        changed = FPlan.SetCount(index.row(), ToCp1251(value.toString()));
        break;
    case ColTarget:
        changed = FPlan.SetTarget(index.row(), ToCp1251(value.toString()));
        break;
    case ColReward: {
        const int slot = value.toInt();
        // Checked before the cast to the enum. toInt gives 0 for a value that is not a number, so
        // that is refused here too.
        if (slot != 1 && slot != 2)
            return false;
        changed = FPlan.SetReward(index.row(), static_cast<TRewardSlot>(slot));
        break;
    }
    default:
        return false;
    }
    // An accepted value that leaves the plan as it was still returns true, but it evaluates
    // nothing and does not raise PlanChanged.
    if (changed)
        RowEdited(index.row());
    return true;
}
