#pragma once
// The ways to the link copies that need no mouse. The mouse makes a copy with a click or
// double-click on one of nine controls of the main window, five of which (the images and the
// labels) never take the keyboard focus.
//
// TLinkMenus: a control that takes the focus gets a menu of copies, opened by the keyboard (the
// context-menu key, or Shift+F10) while the control has the focus: its own copy, if it makes
// one, and the copies of the controls beside it, the first usable one highlighted. An edit's
// menu keeps its standard items above them. The menu is only the keyboard's: what the mouse's right button does stays as it was.
//
// SetAccessibleCopy: an image or a label that copies when clicked offers an assistive
// technology the standard press action, which makes the same copy; a radio button that copies
// when double-clicked keeps its toggle action and offers the copy as the action
// "Копировать ссылку". (A list keeps Qt's own interface, whose table and selection an added
// action would cost: its copy is in its keyboard menu.)

#include <QObject>
#include <QPoint>
#include <QString>
#include <functional>
#include <map>
#include <vector>

class QWidget;

struct TLinkCopy {
    QString Caption;                 // the menu item's text; empty: a separator (nothing else is read)
    std::function<bool()> Available; // false while the copy would do nothing: the item is disabled
    std::function<void()> Make;      // makes the copy, once
};

class TLinkMenus : public QObject {
public:
    explicit TLinkMenus(QObject *parent = nullptr) : QObject(parent) {}

    // The menu of `control`, its copies in menu order. `control` must outlive this object or
    // be given no menu.
    void SetMenu(QWidget *control, std::vector<TLinkCopy> copies);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Pops the menu of `control` up at `globalPos`; it runs on in the event loop, and the item
    // chosen makes its copy. Nothing happens while another menu is open.
    void ShowMenu(QWidget *control, QPoint globalPos);

    std::map<QWidget *, std::vector<TLinkCopy>> FMenus;
};

// Gives `control`, a TImage, TLabel or TRadioButton, an accessible action that runs `copy`. Its
// accessible name stays what QWidget::accessibleName() says; while that is empty, a label is
// named by its text and a radio button by its caption. To take effect, call it before anything
// asks for the control's accessible interface (setting its accessible name does): Qt keeps the
// first interface it made.
void SetAccessibleCopy(QWidget *control, std::function<void()> copy);
