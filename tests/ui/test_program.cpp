// The program as it runs: the main window made, shown and filled, and the editors made when the
// Edit menu first opens them, the same editor each time after.

#include "ui/application.h"
#include "ui/frm_corps.h"
#include "ui/frm_main.h"
#include "ui/frm_rewards.h"
#include "ui/program.h"

#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TfrmMain *MainWindow()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *frm = qobject_cast<TfrmMain *>(w))
            return frm;
    return nullptr;
}

// Chooses `item` of `menu` with the mouse, as a user does, and returns the modal dialog it
// showed, closed again as its caption bar's close button closes it; null when none showed.
QDialog *OpenAndClose(TfrmMain &w, QMenu *menu, QAction *item)
{
    QPointer<QDialog> shown;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        poll.stop();
        shown = dialog;
        dialog->close();
    });
    poll.start();
    QTest::mouseClick(w.MainMenu, Qt::LeftButton, {}, w.MainMenu->actionGeometry(menu->menuAction()).center());
    if (menu->isVisible())
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
    poll.stop();
    return shown;
}

} // namespace

TEST(Program, TheEditorsAreMadeWhenTheEditMenuFirstOpensThemAndOnlyOnce)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const char *name : {"corps.cfg", "rewards.cfg"}) {
        QFile f(dir.filePath(QLatin1String(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    std::vector<QString> errors;
    TApplication::SetErrorBox([&](const QString &message) { errors.push_back(message); });

    bool ran = false;
    int editorsAtStart = -1;
    std::vector<QDialog *> opened;
    std::vector<std::string> kinds;
    // The window loads the catalogue in a round of events of its own, before the program has
    // given it its editors; the user acts once the program's event loop runs.
    QTimer started;
    started.setInterval(5);
    QObject::connect(&started, &QTimer::timeout, [&] {
        TfrmMain *w = MainWindow();
        if (!w || QThread::currentThread()->loopLevel() < 1)
            return;
        started.stop();
        ran = true;
        editorsAtStart = static_cast<int>(w->findChildren<QDialog *>().size());
        w->activateWindow();
        if (!QTest::qWaitForWindowActive(w))
            ADD_FAILURE() << "the window did not become active";
        for (QAction *item : {w->mCorps, w->mRewards, w->mCorps, w->mRewards}) {
            QDialog *dialog = OpenAndClose(*w, w->mEdit, item);
            opened.push_back(dialog);
            kinds.push_back(qobject_cast<TfrmCorps *>(dialog)     ? "corps"
                            : qobject_cast<TfrmRewards *>(dialog) ? "rewards"
                                                                  : "none");
        }
        w->close();
    });
    started.start();
    EXPECT_EQ(RunProgram(dir.path()), 0);
    TApplication::SetErrorBox({});

    ASSERT_TRUE(ran) << "the program's window was not found";
    EXPECT_EQ(editorsAtStart, 0) << "a dialog was made before the menu asked for it";
    EXPECT_EQ(kinds, (std::vector<std::string>{"corps", "rewards", "corps", "rewards"}));
    ASSERT_EQ(opened.size(), 4u);
    EXPECT_EQ(opened[0], opened[2]);
    EXPECT_EQ(opened[1], opened[3]);
    EXPECT_TRUE(errors.empty()) << errors.front().toStdString();
    EXPECT_EQ(MainWindow(), nullptr) << "the window outlived the program";
}
