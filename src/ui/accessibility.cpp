/*
 * Stores names and descriptions on the widgets themselves; an image's description doubles as its
 * fallback name, so DescribeImage has to run before NameShownImage can fall back on it.
 */
#include "ui/accessibility.h"

#include "ui/image_box.h"

#include <QLabel>
#include <QPushButton>

void Describe(QWidget *control, const QString &name, const QString &description)
{
    control->setAccessibleName(name);
    control->setAccessibleDescription(description);
}

void Label(QLabel *label, QWidget *control)
{
    label->setBuddy(control);
}

void DescribeImage(TImage *image, const QString &description)
{
    image->setAccessibleDescription(description);
    // The empty text makes NameShownImage copy the description just set, so this call must come
    // second.
    NameShownImage(*image, QString());
}

void NameShownImage(TImage &image, const QString &shown)
{
    // Read back at each call; with no description set, the name becomes empty too.
    image.setAccessibleName(shown.isEmpty() ? image.accessibleDescription() : shown);
}

void NameShownValue(QWidget &control, const QString &shown, const QString &blank)
{
    control.setAccessibleName(shown.isEmpty() ? blank : shown);
}

void DescribeEditorButtons(QPushButton *set, QPushButton *add, QPushButton *del, const QString &set1,
                           const QString &add1, const QString &del1)
{
    Describe(set, QStringLiteral("Применить"), set1);
    Describe(add, QStringLiteral("Добавить"), add1);
    Describe(del, QStringLiteral("Удалить"), del1);
}
