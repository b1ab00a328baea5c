#include "ui/controls.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QValidator>

#include <algorithm>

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
    FReportedRow = -1;
    if (row < 0 || row >= count()) {
        clearSelection();
        setCurrentRow(-1, QItemSelectionModel::NoUpdate);
    } else {
        setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
        scrollToItem(item(row));
    }
    viewport()->update();
}

void TListBox::SetItems(const QStringList &items)
{
    const QSignalBlocker block(this);
    const QSignalBlocker blockModel(selectionModel());
    FReportedRow = -1;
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
    FReportedRow = -1;
    delete takeItem(row);
    clearSelection();
    setCurrentRow(-1, QItemSelectionModel::NoUpdate);
    viewport()->update();
}

void TListBox::ReportSelection()
{
    const int row = SelectedRow();
    if (row < 0 || row == FReportedRow)
        return;
    FReportedRow = row;
    emit Click();
}

void TListBox::mousePressEvent(QMouseEvent *e)
{
    e->accept();
    if (e->button() != Qt::LeftButton)
        return; // as in a Windows list box: only the left button selects
    FLeftDown = true;
    // A press below the last row keeps the selection.
    if (indexAt(e->position().toPoint()).isValid())
        QListWidget::mousePressEvent(e);
}

void TListBox::mouseMoveEvent(QMouseEvent *e)
{
    // Qt moves the selection with the pointer while the left button is held; that is a drag
    // only when the press was the list's own. The release reports where the drag ended.
    if ((e->buttons() & Qt::LeftButton) && !FLeftDown) {
        e->accept();
        return;
    }
    QListWidget::mouseMoveEvent(e);
}

void TListBox::mouseReleaseEvent(QMouseEvent *e)
{
    e->accept();
    if (e->button() != Qt::LeftButton || !FLeftDown)
        return;
    FLeftDown = false;
    QListWidget::mouseReleaseEvent(e);
    ReportSelection();
}

void TListBox::mouseDoubleClickEvent(QMouseEvent *e)
{
    e->accept();
    if (e->button() != Qt::LeftButton)
        return;
    // Qt treats a double-click on another row than the one pressed as a press there.
    QListWidget::mouseDoubleClickEvent(e);
    emit DblClick();
}

namespace {

bool MovesTheSelection(const QKeyEvent &e)
{
    switch (e.key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
        return true;
    default:
        return false;
    }
}

} // namespace

void TListBox::keyPressEvent(QKeyEvent *e)
{
    const int before = SelectedRow();
    if (MovesTheSelection(*e)) {
        // The keys move from the current row, which is row 0 while there is none (Qt would
        // take any key to row 0 then, End included).
        if (currentRow() < 0 && count() > 0)
            setCurrentRow(0, QItemSelectionModel::NoUpdate);
        QListWidget::keyPressEvent(e);
        // With nothing selected, a key that stays on the current row (Home on row 0) selects it.
        if (SelectedRow() < 0 && currentRow() >= 0)
            setCurrentRow(currentRow(), QItemSelectionModel::ClearAndSelect);
    } else if (e->key() == Qt::Key_Space || e->key() == Qt::Key_Select || e->key() == Qt::Key_Left ||
               e->key() == Qt::Key_Right) {
        // A one-column list box does nothing with these; Qt would select the current row (or,
        // with none, the first).
        e->ignore();
        return;
    } else if (e->matches(QKeySequence::Copy)) {
        e->ignore(); // Qt would put the current row's text on the clipboard
        return;
    } else {
        // A letter finds a row; Enter, Escape and modifiers select nothing and pass on.
        QListWidget::keyPressEvent(e);
    }
    if (SelectedRow() != before)
        ReportSelection();
}

QItemSelectionModel::SelectionFlags TListBox::selectionCommand(const QModelIndex &index,
                                                              const QEvent *) const
{
    // Single selection whatever the modifiers: Ctrl+click does not deselect and Ctrl+arrows do
    // not leave the selection behind. Where the pointer leaves the rows the selection stays.
    return index.isValid() ? QItemSelectionModel::ClearAndSelect : QItemSelectionModel::NoUpdate;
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

bool TRadioButton::hitButton(const QPoint &pos) const
{
    return rect().contains(pos);
}

// Not passed on: QWidget would turn the double-click into a press, and its release into a
// second click.
void TRadioButton::mouseDoubleClickEvent(QMouseEvent *e)
{
    e->accept();
    if (e->button() == Qt::LeftButton && hitButton(e->position().toPoint()))
        emit DblClick();
}

TLabel::TLabel(const QString &text, QWidget *parent) : QLabel(text, parent) {}

void TLabel::mousePressEvent(QMouseEvent *e)
{
    FClicks.Press(*e);
    QLabel::mousePressEvent(e);
}

void TLabel::mouseReleaseEvent(QMouseEvent *e)
{
    const bool click = FClicks.Release(*e, rect());
    QLabel::mouseReleaseEvent(e);
    if (click)
        emit Click();
}

// Not passed on: QWidget would turn the double-click into a second press.
void TLabel::mouseDoubleClickEvent(QMouseEvent *e)
{
    e->accept();
    if (FClicks.DoubleClick(*e))
        emit DblClick();
}

namespace {

// What QLineEdit draws as a space (QWidgetLineControl's display text).
bool ShownAsSpace(QChar c)
{
    return (c.unicode() < 0x20 && c != u'\t') || c == QChar::LineSeparator || c == QChar::ParagraphSeparator
           || c == QChar::ObjectReplacementCharacter;
}

// A validator may change the text it checks; the edit then takes the changed text.
class TOneLineValidator final : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString &input, int &) const override
    {
        if (std::any_of(input.cbegin(), input.cend(), ShownAsSpace))
            std::replace_if(input.begin(), input.end(), ShownAsSpace, QChar(u' '));
        return Acceptable;
    }
};

} // namespace

void KeepToOneLine(QLineEdit &edit)
{
    edit.setValidator(new TOneLineValidator(&edit));
}

TMenu::TMenu(const QString &title, QWidget *parent) : QMenu(title, parent) {}

void TMenu::keyPressEvent(QKeyEvent *e)
{
    const Qt::KeyboardModifiers modifiers = e->modifiers() & ~Qt::KeypadModifier;
    if (e->text().size() != 1 || (modifiers != Qt::NoModifier && modifiers != Qt::AltModifier && modifiers != Qt::ShiftModifier)) {
        QMenu::keyPressEvent(e);
        return;
    }
    const QChar letter = e->text().at(0).toUpper();
    std::vector<QAction *> matching;
    for (QAction *a : actions()) {
        if (!a->isVisible() || !a->isEnabled() || a->isSeparator())
            continue;
        const QKeySequence key = QKeySequence::mnemonic(a->text());
        if (!key.isEmpty() && (key[0].key() & 0xffff) == letter.unicode())
            matching.push_back(a);
    }
    if (matching.empty()) {
        QMenu::keyPressEvent(e);
        return;
    }
    e->accept();
    if (matching.size() == 1) {
        // Chosen as Enter chooses the selected item, which closes the menus first.
        setActiveAction(matching.front());
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QMenu::keyPressEvent(&enter);
        return;
    }
    const auto current = std::find(matching.begin(), matching.end(), activeAction());
    setActiveAction(current == matching.end() || current + 1 == matching.end() ? matching.front() : *(current + 1));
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
