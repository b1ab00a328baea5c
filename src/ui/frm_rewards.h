#pragma once
// The reward list editor: adds and deletes rewards of the catalogue and changes a reward's
// icon and price. Every change reaches the catalogue in memory at once; the main window's
// Save writes it. Deleting a reward leaves the crops that name it as they are. The list shows
// RewardData row for row, so a row number is also the record's position. Created hidden with
// the main window as parent, shown modally by it, and hidden again (not destroyed) when
// closed with the caption bar's close button.

#include "ui/editor_dialog.h"

class QLineEdit;
class QPushButton;
class TImage;

class TfrmRewards : public TEditorDialog {
    Q_OBJECT
public:
    // `parent` is the main window: the dialog is centred over it whenever it is shown.
    TfrmRewards(const TProgramContext &context, QWidget *parent);

    TListBox *RewardList;
    TBevel *rewardbewel;
    TImage *RewardIcon;
    TLabel *Label1;
    TComboBox *RewardIconList;
    TLabel *Label2;
    QLineEdit *RewardCost;
    QPushButton *OK;
    QPushButton *ADD;
    QPushButton *DEL;

    // Row drawing of the lists (one delegate may serve several controls).
    TRowDelegate *RewardListDrawItem;
    TRowDelegate *RewardIconListDrawItem;

    void FormShow(QObject *sender) override;
    void FormClose(QObject *sender) override;
    void RewardListClick(QObject *sender);
    void RewardIconListChange(QObject *sender);
    void OKClick(QObject *sender);
    void ADDClick(QObject *sender);
    void DELClick(QObject *sender);

private:
    // Accessible names and descriptions (ui/accessibility.h), once the controls are made.
    void NameControls();
};
