/*
 * Offers link copies without the mouse, in two ways that share no state. TLinkMenus filters the
 * events of the controls registered with SetMenu; a keyboard request goes to ShowMenu, whose items
 * run the stored closures. SetAccessibleCopy records one closure per control in a table, and the
 * accessibility factory looks there when Qt first needs an interface for that control.
 */
#include "ui/link_access.h"

#include "ui/controls.h"
#include "ui/image_box.h"

#include <QAccessible>
#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QApplication>
#include <QContextMenuEvent>
#include <QHash>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>

namespace {

bool OpensMenu(const QKeyEvent &key)
{
    // The keypad flag only tells where a key sits, so it is masked out before the exact
    // comparison. Ctrl+Shift+F10 still does not match.
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    return (key.key() == Qt::Key_Menu && modifiers == Qt::NoModifier)
           || (key.key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier);
}

// Where a menu opened by the keyboard appears: at the list's current row, at an edit's cursor,
// otherwise in the middle of the control.
QPoint MenuPoint(QWidget *control)
{
    if (auto *list = qobject_cast<QListWidget *>(control); list && list->currentItem()) {
        const QRect row = list->visualItemRect(list->currentItem());
        // A current row scrolled out of view would put the menu outside the list; the middle of
        // the control is used then.
        if (row.intersects(list->viewport()->rect()))
            return list->viewport()->mapToGlobal(row.center());
    }
    if (auto *edit = qobject_cast<QLineEdit *>(control))
        return edit->mapToGlobal(edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().center());
    return control->mapToGlobal(control->rect().center());
}

} // namespace

void TLinkMenus::SetMenu(QWidget *control, std::vector<TLinkCopy> copies)
{
    // Replaces the control's earlier menu, if there is one. Installing the same filter object
    // again does not make it run twice.
    FMenus[control] = std::move(copies);
    control->installEventFilter(this);
}

