#include "ui/controls.h"

#include "render/row_delegate.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QValidator>

#include <algorithm>
#include <utility>

namespace {

bool IsSpokenRole(int role)
{
    return role == Qt::AccessibleTextRole || role == Qt::AccessibleDescriptionRole;
}

// What a row of `view` (a list or a drop-down list) drawn by a TRowDelegate says; invalid when
// the view has another delegate or the drawing has nothing to say, so that Qt reads the row's
// own text.
QVariant SpokenData(const QAbstractItemView *view, const QString &rowText, int role) noexcept
{
    const auto *drawing = view ? qobject_cast<const TRowDelegate *>(view->itemDelegate()) : nullptr;
    if (!drawing)
        return QVariant();
    try {
        const QString text = role == Qt::AccessibleTextRole ? drawing->AccessibleText(rowText)
                                                            : drawing->AccessibleDescription(rowText);
        return text.isEmpty() ? QVariant() : QVariant(text);
    } catch (...) {
        return QVariant(); // asked from within Qt, which does not unwind
    }
}

class TListRow : public QListWidgetItem {
public:
    explicit TListRow(const QString &text) : QListWidgetItem(text) {}

    QVariant data(int role) const override
    {
        if (IsSpokenRole(role)) {
            const QVariant spoken = SpokenData(listWidget(), QListWidgetItem::data(Qt::DisplayRole).toString(), role);
            if (spoken.isValid())
                return spoken;
        }
        return QListWidgetItem::data(role);
    }
    QListWidgetItem *clone() const override { return new TListRow(*this); }
};

class TComboModel : public QStandardItemModel {
public:
    explicit TComboModel(QComboBox *combo) : QStandardItemModel(0, 1, combo), FCombo(combo) {}

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (IsSpokenRole(role)) {
            const QVariant spoken =
                SpokenData(FCombo->view(), QStandardItemModel::data(index, Qt::DisplayRole).toString(), role);
            if (spoken.isValid())
                return spoken;
        }
        return QStandardItemModel::data(index, role);
    }

private:
    QComboBox *FCombo;
};

// Marks the list's own mouse or key handling while it lives.
class TInUserInput {
public:
    explicit TInUserInput(bool &flag) : FFlag(flag), FWas(std::exchange(flag, true)) {}
    ~TInUserInput() { FFlag = FWas; }
    TInUserInput(const TInUserInput &) = delete;
    TInUserInput &operator=(const TInUserInput &) = delete;

private:
    bool &FFlag;
    bool FWas;
};

} // namespace

TListBox::TListBox(QWidget *parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    // Rows are cut at the right edge, as owner-drawn rows are; no sideways scrolling.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Changes from code block these signals, and the list's own handling marks itself; what is
    // left comes from outside, through the accessibility interface.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (!FInUserInput)
            SelectedFromOutside();
    });
}

void TListBox::SelectedFromOutside()
{
    // Not at once: the request is still inside Qt's accessibility code, which does not unwind
    // if the handler fails, and an error box would run its loop there.
    QMetaObject::invokeMethod(
        this,
        [this, changes = FCodeChanges] {
            // Code has changed the list since, or the mouse is selecting (its release reports).
            if (changes != FCodeChanges || FLeftDown)
                return;
            const int row = SelectedRow();
            if (row < 0 || row == FReportedRow)
                return;
            if (currentRow() != row)
                setCurrentRow(row, QItemSelectionModel::NoUpdate);
            ReportSelection();
        },
        Qt::QueuedConnection);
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
    ++FCodeChanges;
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
    ++FCodeChanges;
    clear();
    for (const QString &text : items)
        addItem(new TListRow(text));
    viewport()->update();
}

void TListBox::AddRow(const QString &text)
{
    const QSignalBlocker block(this);
    ++FCodeChanges;
    addItem(new TListRow(text));
}

void TListBox::DeleteRow(int row)
{
    if (row < 0 || row >= count())
        return;
    const QSignalBlocker block(this);
    const QSignalBlocker blockModel(selectionModel());
    FReportedRow = -1;
    ++FCodeChanges;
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
    const TInUserInput input(FInUserInput);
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
    const TInUserInput input(FInUserInput);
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
    const TInUserInput input(FInUserInput);
    e->accept();
    if (e->button() != Qt::LeftButton || !FLeftDown)
        return;
    FLeftDown = false;
    QListWidget::mouseReleaseEvent(e);
    ReportSelection();
}

void TListBox::mouseDoubleClickEvent(QMouseEvent *e)
{
    const TInUserInput input(FInUserInput);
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
    const TInUserInput input(FInUserInput);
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
    setModel(new TComboModel(this));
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
        if (on)
            emit Click();
    });
}

void TRadioButton::SetCaption(const QString &caption)
{
    setText(QString(caption).replace(QLatin1Char('&'), QStringLiteral("&&")));
    emit CaptionChanged();
}

TRadioTabStops::TRadioTabStops(std::vector<QAbstractButton *> buttons, QObject *parent)
    : QObject(parent), FButtons(std::move(buttons))
{
    for (QAbstractButton *b : FButtons) {
        connect(b, &QAbstractButton::toggled, this, &TRadioTabStops::Update);
        if (auto *radio = qobject_cast<TRadioButton *>(b))
            connect(radio, &TRadioButton::CaptionChanged, this, &TRadioTabStops::Update);
    }
    Update();
}

void TRadioTabStops::Update()
{
    const auto caption = [](const QAbstractButton *b) {
        const auto *radio = qobject_cast<const TRadioButton *>(b);
        return radio ? radio->Caption() : b->text();
    };
    bool offered = std::any_of(FButtons.begin(), FButtons.end(), [](const QAbstractButton *b) { return b->isChecked(); });
    for (QAbstractButton *b : FButtons) {
        const bool stop = b->isChecked() || (!offered && !caption(b).trimmed().isEmpty());
        offered = offered || stop;
        b->setFocusPolicy(stop ? Qt::StrongFocus : Qt::ClickFocus);
    }
}

QString TRadioButton::Caption() const
{
    return text().replace(QStringLiteral("&&"), QStringLiteral("&"));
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
