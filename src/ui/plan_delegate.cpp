/*
 * Splits the work on a cell by its column and then by the kind of editor. The crop column is
 * painted by the borrowed row drawing and the others by Qt's styled delegate. An edit passes
 * through createEditor, setEditorData and, on commit, setModelData; the last two recognise a
 * reward cell by its combo box. The reward's slot number, not its name, travels between the model
 * and that box.
 */
#include "ui/plan_delegate.h"

#include "model/plan.h"
#include "render/row_delegate.h"
#include "ui/plan_table_model.h"

#include <QComboBox>
#include <QLineEdit>

TPlanDelegate::TPlanDelegate(const TPlanTableModel &model, const TRowDelegate &rows, QObject *parent)
    : QStyledItemDelegate(parent), FModel(model), FRows(rows)
{
}

void TPlanDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (index.column() == TPlanTableModel::ColCrop)
        FRows.paint(painter, option, index);
    else
        QStyledItemDelegate::paint(painter, option, index);
}

QSize TPlanDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The width stays the styled delegate's, but every column reports the row drawing's height, so
    // the crop cell fits whichever column is measured.
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setHeight(FRows.RowHeight());
    return size;
}

QWidget *TPlanDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                     const QModelIndex &index) const
{
    if (index.column() == TPlanTableModel::ColReward) {
        auto *combo = new QComboBox(parent);
        combo->setAccessibleName(QStringLiteral("Награда"));
        for (const auto &[name, slot] : FModel.RewardChoices(index.row()))
            combo->addItem(name, static_cast<int>(slot));
        // A pick, by a click or by Up and Down, is the choice.
        connect(combo, &QComboBox::activated, this, [this, combo] {
            // createEditor is const while the signals are not, hence the cast. The commit comes
            // before the close, because the view lets go of the editor once it closes.
            auto *self = const_cast<TPlanDelegate *>(this);
            emit self->commitData(combo);
            emit self->closeEditor(combo);
        });
        return combo;
    }
    QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (auto *line = qobject_cast<QLineEdit *>(editor)) {
        line->setMaxLength(static_cast<int>(MaxPlanText));
        line->setAccessibleName(FModel.headerData(index.column(), Qt::Horizontal).toString());
    }
    return editor;
}

void TPlanDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        // findData gives -1 for a slot that is not listed, which leaves the box without a choice;
        // setModelData then writes nothing.
        combo->setCurrentIndex(combo->findData(index.data(Qt::EditRole)));
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void TPlanDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        if (combo->currentIndex() >= 0)
            model->setData(index, combo->currentData(), Qt::EditRole);
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}
