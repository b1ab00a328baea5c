// The program as it runs: the main window made, shown and filled, and the editors made when the
// Edit menu first opens them, the same editor each time after.

#include "ui/program.h"

#include "support/window_fixture.h"

#include <QThread>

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

// Chooses `item` of `menu` with the mouse, as a user does.
void ChooseIn(TfrmMain &w, QMenu *menu, QAction *item)
{
    QTest::mouseClick(w.MainMenu, Qt::LeftButton, {}, w.MainMenu->actionGeometry(menu->menuAction()).center());
    ASSERT_TRUE(menu->isVisible());
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
}

} // namespace

using Program = TUiFixture;

TEST_F(Program, TheEditorsAreMadeWhenTheEditMenuFirstOpensThemAndOnlyOnce)
{
    WriteCatalogue("", "");
    ExpectModalNamed(QStringLiteral("frmCorps"));
    ExpectModalNamed(QStringLiteral("frmRewards"));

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
            QDialog *dialog = nullptr;
            WithModal<QDialog>([&] { ChooseIn(*w, w->mEdit, item); }, [&](QDialog &shown) {
                dialog = &shown;
                shown.close();
            });
            opened.push_back(dialog);
            kinds.push_back(qobject_cast<TfrmCorps *>(dialog)     ? "corps"
                            : qobject_cast<TfrmRewards *>(dialog) ? "rewards"
                                                                  : "none");
        }
        w->close();
    });
    started.start();
    EXPECT_EQ(RunProgram(Folder()), 0);

    ASSERT_TRUE(ran) << "the program's window was not found";
    EXPECT_EQ(editorsAtStart, 0) << "a dialog was made before the menu asked for it";
    EXPECT_EQ(kinds, (std::vector<std::string>{"corps", "rewards", "corps", "rewards"}));
    ASSERT_EQ(opened.size(), 4u);
    EXPECT_EQ(opened[0], opened[2]);
    EXPECT_EQ(opened[1], opened[3]);
    EXPECT_TRUE(Errors.empty()) << Errors.front().toStdString();
    EXPECT_EQ(MainWindow(), nullptr) << "the window outlived the program";
}
