#pragma once
// The plan window's table: the plan's rows against the catalogue, one column per figure. It
// owns the plan and keeps each row's figures and the totals, so that an edit evaluates one row
// again and sums the cached figures. Changes the player makes raise PlanChanged (the window then
// writes the plan file); changes of the catalogue only re-evaluate (Reevaluate).

#include "model/plan.h"

#include <QAbstractTableModel>
#include <QString>

#include <functional>
#include <vector>

class TPlanTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum TColumn {
        ColCrop,        // "Всходы": the crop, drawn as the crop lists draw it
        ColCount,       // "Количество", editable
        ColReward,      // "Награда": the reward's name; EditRole is the slot, 1 or 2
        ColRewardCount, // "Материал"
        ColOptimal,     // "Сдать"
        ColLeftover,    // "Остаток"
        ColTarget,      // "Цель", editable
        ColMissing,     // "Не хватает"
        ColumnCount
    };

    explicit TPlanTableModel(const TCatalogue &catalogue, QObject *parent = nullptr);

    // What a screen reader hears for the crop cell, given its text (the row drawing's reading).
    void SetCropReading(std::function<QString(const QString &)> reading) { FCropReading = std::move(reading); }

    const TPlan &Plan() const { return FPlan; }
    const std::vector<TRowFigures> &Figures() const { return FFigures; }
    const std::vector<TPlanTotal> &Totals() const { return FTotals; }

    // Replaces the plan as read from its file: no PlanChanged.
    void SetPlan(TPlan plan);
    // Evaluates every row again, after the catalogue changed.
    void Reevaluate();

    // The player's changes; each that changes the plan raises PlanChanged.
    TPlanAdd Add(std::string_view crop, std::int32_t count, TRewardSlot reward, int *row);
    int AddCrop(std::string_view crop, TRewardSlot reward);
    void RemovePlanRow(int row);
    void ClearPlan();

    // The two names the row's crop offers, preferred first, with their slots; empty when the
    // crop is not in the catalogue.
    std::vector<std::pair<QString, TRewardSlot>> RewardChoices(int row) const;

    // The line of the totals list for one total: "Tin Ore: 7 (сдать 48)".
    QString TotalLine(const TPlanTotal &total) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

signals:
    void PlanChanged();
    void TotalsChanged();

private:
    QString CellText(int row, int column) const;
    void RowEdited(int row);

    const TCatalogue &FCatalogue;
    TPlan FPlan;
    std::vector<TRowFigures> FFigures;
    std::vector<TPlanTotal> FTotals;
    std::function<QString(const QString &)> FCropReading;
};
