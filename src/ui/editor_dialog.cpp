/*
 * Implements the frame and the shared steps of the catalogue editors. The constructor styles the
 * window; a derived class makes its controls with the helpers here and places them in FAnchors,
 * which resizeEvent applies at each new size. Showing leads through showEvent to FormShow, and
 * closing through done to FormClose, where the derived class fills and empties its lists.
 * AddRecord and DeleteSelected change the catalogue, then the list, then notify, and rely on a
 * row's number being its record's position.
 */
#include "ui/editor_dialog.h"

#include "model/byte_text.h"
#include "model/catalogue.h"
#include "model/cp1251.h"
#include "render/fonts.h"
#include "render/icon_store.h"
#include "ui/accessibility.h"
#include "ui/application.h"
#include "ui/image_box.h"
#include "ui/input_box.h"
#include "ui/window_placement.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QShowEvent>

namespace {

// Places `window` centred over `owner` and inside the available area of the owner's screen;
// with no owner, centred on the primary screen.
void CentreOver(QWidget &window, const QWidget *owner)
{
    QScreen *screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    if (!owner && !screen)
        return;
    // The frame, not the client area, is centred, since move() below takes the position of the
    // frame's corner.
    QRect frame = window.frameGeometry();
    frame.moveCenter(owner ? owner->frameGeometry().center() : screen->availableGeometry().center());
    if (screen)
        frame = FitInto(frame, screen->availableGeometry());
    window.move(frame.topLeft());
}

} // namespace

TEditorDialog::TEditorDialog(const TProgramContext &context, QWidget *parent, const char *objectName,
                             const QString &caption, QSize clientSize)
    : QDialog(parent), FContext(context), FAnchors(clientSize)
{
    setObjectName(QLatin1String(objectName));
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(caption);
    setFont(ArialFont());
    QPalette p = palette();
    p.setColor(QPalette::Window, QApplication::palette().color(QPalette::Button));
    setPalette(p);
    setAutoFillBackground(true);
    resize(clientSize);

    // Closing by the keyboard, as the caption bar's close button closes: the platform's key for
    // closing a window, and Alt+F4 where no window manager takes it first.
    for (const QKeySequence &keys : {QKeySequence(QKeySequence::Close), QKeySequence(Qt::ALT | Qt::Key_F4)}) {
        if (keys.isEmpty())
            continue;
        auto *shortcut = new QShortcut(keys, this);
        // close() leads through QDialog's close event to reject() and so to done(), where
        // FormClose runs.
        connect(shortcut, &QShortcut::activated, this, &QWidget::close);
    }
}

QPushButton *TEditorDialog::Button(const char *name, const char *text)
{
    auto *b = Named(new QPushButton(QLatin1String(text), this), name);
    // A push button in a QDialog is auto-default from the start, and Enter would press it; both
    // properties are cleared to prevent that.
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

QLineEdit *TEditorDialog::Edit(const char *name, const char *text)
{
    auto *e = Named(new QLineEdit(QLatin1String(text), this), name);
    UseFaceColour(*e);
    KeepToOneLine(*e);
    return e;
}

TRowDelegate *TEditorDialog::RowDrawer(TRowKind kind, const char *name)
{
    return Named(new TRowDelegate(kind, FContext.Catalogue, FContext.Icons, FContext.View, ItemHeight(kind), this),
                 name);
}

void TEditorDialog::UseFaceColour(QWidget &control)
{
    const QColor face = QApplication::palette().color(QPalette::Button);
    QPalette p = control.palette();
    p.setColor(QPalette::Base, face);
    control.setPalette(p);
    // The drop-down list is a view with a palette of its own, so it is coloured separately.
    if (auto *combo = qobject_cast<QComboBox *>(&control)) {
        QPalette vp = combo->view()->palette();
        vp.setColor(QPalette::Base, face);
        combo->view()->setPalette(vp);
    }
}

QStringList TEditorDialog::ItemsFromNames(const std::vector<std::string> &names)
{
    QStringList items;
    items.reserve(static_cast<qsizetype>(names.size()));
    for (const std::string &n : names)
        items << FromCp1251(n);
    return items;
}

void TEditorDialog::SelectEntryByText(TComboBox &combo, std::string_view name)
{
    for (int i = 0; i < combo.count(); ++i) {
        if (SameText(ToCp1251(combo.itemText(i)), name)) {
            combo.SelectIndex(i);
            return;
        }
    }
    combo.SelectIndex(-1);
}

std::string TEditorDialog::SelectedEntryName(const TComboBox &combo)
{
    return ToCp1251(combo.Text());
}

int TEditorDialog::FindSelected(const TListBox &list, int (TCatalogue::*find)(std::string_view) const) const
{
    if (list.SelectedRow() < 0)
        return -1;
    // The search goes by name, not by row: with the names A, B, A and row 2 selected, the result
    // is 0.
    return (FContext.Catalogue.*find)(ToCp1251(list.SelectedText()));
}

void TEditorDialog::ShowIcon(TImage &image, const std::string &iconName)
{
    const QImage *icon = FContext.Icons.GetIcon(iconName);
    // An empty QImage clears the picture left by the record shown before, and the image then gets
    // an empty name as well.
    image.SetPicture(icon ? *icon : QImage());
    NameShownImage(image, icon ? FromCp1251(iconName) : QString());
}

void TEditorDialog::AddRecord(TListBox &list, const QString &title, const char *preset,
                              void (TCatalogue::*append)(std::string))
{
    const std::string name = TrimBlanks(InputBox(this, title, QStringLiteral("Введите название"), preset));
    if (name.empty() || SameName(name, preset))
        return;
    (FContext.Catalogue.*append)(name);
    // The new row goes last, as the record does in the array, so that rows and positions stay
    // equal for DeleteSelected.
    list.AddRow(FromCp1251(name));
    list.SelectRow(list.count() - 1);
    list.setFocus();
    CatalogueChanged();
}

void TEditorDialog::DeleteSelected(TListBox &list, void (TCatalogue::*remove)(int))
{
    const int row = list.SelectedRow();
    if (row < 0)
        return;
    (FContext.Catalogue.*remove)(row);
    list.DeleteRow(row);
    // The row that followed has moved up into `row`. Of 5 rows, deleting row 1 selects row 1
    // again, and deleting row 4 selects 3, the new last; deleting the only row gives -1, no
    // selection.
    list.SelectRow(row < list.count() ? row : list.count() - 1);
    list.setFocus();
    CatalogueChanged();
}

void TEditorDialog::CatalogueChanged()
{
    FContext.CatalogueChanged.Notify();
}

void TEditorDialog::done(int result)
{
    RunHandler([this] { FormClose(this); });
    QDialog::done(result);
}

void TEditorDialog::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // A spontaneous show comes from the window system, as when a minimised window returns; going
    // on would move the window and fill its lists again.
    if (e->spontaneous())
        return;
    CentreOver(*this, parentWidget());
    RunHandler([this] { FormShow(this); });
}

void TEditorDialog::resizeEvent(QResizeEvent *e)
{
    QDialog::resizeEvent(e);
    FAnchors.Apply(size());
}

void TEditorDialog::keyPressEvent(QKeyEvent *e)
{
    // No cancel button: Escape leaves the dialog open.
    if (e->matches(QKeySequence::Cancel)) {
        // QDialog's own handler would reject() on this key and close the dialog; accepting it also
        // keeps it from going on to the parent.
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}
