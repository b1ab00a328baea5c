// screenshot_app FOLDER OUTPUT CROP COUNT
// Runs the program's own start-up on the catalogue in FOLDER and, once the crop list has been
// painted with its rows, uses the window as a user would: clicks the row CROP (its name as
// listed, UTF-8), clicks into the count field and types COUNT. Then saves a picture of the main
// window to OUTPUT, prints the two results and closes the window. Used by tools/screenshot.sh.

#include "list_painted.h"
#include "ui/application.h"
#include "ui/frm_main.h"
#include "ui/program.h"

#include <QLineEdit>
#include <QPixmap>
#include <QTest>

#include <cstdio>

int main(int argc, char **argv)
{
    TApplication app(argc, argv);
    if (argc != 5) {
        std::fprintf(stderr, "usage: screenshot_app FOLDER OUTPUT CROP COUNT\n");
        return 2;
    }
    const QString output = QString::fromLocal8Bit(argv[2]);
    const QString crop = QString::fromUtf8(argv[3]);
    const QString count = QString::fromUtf8(argv[4]);
    int failure = 0;

    TListPainted probe([&] {
        TfrmMain *frm = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *f = qobject_cast<TfrmMain *>(w))
                frm = f;
        if (!frm)
            return;
        frm->activateWindow();
        if (!QTest::qWaitForWindowActive(frm, 5000))
            std::fprintf(stderr, "screenshot_app: the window did not become active\n");
        const QList<QListWidgetItem *> rows = frm->CorpsList->findItems(crop, Qt::MatchExactly);
        if (rows.isEmpty()) {
            std::fprintf(stderr, "screenshot_app: no crop named \"%s\" in the list\n", argv[3]);
            failure = 1;
        } else {
            frm->CorpsList->scrollToItem(rows.first());
            QTest::mouseClick(frm->CorpsList->viewport(), Qt::LeftButton, {},
                              frm->CorpsList->visualItemRect(rows.first()).center());
            QTest::mouseClick(frm->CorpsCount, Qt::LeftButton);
            QTest::keyClicks(frm->CorpsCount, count);
            QTest::qWait(300);
            if (frm->grab().save(output)) {
                std::printf("%s: %s; results %s and %s\n", argv[2], argv[3],
                            frm->RewardCount->text().toUtf8().constData(),
                            frm->CorpsOptimal->text().toUtf8().constData());
            } else {
                std::fprintf(stderr, "screenshot_app: cannot write %s\n", argv[2]);
                failure = 1;
            }
        }
        frm->close();
    });
    const int result = RunProgram(QString::fromLocal8Bit(argv[1]));
    return failure ? failure : result;
}
