#pragma once
// The controls of the program's windows, with the event rules the windows rely on:
//  1. An edit's Change fires when its text really changes, by the user or from code
//     (QLineEdit::textChanged already behaves so).
//  2. A radio button's Click fires when it becomes checked, by a user click or from code;
//     checking unchecks its siblings first, silently. Unchecking from code raises nothing;
//     a click on the checked button does nothing. A radio button is a tab stop only while
//     it is checked (TRadioTabStops keeps this for a group).
//  3. Selecting a list row or combo entry from code raises nothing; a selection by the user,
//     with mouse or keyboard, raises the list's Click or the combo box's Change. So does a
//     list row selected through an assistive technology (a screen reader's select action).
// "No row selected" is read from the selection, never from Qt's current row.
//
// Mouse events follow the order Windows delivers them in: a double-click arrives as press,
// release, double-click, release (Qt's widgets get the same), and raises Click once (on the
// first release) and DblClick once. Only the left button clicks.

#include "ui/click_tracker.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QRadioButton>
#include <QRect>
#include <QStringList>
#include <vector>

// A list box with single selection. The user changes the selection only in ways that raise
// Click, once the action is over:
//  - the left button: the row under the pointer is selected on the press and follows the
//    pointer while the button is held; Click comes with the release. A press below the last
//    row, and a drag there, keep the selection. Right and middle buttons select nothing.
//  - keys that move the selection (Up, Down, Page Up/Down, Home, End, a letter that finds a
//    row); with nothing selected they start from the current row. Other keys (Left, Right,
//    Space, Enter, Escape, modifiers alone) select nothing.
//  - an assistive technology selecting a row (its select or toggle action): Click comes from
//    the event loop right after, and the row becomes the current row, as after a click.
// A click on the row whose Click was last raised raises nothing again: the window already
// shows that row, and what the user typed into it since stays. A row selected from code has
// raised no Click, so the first click on it does, unless the window says it shows it
// (SelectionShown).
// Each row tells an assistive technology what the list's row drawing (a TRowDelegate) draws
// for it, in Qt::AccessibleTextRole and Qt::AccessibleDescriptionRole.
class TListBox : public QListWidget {
    Q_OBJECT
public:
    explicit TListBox(QWidget *parent = nullptr);

    int SelectedRow() const;          // -1 when no row is selected
    QString SelectedText() const;     // empty when no row is selected
    // From code: raises nothing and scrolls the row into view; -1 or out of range selects nothing.
    void SelectRow(int row);
    void SetItems(const QStringList &items); // replaces every row; nothing selected
    void AddRow(const QString &text);
    void DeleteRow(int row);          // raises nothing; leaves nothing selected
    // The handler of the last Click ended early (an error), so the window may show the row
    // only in part: the next click on the selected row raises Click again.
    void ClickInterrupted() { FReportedRow = -1; }
    // The window has shown the selected row as its Click handler does, run from code: a click
    // on that row raises nothing.
    void SelectionShown() { FReportedRow = SelectedRow(); }
    // True when a row is selected and the window shows it (its Click ran, or SelectionShown).
    bool SelectionIsShown() const { return FReportedRow >= 0 && FReportedRow == SelectedRow(); }

signals:
    void Click();
    void DblClick();

protected:
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex &index,
                                                         const QEvent *event) const override;

private:
    // Raises Click when the user's action left a row selected that Click has not reported.
    void ReportSelection();
    // A selection made neither by the list's own mouse and key handling nor from code.
    void SelectedFromOutside();

    int FReportedRow = -1; // the row the last Click reported; -1 once code changed the selection
    bool FLeftDown = false;
    bool FInUserInput = false;  // inside the list's mouse or key handling
    unsigned FCodeChanges = 0;  // counts the changes made from code
};

// A drop-down list: the user picks an entry and cannot type. Like a TListBox's rows, its
// entries tell an assistive technology what its row drawing draws.
class TComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit TComboBox(QWidget *parent = nullptr);

    void SetItems(const QStringList &items); // nothing selected afterwards, raises nothing
    void SelectIndex(int index);             // from code: raises nothing
    QString Text() const;                    // the selected entry, or empty

signals:
    void Change();
};

class TRadioButton : public QRadioButton {
    Q_OBJECT
public:
    explicit TRadioButton(QWidget *parent = nullptr);

    // Rule 2: checking raises Click (once the sibling is unchecked); unchecking raises nothing.
    void SetChecked(bool checked);
    // The caption, shown verbatim: a "&" in it is no access key. Caption() reads it back as set.
    void SetCaption(const QString &caption);
    QString Caption() const;

signals:
    void Click();
    void DblClick();
    void CaptionChanged(); // raised by SetCaption

protected:
    // The whole rectangle of the control is the button, not only its mark and caption.
    bool hitButton(const QPoint &pos) const override;
    // A double-click raises DblClick and is no second press: the click before it has
    // already checked the button.
    void mouseDoubleClickEvent(QMouseEvent *e) override;
};

// The tab stop of a group of radio buttons: the checked button is the group's only tab stop;
// while none is checked, the first whose caption is not blank is, so that the keyboard can
// choose it as the mouse can. The others take the focus by a click only. Kept as the buttons
// toggle and as a TRadioButton's caption changes (SetCaption).
class TRadioTabStops : public QObject {
public:
    // `buttons` in tab order, each outliving this object (give it a parent they share).
    TRadioTabStops(std::vector<QAbstractButton *> buttons, QObject *parent);
    void Update();

private:
    std::vector<QAbstractButton *> FButtons;
};

class TLabel : public QLabel {
    Q_OBJECT
public:
    explicit TLabel(const QString &text, QWidget *parent = nullptr);

signals:
    void Click();
    void DblClick();

protected:
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;

private:
    TClickTracker FClicks;
};

// Keeps the edit's text to what it shows on its one line. The edit shows a line break, a zero
// byte and every other control character but the tab as a space, and so does a line or
// paragraph separator; such a character arriving by paste, drop or from code becomes that
// space in the text too. A text that goes to a catalogue file then holds no line break or
// zero byte, which the file cannot keep, and is the text the user saw.
void KeepToOneLine(QLineEdit &edit);

// A drop-down menu of the menu bar whose access keys pass over disabled items: a letter that
// only one enabled item has as its access key chooses that item, even where disabled items
// share the letter; a letter that several enabled items share moves between them. (Qt counts
// the disabled items too, and as it cannot select them, such a letter chose nothing.)
class TMenu : public QMenu {
    Q_OBJECT
public:
    TMenu(const QString &title, QWidget *parent);

protected:
    void keyPressEvent(QKeyEvent *e) override;
};

// A lowered frame around an image or the gauge.
class TBevel : public QFrame {
public:
    explicit TBevel(QWidget *parent = nullptr);
};

// Keeps children at their design rectangles (pixels at 96 dpi within a design client size)
// and moves or stretches them with the edges they are anchored to when the parent resizes.
class TAnchors {
public:
    enum Edge { Left = 1, Top = 2, Right = 4, Bottom = 8, All = Left | Top | Right | Bottom };

    explicit TAnchors(QSize designClientSize) : FDesign(designClientSize) {}
    void Place(QWidget *control, QRect designRect, int edges);
    void Apply(QSize clientSize) const;

private:
    struct TItem {
        QWidget *Control;
        QRect Design;
        int Edges;
    };
    QSize FDesign;
    std::vector<TItem> FItems;
};
