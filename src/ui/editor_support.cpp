/*
 * Gives an editor dialog its look and position, and moves names between Windows-1251 bytes and
 * list entries. The functions keep no state and act on the objects they are passed, with the face
 * colour taken from the application's palette. Names become Unicode for display in ItemsFromNames
 * and go back to bytes for comparing and for the caller, so the controls need not know the
 * catalogue's encoding.
 */
#include "ui/editor_support.h"

#include "model/byte_text.h"
#include "model/cp1251.h"
#include "render/fonts.h"
#include "ui/controls.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QScreen>

void SetUpEditorWindow(QDialog &dialog, const QString &caption, QSize clientSize)
{
    dialog.setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint);
    dialog.setWindowTitle(caption);
    dialog.setFont(ArialFont());
    QPalette p = dialog.palette();
    p.setColor(QPalette::Window, QApplication::palette().color(QPalette::Button));
    dialog.setPalette(p);
    dialog.setAutoFillBackground(true);
    dialog.resize(clientSize);
}

void UseFaceColour(QWidget &control)
{
    const QColor face = QApplication::palette().color(QPalette::Button);
    QPalette p = control.palette();
    p.setColor(QPalette::Base, face);
    control.setPalette(p);
    if (auto *combo = qobject_cast<QComboBox *>(&control)) {
        QPalette vp = combo->view()->palette();
        vp.setColor(QPalette::Base, face);
        combo->view()->setPalette(vp);
    }
}

void CentreOver(QWidget &window, const QWidget *owner)
{
    QScreen *screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    if (!owner && !screen)
        return;
    QRect frame = window.frameGeometry();
    frame.moveCenter(owner ? owner->frameGeometry().center() : screen->availableGeometry().center());
    if (screen) {
        const QRect area = screen->availableGeometry();
        // Right and bottom are corrected first, left and top last, so a window larger than the
        // area keeps its top left corner in view. In an area from 0 to 799, a centred frame 900
        // wide first gets its left edge at -100, then at 0, and overhangs on the right.
        if (frame.right() > area.right())
            frame.moveRight(area.right());
        if (frame.bottom() > area.bottom())
            frame.moveBottom(area.bottom());
        if (frame.left() < area.left())
            frame.moveLeft(area.left());
        if (frame.top() < area.top())
            frame.moveTop(area.top());
    }
    window.move(frame.topLeft());
}

QStringList ItemsFromNames(const std::vector<std::string> &names)
{
    QStringList items;
    items.reserve(static_cast<qsizetype>(names.size()));
    for (const std::string &n : names)
        items << FromCp1251(n);
    return items;
}

void SelectEntryByText(TComboBox &combo, std::string_view name)
{
    for (int i = 0; i < combo.count(); ++i) {
        if (SameText(ToCp1251(combo.itemText(i)), name)) {
            combo.SelectIndex(i);
            return;
        }
    }
    combo.SelectIndex(-1);
}

std::string SelectedEntryName(const TComboBox &combo)
{
    return ToCp1251(combo.Text());
}
