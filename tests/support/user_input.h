#pragma once
// A user's mouse and keyboard, delivered as the platform delivers them: window-system events
// into the top-level window. Qt then picks the widget under the pointer, keeps sending to the
// pressed widget while a button is held, turns two quick presses into a double-click, and sends
// keys to the window's focus widget. A widget receives a double-click as press, release,
// double-click, release, as on Windows. (QTest's widget overloads send each event straight to
// the widget, and QTest::mouseDClick on a widget sends the double-click event alone.)

#include <QPoint>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace User {

inline QWindow *WindowOf(QWidget *w)
{
    return w->window()->windowHandle();
}

inline QPoint InWindow(QWidget *w, QPoint pos)
{
    return WindowOf(w)->mapFromGlobal(w->mapToGlobal(pos));
}

inline void Press(QWidget *w, Qt::MouseButton button, QPoint pos, Qt::KeyboardModifiers modifiers = {})
{
    QTest::mousePress(WindowOf(w), button, modifiers, InWindow(w, pos));
}

inline void Release(QWidget *w, Qt::MouseButton button, QPoint pos, Qt::KeyboardModifiers modifiers = {})
{
    QTest::mouseRelease(WindowOf(w), button, modifiers, InWindow(w, pos));
}

// With the buttons that are held.
inline void Move(QWidget *w, QPoint pos)
{
    QTest::mouseMove(WindowOf(w), InWindow(w, pos));
}

inline void Click(QWidget *w, Qt::MouseButton button, QPoint pos)
{
    QTest::mouseClick(WindowOf(w), button, {}, InWindow(w, pos));
}

inline void DoubleClick(QWidget *w, Qt::MouseButton button, QPoint pos)
{
    QTest::mouseDClick(WindowOf(w), button, {}, InWindow(w, pos));
}

// A key pressed and released in `w`'s window, with `modifiers` held; it reaches the window's
// focus widget. A modifier key alone is pressed with its own modifier held, as Windows
// reports it.
// (QTest::keyClick asserts on keys without a character, such as Shift.)
inline void Key(QWidget *w, Qt::Key key, Qt::KeyboardModifiers modifiers = {})
{
    QString text;
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        text = QChar(u'a' + (key - Qt::Key_A));
    else if (key == Qt::Key_Space)
        text = QStringLiteral(" ");
    else if (key == Qt::Key_Return)
        text = QStringLiteral("\r");
    else if (key == Qt::Key_Escape)
        text = QStringLiteral("\x1b");
    Qt::KeyboardModifiers held = modifiers;
    if (key == Qt::Key_Shift)
        held = Qt::ShiftModifier;
    else if (key == Qt::Key_Control)
        held = Qt::ControlModifier;
    else if (key == Qt::Key_Alt)
        held = Qt::AltModifier;
    QTest::sendKeyEvent(QTest::Press, WindowOf(w), key, text, held);
    QTest::sendKeyEvent(QTest::Release, WindowOf(w), key, text, modifiers);
}

// Text typed key by key into `w`'s window, each character with the key that carries it (a
// letter's key is its capital, Latin or Cyrillic), as a keyboard of that layout delivers it.
inline void Type(QWidget *w, const QString &text)
{
    for (const QChar c : text) {
        const auto key = static_cast<Qt::Key>(c.toUpper().unicode());
        const Qt::KeyboardModifiers held = c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier;
        QTest::sendKeyEvent(QTest::Press, WindowOf(w), key, QString(c), held);
        QTest::sendKeyEvent(QTest::Release, WindowOf(w), key, QString(c), held);
    }
}

} // namespace User
