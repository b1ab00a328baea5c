// Autosave with the largest catalogue the lists can hold (8,191 crops): a real main window and
// crop editor on the offscreen platform, the editor's "set" pressed with Autosave checked.
//
// Reported: File -> Save of the catalogue, and one "set" that Autosave saves, each as the
// median of kRuns on the wall clock and in processor time; then a burst of kBurst "set"
// clicks that arrive every kGapMs as a quick user's would, queued while the window is busy
// (posted from another thread, each after a new price is typed): how long the window stays
// busy after the last click, until the file holds the last price.
// Goals: a "set" with Autosave costs no more than File -> Save; the burst leaves the window
// busy for at most one second after its last click.
//
// bench_autosave --once set|save runs one operation, for a profiler.

#include "bench_window.h"
#include "storage/catalogue_files.h"
#include "storage/profile_file.h"
#include "ui/application.h"
#include "ui/frm_corps.h"

#include <QAction>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QThread>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

using namespace Bench;

namespace {

constexpr int kCrops = 8191;
constexpr int kRuns = 5;
constexpr int kBurst = 100;
constexpr int kGapMs = 10;

std::vector<TCorps> Crops()
{
    std::vector<TCorps> crops;
    for (int i = 0; i < kCrops; ++i)
        crops.push_back(TCorps{i % 90 + 1, "Ripe Crop " + std::to_string(i), 100 + i, "Iron", "Silk", i % 2 == 1,
                               "none"});
    return crops;
}

// The price of the crop in the middle as the crop file on disk holds it.
int PriceOnDisk(const QString &folder)
{
    const TProfileFile file(QDir(folder).filePath(QStringLiteral("corps.cfg")));
    return file.ReadInteger("Ripe Crop " + std::to_string(kCrops / 2), "Cost", -1);
}

void PostClick(QPushButton *button)
{
    const QPointF at = QRectF(button->rect()).center();
    const QPointF global = button->mapToGlobal(at);
    QCoreApplication::postEvent(button, new QMouseEvent(QEvent::MouseButtonPress, at, global, Qt::LeftButton,
                                                        Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(button, new QMouseEvent(QEvent::MouseButtonRelease, at, global, Qt::LeftButton,
                                                        Qt::NoButton, Qt::NoModifier));
}

} // namespace

int main(int argc, char **argv)
{
    TApplication app(argc, argv);
    TMainWindowBench bench(0);
    TfrmMain &window = bench.Window;
    TfrmCorps editor(window.Context(), &window);
    window.SetEditors(&editor, nullptr);
    bench.List(Crops());
    window.mAutoSave->setChecked(true);
    editor.show(); // not modal: the bench drives it from here
    QCoreApplication::processEvents();
    editor.CorpsList->SelectRow(kCrops / 2);
    editor.CorpsListClick(editor.CorpsList);
    int price = 5000;
    const auto typePrice = [&] { editor.CorpsCost->setText(QString::number(++price)); };

    if (argc == 3 && std::strcmp(argv[1], "--once") == 0) {
        typePrice();
        if (std::strcmp(argv[2], "set") == 0)
            editor.OK->click();
        else
            window.mSave->trigger();
        return PriceOnDisk(bench.Folder()) == price ? 0 : 1;
    }

    std::vector<double> saveWall, saveCpu, setWall, setCpu, plainCpu;
    for (int run = 0; run < kRuns; ++run) {
        // The "set" itself, Autosave off.
        window.mAutoSave->setChecked(false);
        typePrice();
        TStopwatch t;
        editor.OK->click();
        QCoreApplication::processEvents();
        plainCpu.push_back(t.Cpu());
        window.mAutoSave->setChecked(true);

        typePrice();
        t.Restart();
        editor.OK->click();
        QCoreApplication::processEvents();
        setWall.push_back(t.Wall());
        setCpu.push_back(t.Cpu());

        t.Restart();
        window.mSave->trigger();
        QCoreApplication::processEvents();
        saveWall.push_back(t.Wall());
        saveCpu.push_back(t.Cpu());
        if (PriceOnDisk(bench.Folder()) != price) {
            std::fprintf(stderr, "bench_autosave: the price was not saved\n");
            return 1;
        }
    }

    // The burst: a new price typed and "set" clicked every kGapMs, queued while the window is busy.
    std::atomic<bool> posted{false};
    QElapsedTimer clock;
    std::atomic<qint64> lastPostNs{0};
    const int last = price + kBurst;
    clock.start();
    std::thread user([&] {
        for (int i = 1; i <= kBurst; ++i) {
            const int value = price + i;
            QMetaObject::invokeMethod(editor.CorpsCost, [&editor, value] {
                editor.CorpsCost->setText(QString::number(value));
            }, Qt::QueuedConnection);
            PostClick(editor.OK);
            lastPostNs = clock.nsecsElapsed();
            std::this_thread::sleep_for(std::chrono::milliseconds(kGapMs));
        }
        posted = true;
    });
    const double burstCpu0 = CpuMs();
    while (!posted || PriceOnDisk(bench.Folder()) != last) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    const double busyAfter = (clock.nsecsElapsed() - lastPostNs) / 1e6;
    const double burstCpu = CpuMs() - burstCpu0;
    user.join();

    std::printf("bench_autosave\t%d crops, main window and crop editor offscreen, %d runs each\t\t\n", kCrops, kRuns);
    std::printf("File -> Save\tmedian %.1f ms, processor %.1f ms\t\t\n", Median(saveWall), Median(saveCpu));
    const double autosaveCpu = Median(setCpu) - Median(plainCpu);
    // Processor time moves with the machine's load; the instructions of the save (callgrind,
    // --once set against --once save) are the steadier comparison.
    std::printf("\"set\" with Autosave\tmedian %.1f ms, processor %.1f ms (without Autosave %.1f ms: the "
                "Autosave %.1f ms)\tFile -> Save\tx%.2f\n",
                Median(setWall), Median(setCpu), Median(plainCpu), autosaveCpu, autosaveCpu / Median(saveCpu));
    std::printf("burst of %d \"set\" clicks %d ms apart: busy after the last\t%.0f ms (processor %.0f ms for the "
                "burst)\t1000 ms\t%s\n",
                kBurst, kGapMs, busyAfter, burstCpu, busyAfter <= 1000 ? "met" : "not met");
    return 0;
}
