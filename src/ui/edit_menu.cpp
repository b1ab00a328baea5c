/*
 * Builds a line edit's context menu from the edit's state at the moment of the call.
 * CreateEditMenu reads that state once, adds each item through AddItem with its text from
 * ItemText, and connects it to the edit. A read-only edit gets just Copy and Select All. The
 * enabled states do not follow later changes, so a menu kept for a second showing could be out of
 * date.
 */
#include "ui/edit_menu.h"

#include <QGuiApplication>
#include <QIcon>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QStyleHints>

namespace {

// An item's text with its shortcut, where the platform shows shortcuts in context menus.
QString ItemText(const QString &text, QKeySequence::StandardKey key)
{
    if (!QGuiApplication::styleHints()->showShortcutsInContextMenus())
        return text;
    const QKeySequence sequence(key);
    // QMenu shows what follows a tab in its shortcut column: "&Undo" becomes "&Undo", a tab and,
    // where that is the key, "Ctrl+Z". The text displays the shortcut without registering it, so
    // the edit goes on handling the key itself.
    return sequence.isEmpty() ? text : text + QLatin1Char('\t') + sequence.toString(QKeySequence::NativeText);
}

// `name` serves both as the object name and as the theme's icon name; a theme without that icon
// leaves the item with its text alone.
QAction *AddItem(QMenu *menu, const QString &text, const char *name, bool enabled)
{
    QAction *item = menu->addAction(text);
    item->setObjectName(QLatin1String(name));
    const QIcon icon = QIcon::fromTheme(QLatin1String(name));
    if (!icon.isNull())
        item->setIcon(icon);
    item->setEnabled(enabled);
    return item;
}

} // namespace

QMenu *CreateEditMenu(QLineEdit *edit)
{
    auto *menu = new QMenu(edit);
    menu->setObjectName(QStringLiteral("qt_edit_menu"));
    const bool writable = !edit->isReadOnly();
    const bool selected = edit->hasSelectedText();
    // Cut and Copy stay off for a masked edit, or the hidden text would reach the clipboard.
    const bool shownAsIs = edit->echoMode() == QLineEdit::Normal;
    const QString text = edit->text();

    if (writable) {
        QAction *undo = AddItem(menu, ItemText(QLineEdit::tr("&Undo"), QKeySequence::Undo), "edit-undo",
                                edit->isUndoAvailable());
        QObject::connect(undo, &QAction::triggered, edit, &QLineEdit::undo);
        QAction *redo = AddItem(menu, ItemText(QLineEdit::tr("&Redo"), QKeySequence::Redo), "edit-redo",
                                edit->isRedoAvailable());
        QObject::connect(redo, &QAction::triggered, edit, &QLineEdit::redo);
        menu->addSeparator();
        QAction *cut = AddItem(menu, ItemText(QLineEdit::tr("Cu&t"), QKeySequence::Cut), "edit-cut",
                               selected && shownAsIs);
        QObject::connect(cut, &QAction::triggered, edit, &QLineEdit::cut);
    }
    QAction *copy = AddItem(menu, ItemText(QLineEdit::tr("&Copy"), QKeySequence::Copy), "edit-copy",
                            selected && shownAsIs);
    QObject::connect(copy, &QAction::triggered, edit, &QLineEdit::copy);
    if (writable) {
        QAction *paste = AddItem(menu, ItemText(QLineEdit::tr("&Paste"), QKeySequence::Paste), "edit-paste", true);
        QObject::connect(paste, &QAction::triggered, edit, &QLineEdit::paste);
        QAction *remove = AddItem(menu, QLineEdit::tr("Delete"), "edit-delete", !text.isEmpty() && selected);
        // del() removes the selection when there is one, and the item is enabled only then.
        QObject::connect(remove, &QAction::triggered, edit, [edit] {
            if (edit->hasSelectedText())
                edit->del();
        });
    }
    menu->addSeparator();
    // Comparing lengths is enough, as a selection is part of the text: 3 of 3 characters selected
    // turns the item off, 2 of 3 leaves it on.
    const bool allSelected = selected && edit->selectedText().size() == text.size();
    QAction *all = AddItem(menu, ItemText(QLineEdit::tr("Select All"), QKeySequence::SelectAll), "select-all",
                           !text.isEmpty() && !allSelected);
    QObject::connect(all, &QAction::triggered, edit, &QLineEdit::selectAll);
    return menu;
}
