#pragma once
// Runs a function once, from the event loop, right after the main window's crop list (the
// list widget named CorpsList) has finished a paint that showed at least one row. Watches the
// whole application, so it can be installed before the window exists.

#include <QCoreApplication>
#include <QEvent>
#include <QListWidget>
#include <QTimer>

#include <functional>
#include <utility>

class TListPainted : public QObject {
public:
    explicit TListPainted(std::function<void()> then) : FThen(std::move(then))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!FSeen && event->type() == QEvent::Paint) {
            auto *list = qobject_cast<QListWidget *>(watched->parent());
            if (list && list->viewport() == watched && list->count() > 0
                && list->objectName() == QLatin1String("CorpsList")) {
                FSeen = true;
                // Queued, so that it runs once this paint is over.
                QTimer::singleShot(0, this, FThen);
            }
        }
        return false;
    }

private:
    std::function<void()> FThen;
    bool FSeen = false;
};
