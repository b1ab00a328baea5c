#pragma once
// What the two catalogue editors share: the tool-window frame, the face colour of their
// controls, centring over the main window and the selection of combo entries by name.

#include <QSize>
#include <QStringList>
#include <string>
#include <string_view>
#include <vector>

class QDialog;
class QWidget;
class TComboBox;

// A sizeable tool window with a caption bar and close button only, of the given client size,
// in the button-face colour with Arial 8 point.
void SetUpEditorWindow(QDialog &dialog, const QString &caption, QSize clientSize);

// The control's background (and, for a combo box, its drop-down list's) becomes the
// button-face colour.
void UseFaceColour(QWidget &control);

// Places `window` centred over `owner` and inside the available area of the owner's screen;
// with no owner, centred on the primary screen.
void CentreOver(QWidget &window, const QWidget *owner);

// Windows-1251 names as list entries.
QStringList ItemsFromNames(const std::vector<std::string> &names);

// Selects, from code, the first entry whose whole text equals `name` ignoring the case of
// Latin and Cyrillic letters; no entry when there is none.
void SelectEntryByText(TComboBox &combo, std::string_view name);

// The selected entry as Windows-1251 bytes; empty when no entry is selected.
std::string SelectedEntryName(const TComboBox &combo);
