// startup_app FOLDER
// The program's own start-up on the catalogue in FOLDER, ended by closing the main window as
// soon as its crop list has been painted with rows. Prints one line for bench_startup:
//   painted <steady clock in ns> <window width> <window height>

#include "list_painted.h"
#include "ui/application.h"
#include "ui/frm_main.h"
#include "ui/program.h"

#include <chrono>
#include <cstdio>

int main(int argc, char **argv)
{
    TApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: startup_app FOLDER\n");
        return 2;
    }
    TListPainted probe([] {
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *frm = qobject_cast<TfrmMain *>(w)) {
                std::printf("painted %lld %d %d\n",
                            static_cast<long long>(std::chrono::nanoseconds(now).count()),
                            frm->width(), frm->height());
                std::fflush(stdout);
                frm->close();
            }
    });
    return RunProgram(QString::fromLocal8Bit(argv[1]));
}
