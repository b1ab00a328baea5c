#pragma once
// An edit's menu of standard items, as QLineEdit::createStandardContextMenu makes it (the same
// items, texts, states and actions; each item is named after its theme icon: edit-undo,
// edit-redo, edit-cut, edit-copy, edit-paste, edit-delete, select-all), except that Paste is
// enabled whenever the edit is writable. Qt's own menu asks the clipboard whether it holds text, and on X11 that
// question waits for the program that owns the clipboard: 15 s when it never answers. This menu
// asks the clipboard nothing; Paste on an empty clipboard pastes nothing.

class QLineEdit;
class QMenu;

// A new menu, owned by the caller, whose items act on `edit`.
QMenu *CreateEditMenu(QLineEdit *edit);
