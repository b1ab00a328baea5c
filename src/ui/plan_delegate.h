#pragma once
// Draws and edits the plan table's cells. The crop cell is drawn by the crop lists' row
// drawing; the reward cell is chosen in a drop-down list of the crop's two rewards (preferred
// first), opened by a double-click, F2 or a key, where Up and Down or a click pick; the count
// and target cells are edited as plain text, as the main window's count is.

#include <QStyledItemDelegate>

class TRowDelegate;
class TPlanTableModel;

class TPlanDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    // `rows` draws the crop cells; it is borrowed.
    TPlanDelegate(const TPlanTableModel &model, const TRowDelegate &rows, QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

private:
    const TPlanTableModel &FModel;
    const TRowDelegate &FRows;
};
