/*
 * Asks for one line of text in a modal dialog, converting the preset from Windows-1251 for the
 * edit and the answer back again.
 */
#include "ui/input_box.h"

#include "model/cp1251.h"
#include "ui/controls.h"

#include <QGuiApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QScreen>

std::string InputBox(QWidget *parent, const QString &title, const QString &prompt, const std::string &preset)
{
    QInputDialog box(parent);
    box.setObjectName(QStringLiteral("InputBox"));
    box.setInputMode(QInputDialog::TextInput);
    box.setWindowTitle(title);
    box.setLabelText(prompt);
    box.setOkButtonText(QStringLiteral("OK"));
    box.setCancelButtonText(QStringLiteral("Cancel"));
    box.setTextValue(FromCp1251(preset));
    // QInputDialog has no length setting of its own, so its edit is looked up as a child, once the
    // text mode is set.
    if (auto *edit = box.findChild<QLineEdit *>()) {
        edit->setMaxLength(255);
        KeepToOneLine(*edit);
    }

    // Centred on the screen rather than over the parent.
    box.adjustSize();
    QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        QRect frame = box.frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        box.move(frame.topLeft());
    }

    // Cancelling returns the caller's bytes as they came, without a trip through the two
    // conversions.
    if (box.exec() != QDialog::Accepted)
        return preset;
    return ToCp1251(box.textValue());
}
