#include "ui/controls.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QSignalBlocker>

TListBox::TListBox(QWidget *parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    // Rows are cut at the right edge, as owner-drawn rows are; no sideways scrolling.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

int TListBox::SelectedRow() const
{
    const auto rows = selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

QString TListBox::SelectedText() const
{
    const int row = SelectedRow();
    return row < 0 ? QString() : item(row)->text();
}

void TListBox::SelectRow(int row)
{
    const QSignalBlocker block(this);
    const QSignalBlocker blockModel(selectionModel());
    if (row < 0 || row >= count()) {
        clearSelection();
        setCurrentRow(-1, QItemSelectionModel::NoUpdate);
    } else {
        setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
    }
    viewport()->update();
}

void TListBox::SetItems(const QStringList &items)
{
    const QSignalBlocker block(this);
    const QSignalBlocker blockModel(selectionModel());
    clear();
    addItems(items);
    viewport()->update();
}

void TListBox::AddRow(const QString &text)
{
    const QSignalBlocker block(this);
    addItem(text);
}

void TListBox::DeleteRow(int row)
{
    if (row < 0 || row >= count())
        return;
    const QSignalBlocker block(this);
    const QSignalBlocker blockModel(selectionModel());
    delete takeItem(row);
    clearSelection();
    setCurrentRow(-1, QItemSelectionModel::NoUpdate);
    viewport()->update();
}

void TListBox::mousePressEvent(QMouseEvent *e)
{
    // A click below the last row keeps the selection, as a click on a row raises Click.
    const QModelIndex index = indexAt(e->position().toPoint());
    if (!index.isValid()) {
        e->accept();
        return;
    }
    QListWidget::mousePressEvent(e);
    if (e->button() == Qt::LeftButton)
        emit Click();
}

void TListBox::mouseDoubleClickEvent(QMouseEvent *e)
{
    QListWidget::mouseDoubleClickEvent(e);
    if (e->button() == Qt::LeftButton)
        emit DblClick();
}

void TListBox::keyPressEvent(QKeyEvent *e)
{
    const int before = SelectedRow();
    QListWidget::keyPressEvent(e);
    // Keyboard navigation may move the current row without selecting it; the row the
    // user moved to becomes the selection.
    if (currentRow() >= 0 && SelectedRow() != currentRow() && e->key() != Qt::Key_Space)
        setCurrentRow(currentRow(), QItemSelectionModel::ClearAndSelect);
    if (SelectedRow() != before && SelectedRow() >= 0)
        emit Click();
}

QItemSelectionModel::SelectionFlags TListBox::selectionCommand(const QModelIndex &index,
                                                              const QEvent *event) const
{
    // Ctrl+click never leaves the list without a selection.
    if (index.isValid())
        return QItemSelectionModel::ClearAndSelect;
    return QListWidget::selectionCommand(index, event);
}

TComboBox::TComboBox(QWidget *parent) : QComboBox(parent)
{
    setEditable(false);
    connect(this, &QComboBox::activated, this, [this](int) { emit Change(); });
}

void TComboBox::SetItems(const QStringList &items)
{
    const QSignalBlocker block(this);
    clear();
    addItems(items);
    setCurrentIndex(-1);
}

void TComboBox::SelectIndex(int index)
{
    const QSignalBlocker block(this);
    setCurrentIndex(index >= 0 && index < count() ? index : -1);
}

QString TComboBox::Text() const
{
    return currentIndex() < 0 ? QString() : itemText(currentIndex());
}

TRadioButton::TRadioButton(QWidget *parent) : QRadioButton(parent)
{
    setFocusPolicy(Qt::ClickFocus);
    connect(this, &QAbstractButton::toggled, this, [this](bool on) {
        setFocusPolicy(on ? Qt::StrongFocus : Qt::ClickFocus);
        if (on)
            emit Click();
    });
}

void TRadioButton::SetChecked(bool checked)
{
    if (isChecked() == checked)
        return;
    if (checked) {
        setChecked(true);
        return;
    }
    // Qt refuses to uncheck the checked button of an exclusive group; the toggled(false)
    // this emits is ignored above.
    setAutoExclusive(false);
    setChecked(false);
    setAutoExclusive(true);
}

void TRadioButton::mouseDoubleClickEvent(QMouseEvent *e)
{
    QRadioButton::mouseDoubleClickEvent(e);
    if (e->button() == Qt::LeftButton)
        emit DblClick();
}

TLabel::TLabel(const QString &text, QWidget *parent) : QLabel(text, parent) {}

void TLabel::mouseReleaseEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        emit Click();
    QLabel::mouseReleaseEvent(e);
}

void TLabel::mouseDoubleClickEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton)
        emit DblClick();
    QLabel::mouseDoubleClickEvent(e);
}

TBevel::TBevel(QWidget *parent) : QFrame(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(1);
}

void TAnchors::Place(QWidget *control, QRect designRect, int edges)
{
    FItems.push_back({control, designRect, edges});
    control->setGeometry(designRect);
}

void TAnchors::Apply(QSize clientSize) const
{
    const int dw = clientSize.width() - FDesign.width();
    const int dh = clientSize.height() - FDesign.height();
    for (const TItem &it : FItems) {
        QRect r = it.Design;
        if (it.Edges & Right) {
            if (it.Edges & Left)
                r.setWidth(r.width() + dw);
            else
                r.moveLeft(r.left() + dw);
        }
        if (it.Edges & Bottom) {
            if (it.Edges & Top)
                r.setHeight(r.height() + dh);
            else
                r.moveTop(r.top() + dh);
        }
        it.Control->setGeometry(r);
    }
}
