/*
 * Runs the crop list's filter edit: it turns keys and text changes into signals and hands out the
 * text through Key. Being hidden counts as closed; isHidden is asked rather than isVisible, so the
 * answer does not depend on whether the window around the bar is shown.
 */
#include "ui/filter_bar.h"

#include "model/cp1251.h"
#include "ui/controls.h"

#include <QKeyEvent>

TFilterBar::TFilterBar(QWidget *parent) : QLineEdit(parent)
{
    setAccessibleName(QStringLiteral("Фильтр всходов"));
    setPlaceholderText(QStringLiteral("Найти всходы"));
    setClearButtonEnabled(false);
    KeepToOneLine(*this);
    hide();
    connect(this, &QLineEdit::textChanged, this, &TFilterBar::Change);
}

void TFilterBar::Open()
{
    if (isHidden()) {
        show();
        emit Opened();
    }
    setFocus(Qt::ShortcutFocusReason);
    selectAll();
}

void TFilterBar::Close()
{
    if (isHidden())
        return;
    // Hidden first: the list that the Change handler fills again has its full height.
    hide();
    // Change is raised from here if there was text, with Key already giving the empty filter;
    // Closed follows it.
    clear();
    emit Closed();
}

std::optional<std::string> TFilterBar::Key() const
{
    if (isHidden())
        return std::string();
    const QString t = text();
    std::string bytes = ToCp1251(t);
    // A character lost in the conversion makes the round trip differ, so the text is refused
    // rather than matched in an altered form.
    if (FromCp1251(bytes) != t)
        return std::nullopt;
    return bytes;
}

void TFilterBar::ShowCount(int shown, int total)
{
    setAccessibleDescription(QStringLiteral("Показано %1 из %2").arg(shown).arg(total));
}

void TFilterBar::keyPressEvent(QKeyEvent *e)
{
    // The keypad's Enter carries the keypad modifier and would otherwise miss the switch below.
    const Qt::KeyboardModifiers modifiers = e->modifiers() & ~Qt::KeypadModifier;
    if (modifiers == Qt::NoModifier) {
        switch (e->key()) {
        case Qt::Key_Down:
            e->accept();
            emit Down();
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            e->accept();
            emit Choose();
            return;
        case Qt::Key_Escape:
            e->accept();
            if (text().isEmpty())
                Close();
            else
                clear();
            return;
        default:
            break;
        }
    }
    QLineEdit::keyPressEvent(e);
}
