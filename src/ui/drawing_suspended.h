#pragma once
// Drawing of a widget and its children is suspended while the guard lives, and resumed (with
// one repaint) when it goes, also when a handler leaves by an error.

#include <QWidget>

class TDrawingSuspended {
public:
    explicit TDrawingSuspended(QWidget *widget) : FWidget(widget), FWasEnabled(widget->updatesEnabled())
    {
        FWidget->setUpdatesEnabled(false);
    }
    ~TDrawingSuspended() { FWidget->setUpdatesEnabled(FWasEnabled); }
    TDrawingSuspended(const TDrawingSuspended &) = delete;
    TDrawingSuspended &operator=(const TDrawingSuspended &) = delete;

private:
    QWidget *FWidget;
    bool FWasEnabled;
};
