// Cost of a keystroke in the crop list's filter bar with the largest catalogue a crop file can
// list (8,191 crops): a real main window on the offscreen platform, the bar opened with Ctrl+F,
// each key delivered to the window as the platform delivers it (the bar filters at once),
// then the list painted as the event loop paints it after the key (the visible rows with their
// icons). The keys type a Latin letter, a Cyrillic one, Ё (matching е), rub them out with
// Backspace down to an empty bar (every crop listed again), and Escape.
// Reported: the median and the slowest keystroke on the wall clock, the median in processor
// time, and the filter alone (TNameFilter over every name).
// Goal: one 60 Hz frame (16.7 ms) median, two in the slowest run.

#include "bench_window.h"
#include "model/cp1251.h"
#include "model/name_filter.h"
#include "ui/application.h"

#include <QAction>
#include <QTest>
#include <QWindow>

using namespace Bench;

namespace {

constexpr int kCrops = 8191;
constexpr int kIcons = 16;
constexpr int kRuns = 15; // rounds of the key sequence

struct TKey {
    Qt::Key key;
    QString text;
};

} // namespace

int main(int argc, char **argv)
{
    TApplication app(argc, argv);
    TMainWindowBench bench(kIcons);
    TfrmMain &window = bench.Window;
    // As bench_sort's, with ё and Ё among the letters and every level and price set.
    bench.List(MixedCrops(kCrops, kIcons, TLetters::WithYo, TUnset::None));
    window.activateWindow();
    QApplication::setActiveWindow(&window);
    QWindow *platformWindow = window.windowHandle();
    const auto press = [platformWindow](const TKey &k, Qt::KeyboardModifiers modifiers = {}) {
        QTest::sendKeyEvent(QTest::Press, platformWindow, k.key, k.text, modifiers);
        QTest::sendKeyEvent(QTest::Release, platformWindow, k.key, k.text, modifiers);
    };

    // Ctrl+F, a, ж, ё, then Backspace three times (the last one lists every crop), Escape on the
    // empty bar (closing it), and Ctrl+F again for the next round.
    const TKey typed[] = {{Qt::Key_A, QStringLiteral("a")},
                          {static_cast<Qt::Key>(0x0416), QStringLiteral("ж")},
                          {static_cast<Qt::Key>(0x0401), QStringLiteral("ё")},
                          {Qt::Key_Backspace, QString()},
                          {Qt::Key_Backspace, QString()},
                          {Qt::Key_Backspace, QString()}};
    std::vector<double> wall, cpu, full, fullCpu;
    std::vector<int> rowsSeen;
    for (int run = 0; run < kRuns; ++run) {
        press({Qt::Key_F, QString()}, Qt::ControlModifier);
        QCoreApplication::processEvents();
        if (QApplication::focusWidget() != window.FilterBar) {
            std::fprintf(stderr, "bench_filter: Ctrl+F did not open the bar\n");
            return 1;
        }
        for (const TKey &k : typed) {
            TStopwatch t;
            press(k);
            QCoreApplication::processEvents(); // the paint the key left for the event loop
            wall.push_back(t.Wall());
            cpu.push_back(t.Cpu());
            if (window.FilterBar->text().isEmpty()) {
                full.push_back(wall.back());
                fullCpu.push_back(cpu.back());
            }
            if (run == 0)
                rowsSeen.push_back(window.CorpsList->count());
        }
        press({Qt::Key_Escape, QStringLiteral("\x1b")});
        QCoreApplication::processEvents();
    }
    if (window.FilterBar->isVisible() || window.CorpsList->count() != kCrops || rowsSeen.back() != kCrops) {
        std::fprintf(stderr, "bench_filter: the bar or the list ended wrong\n");
        return 1;
    }

    // The filter alone: one pass over every name for a two-letter text.
    std::vector<double> filterOnly;
    int matched = 0;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer t;
        t.start();
        const TNameFilter filter(ToCp1251(QStringLiteral("aЖ")));
        matched = 0;
        for (const TCorps &c : bench.Catalogue.CorpsData)
            matched += filter.Matches(c.Name) ? 1 : 0;
        filterOnly.push_back(Ms(t));
    }

    std::printf("bench_filter\t%d crops, main window offscreen, %d rounds of 6 keys in the filter bar\t\t\n", kCrops,
                kRuns);
    std::printf("rows after a / aж / aжё / back / back / back (first round)\t%d / %d / %d / %d / %d / %d\t\t\n",
                rowsSeen[0], rowsSeen[1], rowsSeen[2], rowsSeen[3], rowsSeen[4], rowsSeen[5]);
    std::printf("a keystroke: filter, list, paint; median of %zu\t%.2f ms (processor %.2f ms; filter alone %.2f ms)"
                "\t%.1f ms\t%s\n",
                wall.size(), Median(wall), Median(cpu), Median(filterOnly), kFrameMs,
                GoalRatio(Median(wall), kFrameMs).c_str());
    std::printf("slowest keystroke of %zu (the bar emptied, all %d rows back: median %.2f ms, processor %.2f ms)"
                "\t%.2f ms\t%.1f ms\t%s\n",
                wall.size(), kCrops, Median(full), Median(fullCpu), Most(wall), 2 * kFrameMs,
                GoalRatio(Most(wall), 2 * kFrameMs).c_str());
    return 0;
}
