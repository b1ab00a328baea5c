#include "ui/application.h"

#include <QEvent>
#include <QMessageBox>
#include <QMetaObject>
#include <QThread>
#include <exception>
#include <new>

namespace {

TApplication::TErrorBox &ErrorBox()
{
    static TApplication::TErrorBox box;
    return box;
}

QString CurrentExceptionMessage()
{
    try {
        throw;
    } catch (const std::bad_alloc &) {
        return QStringLiteral("Out of memory.");
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Unknown error.");
    }
}

// A box opened while a widget paints would run a nested event loop in the middle of the
// paint; such errors are shown once the paint is over. Errors of other threads are shown
// by the user-interface thread.
bool MustDefer(const QObject *app, const QEvent *event)
{
    if (QThread::currentThread() != app->thread())
        return true;
    switch (event->type()) {
    case QEvent::Paint:
    case QEvent::UpdateRequest:
    case QEvent::UpdateLater:
        return true;
    default:
        return false;
    }
}

} // namespace

TApplication::TApplication(int &argc, char **argv) : QApplication(argc, argv) {}

bool TApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        const QString message = CurrentExceptionMessage();
        if (MustDefer(this, event))
            QMetaObject::invokeMethod(this, [message] { ShowError(message); }, Qt::QueuedConnection);
        else
            ShowError(message);
        return true;
    }
}

void TApplication::ShowCurrentError()
{
    ShowError(CurrentExceptionMessage());
}

void TApplication::ShowError(const QString &message)
{
    if (ErrorBox()) {
        ErrorBox()(message);
        return;
    }
    // Messages name files, whose names may hold markup.
    QMessageBox box(QMessageBox::Critical, QCoreApplication::applicationName(), message, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void TApplication::SetErrorBox(TErrorBox box)
{
    ErrorBox() = std::move(box);
}
