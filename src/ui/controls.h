#pragma once
// The controls of the program's windows, with the event rules the windows rely on:
//  1. An edit's Change fires when its text really changes, by the user or from code
//     (QLineEdit::textChanged already behaves so).
//  2. A radio button's Click fires when it becomes checked, by a user click or from code;
//     checking unchecks its siblings first, silently. Unchecking from code raises nothing;
//     a click on the checked button does nothing. A radio button is a tab stop only while
//     it is checked.
//  3. Selecting a list row or combo entry from code raises nothing; a selection by the user,
//     with mouse or keyboard, raises the list's Click or the combo box's Change.
// "No row selected" is read from the selection, never from Qt's current row.

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QRect>
#include <QStringList>
#include <vector>

class TListBox : public QListWidget {
    Q_OBJECT
public:
    explicit TListBox(QWidget *parent = nullptr);

    int SelectedRow() const;          // -1 when no row is selected
    QString SelectedText() const;     // empty when no row is selected
    void SelectRow(int row);          // from code: raises nothing; -1 or out of range selects nothing
    void SetItems(const QStringList &items); // replaces every row; nothing selected
    void AddRow(const QString &text);
    void DeleteRow(int row);          // raises nothing; leaves nothing selected

signals:
    void Click();
    void DblClick();

protected:
    void mousePressEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex &index,
                                                         const QEvent *event) const override;
};

// A drop-down list: the user picks an entry and cannot type.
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

signals:
    void Click();
    void DblClick();

protected:
    void mouseDoubleClickEvent(QMouseEvent *e) override;
};

class TLabel : public QLabel {
    Q_OBJECT
public:
    explicit TLabel(const QString &text, QWidget *parent = nullptr);

signals:
    void Click();
    void DblClick();

protected:
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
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
    enum Edge { Left = 1, Top = 2, Right = 4, Bottom = 8 };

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