bool TLinkMenus::eventFilter(QObject *watched, QEvent *event)
{
    auto *control = qobject_cast<QWidget *>(watched);
    if (!control || !FMenus.count(control))
        return QObject::eventFilter(watched, event);
    // Some platforms turn the context-menu key (Windows also Shift+F10) into a context-menu
    // event besides the key press; either opens the one menu. One from the mouse is left alone.
    if (event->type() == QEvent::ContextMenu) {
        auto *request = static_cast<QContextMenuEvent *>(event);
        if (request->reason() != QContextMenuEvent::Keyboard)
            return false;
        ShowMenu(control, request->globalPos());
        // The event is consumed, so the control does not open a context menu of its own as well.
        return true;
    }
    if (event->type() == QEvent::KeyPress && OpensMenu(*static_cast<QKeyEvent *>(event))) {
        ShowMenu(control, MenuPoint(control));
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void TLinkMenus::ShowMenu(QWidget *control, QPoint globalPos)
{
    // When one keystroke arrives both as a key press and as a context-menu event, the popup opened
    // by the first turns the second away here.
    if (QApplication::activePopupWidget())
        return;
    // The entry must exist, as the result is used unchecked; eventFilter has made sure of it
    // before calling.
    const auto found = FMenus.find(control);
    QMenu *menu = nullptr;
    if (auto *edit = qobject_cast<QLineEdit *>(control)) {
        menu = edit->createStandardContextMenu();
        menu->addSeparator();
    } else {
        menu = new QMenu(control);
    }
    menu->setObjectName(QStringLiteral("LinkMenu"));
    // popup() returns while the menu is still open, so the menu has to delete itself on closing.
    // That includes the edit's standard menu, which Qt leaves to the caller to delete.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction *first = nullptr;
    for (const TLinkCopy &copy : found->second) {
        if (copy.Caption.isEmpty()) {
            menu->addSeparator();
            continue;
        }
        QAction *item = menu->addAction(copy.Caption);
        // Asked at each opening, so the item follows what is selected at that moment.
        item->setEnabled(copy.Available());
        // The connection holds its own copy of the closure, and ends if the control is destroyed.
        connect(item, &QAction::triggered, control, copy.Make);
        if (!first && item->isEnabled())
            first = item;
    }
    menu->popup(globalPos);
    // The first copy is highlighted: the key and Enter make it.
    if (first)
        menu->setActiveAction(first);
}

namespace {

// An image or label whose click makes a link copy, as an assistive technology sees it: the
// widget's own interface with the press action added.
class TAccessibleCopy final : public QAccessibleWidget {
public:
    TAccessibleCopy(QWidget *control, QAccessible::Role role, std::function<void()> copy)
        : QAccessibleWidget(control, role), FCopy(std::move(copy))
    {
    }

    QString text(QAccessible::Text t) const override
    {
        // A name from the base class wins. Only a label has a fallback; an image without a name
        // stays nameless.
        QString text = QAccessibleWidget::text(t);
        if (t != QAccessible::Name || !text.isEmpty())
            return text;
        if (auto *label = qobject_cast<QLabel *>(widget()))
            return label->text();
        return text;
    }

    // A label names the control it is the buddy of.
    QList<QPair<QAccessibleInterface *, QAccessible::Relation>> relations(QAccessible::Relation match) const override
    {
        auto relations = QAccessibleWidget::relations(match);
        if (match & QAccessible::Labelled) {
            // Qt's own label interface reports the buddy; this class takes its place, so it has to
            // do the same.
            if (auto *label = qobject_cast<QLabel *>(widget()); label && label->buddy())
                if (QAccessibleInterface *buddy = QAccessible::queryAccessibleInterface(label->buddy()))
                    relations.append({buddy, QAccessible::Labelled});
        }
        return relations;
    }

    QStringList actionNames() const override
    {
        QStringList names = QAccessibleWidget::actionNames();
        // Put first in the list, and left out while the control is disabled, in step with the
        // check in doAction.
        if (widget()->isEnabled())
            names.prepend(pressAction());
        return names;
    }

    QString localizedActionDescription(const QString &action) const override
    {
        if (action == pressAction())
            return QStringLiteral("Копировать ссылку");
        return QAccessibleWidget::localizedActionDescription(action);
    }

    void doAction(const QString &action) override
    {
        // Checked again, because a client may still hold an action list read before the control
        // was disabled.
        if (action == pressAction() && widget()->isEnabled())
            FCopy();
        else
            QAccessibleWidget::doAction(action);
    }

private:
    std::function<void()> FCopy;
};

// A radio button that copies when double-clicked: what Qt's own interface of a radio button
// gives (its role, checked state, caption as name, toggle and focus actions), with the copy as
// an action of its own.
class TAccessibleCopyRadio final : public QAccessibleWidget {
public:
    TAccessibleCopyRadio(QAbstractButton *button, std::function<void()> copy)
        : QAccessibleWidget(button, QAccessible::RadioButton), FCopy(std::move(copy))
    {
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        // The generic widget interface knows nothing of check marks, so both flags are filled in
        // from the button.
        state.checkable = true;
        state.checked = Button()->isChecked();
        return state;
    }

    QString text(QAccessible::Text t) const override
    {
        QString text = QAccessibleWidget::text(t);
        // The cast holds because CreateCopyInterface makes this class only for the class name
        // TRadioButton.
        if (t == QAccessible::Name && text.isEmpty())
            text = static_cast<const TRadioButton *>(widget())->Caption();
        return text;
    }

    QStringList actionNames() const override
    {
        QStringList names;
        if (widget()->isEnabled())
            names << toggleAction() << CopyAction();
        return names + QAccessibleWidget::actionNames();
    }

    QString localizedActionName(const QString &action) const override
    {
        // Qt has no display name for an action it does not define, so the identifier itself is
        // shown.
        return action == CopyAction() ? action : QAccessibleWidget::localizedActionName(action);
    }

    QString localizedActionDescription(const QString &action) const override
    {
        return action == CopyAction() ? action : QAccessibleWidget::localizedActionDescription(action);
    }

    void doAction(const QString &action) override
    {
        if (!widget()->isEnabled())
            return;
        // Press is accepted as another word for toggle. click() goes through the button, so its
        // signals fire as they do for a user's click.
        if (action == toggleAction() || action == pressAction())
            Button()->click();
        else if (action == CopyAction())
            FCopy();
        else
            QAccessibleWidget::doAction(action);
    }

private:
    // Both the action's identifier and its visible text: actionNames and doAction have to agree on
    // this one string.
    static QString CopyAction() { return QStringLiteral("Копировать ссылку"); }
    QAbstractButton *Button() const { return static_cast<QAbstractButton *>(widget()); }

    std::function<void()> FCopy;
};

struct TCopyEntry {
    std::function<void()> Copy;
};

// One table for all windows, created on first use. The keys are plain addresses, so an entry has
// to go when its control is destroyed, or a later object at the same address would inherit the
// copy.
QHash<QObject *, TCopyEntry> &CopyControls()
{
    static QHash<QObject *, TCopyEntry> controls;
    return controls;
}

// Qt asks with the object's own class name first and then with those of its base classes, so a
// class derived from TLabel is matched on a later call. Null passes the question on, and a control
// that was never registered keeps the interface it would have had anyway.
QAccessibleInterface *CreateCopyInterface(const QString &className, QObject *object)
{
    const auto found = CopyControls().constFind(object);
    if (found == CopyControls().constEnd())
        return nullptr;
    auto *widget = static_cast<QWidget *>(object);
    if (className == QLatin1String("TImage"))
        return new TAccessibleCopy(widget, QAccessible::Graphic, found->Copy);
    if (className == QLatin1String("TLabel"))
        return new TAccessibleCopy(widget, QAccessible::StaticText, found->Copy);
    if (className == QLatin1String("TRadioButton"))
        return new TAccessibleCopyRadio(static_cast<QAbstractButton *>(widget), found->Copy);
    return nullptr;
}

} // namespace

void SetAccessibleCopy(QWidget *control, std::function<void()> copy)
{
    // The initialiser of a static local runs once, so the factory is installed a single time
    // however many controls are registered.
    static const bool installed = [] {
        QAccessible::installFactory(CreateCopyInterface);
        return true;
    }();
    (void)installed;
    CopyControls().insert(control, TCopyEntry{std::move(copy)});
    // The lambda uses the control only as a key: by the time destroyed is emitted, its widget part
    // is already gone.
    QObject::connect(control, &QObject::destroyed, [control] { CopyControls().remove(control); });
}
