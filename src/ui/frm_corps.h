#pragma once
// The crop list editor: adds and deletes crops of the catalogue and changes a crop's icon,
// price, level, two rewards and which of them it prefers. Every change reaches the catalogue in memory at once; the
// main window's Save writes it. The list shows CorpsData row for row, so a row number is also
// the record's position. Created hidden with the main window as parent, shown modally by it,
// and hidden again (not destroyed) when closed with the caption bar's close button.

#include "ui/editor_dialog.h"

class QLineEdit;
class QPushButton;
class QRadioButton;
class TImage;

class TfrmCorps : public TEditorDialog {
    Q_OBJECT
public:
    // `parent` is the main window: the dialog is centred over it whenever it is shown.
    TfrmCorps(const TProgramContext &context, QWidget *parent);

    TListBox *CorpsList;
    TBevel *corpsimgbevel;
    TImage *CorpsIcon;
    TLabel *Label1;
    TComboBox *CorpsIconList;
    TLabel *Label4;
    TLabel *Label5;
    QLineEdit *CorpsCost;
    QLineEdit *CorpsLevel;
    TLabel *Label2;
    TComboBox *Reward1List;
    TLabel *Label3;
    TComboBox *Reward2List;
    // Which reward the crop prefers (RewardType false or true). Neither is checked until a
    // crop is shown; "set" then leaves RewardType as it is.
    QRadioButton *RewardType1;
    QRadioButton *RewardType2;
    QPushButton *OK;
    QPushButton *ADD;
    QPushButton *DEL;

    // Row drawing of the lists (one delegate may serve several controls).
    TRowDelegate *CorpsListDrawItem;
    TRowDelegate *CorpsIconListDrawItem;
    TRowDelegate *RewardListDrawItem;

    void FormShow(QObject *sender) override;
    void FormClose(QObject *sender) override;
    void CorpsListClick(QObject *sender);
    void CorpsIconListChange(QObject *sender);
    void OKClick(QObject *sender);
    void ADDClick(QObject *sender);
    void DELClick(QObject *sender);

private:
    // Accessible names and descriptions (ui/accessibility.h), once the controls are made.
    void NameControls();
};
