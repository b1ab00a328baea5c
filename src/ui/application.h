#pragma once
// The application object. An error raised inside an event handler ends that handler and is
// shown in the error box titled with the application's name; the program goes on.
//
// Qt's own code does not unwind: an error passing through it skips its clean-up (a menu that
// stays blocked, a painter left open). Every handler is therefore run through RunHandler,
// which stops the error at the handler. notify() catches what still escapes.

#include <QApplication>
#include <QObject>
#include <QString>
#include <functional>

class TApplication : public QApplication {
    Q_OBJECT
public:
    TApplication(int &argc, char **argv);

    // Catches what a handler throws: std::exception (its what() is UTF-8) or anything else.
    bool notify(QObject *receiver, QEvent *event) override;

    // Shows the message of the error being handled (call only inside a catch block).
    static void ShowCurrentError();

    // Shows `message` in the error box. The box is modal, titled with the application's name.
    static void ShowError(const QString &message);

    // Replaces the error box, for tests; an empty function restores the real box.
    using TErrorBox = std::function<void(const QString &message)>;
    static void SetErrorBox(TErrorBox box);
};

// Runs an event handler; an error it raises ends it and is shown in the error box.
// True when the handler ran to its end.
template <class THandler>
bool RunHandler(THandler &&handler) noexcept
{
    try {
        handler();
        return true;
    } catch (...) {
        TApplication::ShowCurrentError();
        return false;
    }
}

// Binds an event of a control to a window's handler, as Qt's examples connect a signal to a
// member function: whenever `control` emits `event`, `handler` runs on `window` through
// RunHandler with the control as its sender. A handler that ends by an error runs
// `interrupted` on the control afterwards, when one is given.
//   BindHandler(OK, &QPushButton::clicked, this, &TfrmCorps::OKClick);
template <class TControl, class TEvent, class TWindow, class THandlerClass>
void BindHandler(TControl *control, TEvent event, TWindow *window, void (THandlerClass::*handler)(QObject *),
                 void (TControl::*interrupted)() = nullptr)
{
    QObject::connect(control, event, window, [control, window, handler, interrupted] {
        if (!RunHandler([&] { (window->*handler)(control); }) && interrupted)
            (control->*interrupted)();
    });
}
