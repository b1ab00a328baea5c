#pragma once
// The application object. An error raised inside an event handler ends that handler and is
// shown in the error box titled with the application's name; the program goes on.

#include <QApplication>
#include <QString>
#include <functional>

class TApplication : public QApplication {
    Q_OBJECT
public:
    TApplication(int &argc, char **argv);

    // Catches what a handler throws: std::exception (its what() is UTF-8) or anything else.
    bool notify(QObject *receiver, QEvent *event) override;

    // Shows `message` in the error box. The box is modal, titled with the application's name.
    static void ShowError(const QString &message);

    // Replaces the error box, for tests; an empty function restores the real box.
    using TErrorBox = std::function<void(const QString &message)>;
    static void SetErrorBox(TErrorBox box);
};
