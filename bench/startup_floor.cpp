// startup_floor WIDTH HEIGHT [text]
// The floor for bench_startup: a bare Qt window of the given size, shown and closed after its
// first paint. With "text" the window shows one line of text, so that, like any window with
// text in it, it pays for starting the font system. Prints the same line as startup_app:
//   painted <steady clock in ns> <window width> <window height>

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QMainWindow>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

class TFirstPaint : public QObject {
public:
    explicit TFirstPaint(QMainWindow &window) : FWindow(window) { window.installEventFilter(this); }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (!FSeen && event->type() == QEvent::Paint) {
            FSeen = true;
            QTimer::singleShot(0, this, [this] {
                const auto now = std::chrono::steady_clock::now().time_since_epoch();
                std::printf("painted %lld %d %d\n",
                            static_cast<long long>(std::chrono::nanoseconds(now).count()),
                            FWindow.width(), FWindow.height());
                std::fflush(stdout);
                FWindow.close();
            });
        }
        return false;
    }

private:
    QMainWindow &FWindow;
    bool FSeen = false;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc != 3 && !(argc == 4 && std::strcmp(argv[3], "text") == 0)) {
        std::fprintf(stderr, "usage: startup_floor WIDTH HEIGHT [text]\n");
        return 2;
    }
    QMainWindow window;
    window.resize(std::atoi(argv[1]), std::atoi(argv[2]));
    if (argc == 4)
        window.setCentralWidget(new QLabel(QStringLiteral("Sowtally"), &window));
    TFirstPaint probe(window);
    window.show();
    return QApplication::exec();
}
