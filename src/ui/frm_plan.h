#pragma once
// The hand-in plan window: crops the player means to hand in, each row with its figures as the
// main window would show them, the totals per reward, and one chat text for all of it. A
// non-modal window owned by the main window; it keeps its rows in the plan file beside the
// program and writes the file after every change the player makes, and only then.

#include "model/plan.h"

#include <QDialog>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <string>

class QLabel;
class QListWidget;
class QPushButton;
class QTableView;
class TPlanDelegate;
class TPlanTableModel;
class TRowDelegate;
struct TProgramContext;

class TfrmPlan : public QDialog {
    Q_OBJECT
public:
    // Reads the plan file; a file that is not a plan of ours leaves the plan empty and says so
    // once in the error box.
    TfrmPlan(TProgramContext &context, QWidget *parent);
    ~TfrmPlan() override;

    QTableView *PlanGrid;
    QLabel *TotalsLabel;
    QListWidget *TotalsList;
    QPushButton *AddRow;
    QPushButton *DeleteRow;
    QPushButton *ClearPlan;
    QPushButton *CopyPlan;
    QPushButton *CloseButton;

    // Shows the window, or brings it to the front, with the keyboard focus in the table.
    void OpenPlan();
    // Adds a row from the main window: counts of a crop already there add up. Shows the window
    // when hidden, without taking the keyboard focus. A sum beyond the largest count, or a full
    // plan, changes nothing and is said in the error box.
    void AddFromMain(const std::string &crop, std::int32_t count, TRewardSlot reward);
    // Evaluates every row again against the catalogue (after Load, after an editor closed).
    void CatalogueChanged();

    const TPlanTableModel &Model() const { return *FModel; }
    QString FilePath() const { return FPath; }

    void AddRowClick(QObject *Sender);
    void DeleteRowClick(QObject *Sender);
    void ClearPlanClick(QObject *Sender);
    void CopyPlanClick(QObject *Sender);
    void CloseButtonClick(QObject *Sender);

protected:
    void changeEvent(QEvent *event) override;

private:
    void CreateControls();
    void ReadPlanFile();
    void WritePlan();
    void ShowTotals();
    void ShowButtons();
    void ShowWithoutFocus();

    TProgramContext &FContext;
    QString FPath;
    TPlanTableModel *FModel;
    TRowDelegate *FRows;
    TPlanDelegate *FDelegate;
    QPointer<QWidget> FGiveBackTo;     // the window an add was made in, while the show is fresh
    QPointer<QWidget> FGiveBackFocus;
};
