// startup_floor WIDTH HEIGHT
// The floor for bench_startup: a bare Qt window of the given size, shown and closed after its
// first paint. Prints the same line as startup_app:
//   painted <steady clock in ns> <window width> <window height>

#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>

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
    if (argc != 3) {
        std::fprintf(stderr, "usage: startup_floor WIDTH HEIGHT\n");
        return 2;
    }
    QMainWindow window;
    window.resize(std::atoi(argv[1]), std::atoi(argv[2]));
    TFirstPaint probe(window);
    window.show();
    return QApplication::exec();
}
