#pragma once
// The modal name prompt of the editors.

#include <QString>
#include <string>

class QWidget;

// Shows a modal dialog centred on the screen of `parent`, titled `title`, with `prompt` above
// an edit that holds `preset` (Windows-1251) all selected, at most 255 characters, and the
// buttons "OK" (default) and "Cancel". The edit keeps to one line (KeepToOneLine): a line break
// pasted into it becomes a space. Returns the edited text in Windows-1251, a character the code
// page cannot hold becoming "?"; returns `preset` unchanged when the dialog is cancelled or
// closed.
std::string InputBox(QWidget *parent, const QString &title, const QString &prompt, const std::string &preset);
