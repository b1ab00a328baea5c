#pragma once
// What the windows tell an assistive technology (a screen reader) about their controls: a name
// in Russian for each, taken from the caption the control stands beside, and a description
// where the name alone does not say what the control does. Labels that stand beside one edit or
// drop-down list are made its buddy, which gives it the label's text as its name. Nothing here
// changes what the controls draw or do. Each window names its own controls with these helpers
// once they are made (the main window in ui/main_names.h).
//
// Some names follow what a control shows: the reward buttons and their prices name the reward,
// the images name the crop or reward whose picture they hold (their fixed description while
// they hold none), the gauge its progress and the leftover line its text.

#include <QString>

class QLabel;
class QPushButton;
class QWidget;
class TImage;

// Names `control` and describes it; an empty description clears the one it had.
void Describe(QWidget *control, const QString &name, const QString &description = QString());
// The label's text becomes the control's name, and the label is reported as labelling it.
void Label(QLabel *label, QWidget *control);
// An image's description is what kind of picture it holds; it names the image while the image
// holds none.
void DescribeImage(TImage *image, const QString &description);
// Names an image after what it shows, `shown`; an empty `shown` gives it its fixed description
// as the name.
void NameShownImage(TImage &image, const QString &shown);
// Names a control after the value it shows now, `shown`, or `blank` while that is empty; a new
// name is announced.
void NameShownValue(QWidget &control, const QString &shown, const QString &blank = QString());
// The set, add and del buttons of an editor, with what each does to the selected record.
void DescribeEditorButtons(QPushButton *set, QPushButton *add, QPushButton *del, const QString &set1,
                           const QString &add1, const QString &del1);
