// Cost of a keystroke in the crop list's filter bar with the largest catalogue a crop file can
// list (8,191 crops): a real main window on the offscreen platform, the bar opened with Ctrl+F,
// each key delivered to the window as the platform delivers it (the bar filters at once),
// then the list painted as the event loop paints it after the key (the visible rows with their
// icons). The keys type a Latin letter, a Cyrillic one, Ё (matching е), rub them out with
// Backspace down to an empty bar (every crop listed again), and Escape.
// Reported: the median and the slowest keystroke on the wall clock, the median in processor
// time, and the filter alone (TNameFilter over every name).
// Goal: one 60 Hz frame (16.7 ms) median, two in the slowest run.

#include "model/catalogue.h"
#include "model/cp1251.h"
#include "model/name_filter.h"
#include "ui/application.h"
#include "ui/frm_main.h"

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace {

constexpr int kCrops = 8191;
constexpr int kIcons = 16;
constexpr int kRuns = 15; // rounds of the key sequence
constexpr double kFrameMs = 1000.0 / 60.0;

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double Ms(const QElapsedTimer &t)
{
    return static_cast<double>(t.nsecsElapsed()) / 1e6;
}

double CpuMs()
{
    return static_cast<double>(std::clock()) * 1000.0 / CLOCKS_PER_SEC;
}

// As bench_sort's: distinct names of Latin and Cyrillic letters in both cases (ё among them),
// some with a quality word.
std::vector<TCorps> Crops()
{
    QRandomGenerator random(20);
    std::vector<TCorps> crops;
    const char *qualities[] = {"", "", "Ripe ", "Mature ", "Alternative "};
    for (int i = 0; i < kCrops; ++i) {
        TCorps c;
        c.Name = qualities[random.bounded(5)];
        const int letters = 4 + random.bounded(8);
        for (int k = 0; k < letters; ++k) {
            switch (random.bounded(4)) {
            case 0: c.Name += static_cast<char>('a' + random.bounded(26)); break;
            case 1: c.Name += static_cast<char>('A' + random.bounded(26)); break;
            case 2: c.Name += static_cast<char>(random.bounded(2) ? 0xB8 : 0xA8); break; // ё Ё
            default: c.Name += static_cast<char>(0xC0 + random.bounded(64)); break;   // А-я
            }
        }
        c.Name += " " + std::to_string(i);
        c.Level = 1 + random.bounded(99);
        c.Cost = 1 + random.bounded(200000);
        c.Reward1 = "Iron";
        c.Reward2 = "Silk";
        c.Icon = "crop" + std::to_string(i % kIcons);
        crops.push_back(c);
    }
    return crops;
}

void WriteFolder(const QString &folder)
{
    const auto write = [&folder](const char *name, const std::string &bytes) {
        QFile f(QDir(folder).filePath(QLatin1String(name)));
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes.data(), static_cast<qint64>(bytes.size())) < 0) {
            std::fprintf(stderr, "bench_filter: cannot write %s\n", name);
            std::exit(1);
        }
    };
    write("corps.cfg", "[Crop]\r\nLevel=1\r\n");
    write("rewards.cfg", "[Iron]\r\nCost=1000\r\n[Silk]\r\nCost=500\r\n");
    QDir(folder).mkpath(QStringLiteral("icons/corps"));
    for (int i = 0; i < kIcons; ++i) {
        QImage icon(32, 32, QImage::Format_ARGB32);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                icon.setPixel(x, y, qRgba((x * 8 + i * 20) & 0xFF, (y * 8) & 0xFF, (x ^ y) * 8 & 0xFF, 200));
        icon.save(QDir(folder).filePath(QStringLiteral("icons/corps/crop%1.png").arg(i)));
    }
}

struct TKey {
    Qt::Key key;
    QString text;
};

} // namespace

int main(int argc, char **argv)
{
    TApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    WriteFolder(dir.path());

    TCatalogue catalogue;
    TfrmMain window(catalogue, dir.path());
    catalogue.CorpsData = Crops();
    window.RefreshCorpsList(); // as after the crop editor closes
    QCoreApplication::processEvents();
    if (window.CorpsList->count() != kCrops) {
        std::fprintf(stderr, "bench_filter: %d rows listed, %d expected\n", window.CorpsList->count(), kCrops);
        return 1;
    }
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
            QElapsedTimer t;
            const double cpu0 = CpuMs();
            t.start();
            press(k);
            QCoreApplication::processEvents(); // the paint the key left for the event loop
            wall.push_back(Ms(t));
            cpu.push_back(CpuMs() - cpu0);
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
        for (const TCorps &c : catalogue.CorpsData)
            matched += filter.Matches(c.Name) ? 1 : 0;
        filterOnly.push_back(Ms(t));
    }

    std::printf("bench_filter\t%d crops, main window offscreen, %d rounds of 6 keys in the filter bar\t\t\n", kCrops,
                kRuns);
    std::printf("rows after a / aж / aжё / back / back / back (first round)\t%d / %d / %d / %d / %d / %d\t\t\n",
                rowsSeen[0], rowsSeen[1], rowsSeen[2], rowsSeen[3], rowsSeen[4], rowsSeen[5]);
    std::printf("a keystroke: filter, list, paint; median of %zu\t%.2f ms (processor %.2f ms; filter alone %.2f ms)"
                "\t%.1f ms\t%.0f%% (%s)\n",
                wall.size(), Median(wall), Median(cpu), Median(filterOnly), kFrameMs, 100.0 * Median(wall) / kFrameMs,
                Median(wall) <= kFrameMs ? "met" : "not met");
    const double worst = *std::max_element(wall.begin(), wall.end());
    std::printf("slowest keystroke of %zu (the bar emptied, all %d rows back: median %.2f ms, processor %.2f ms)"
                "\t%.2f ms\t%.1f ms\t%.0f%% (%s)\n",
                wall.size(), kCrops, Median(full), Median(fullCpu), worst, 2 * kFrameMs, 100.0 * worst / (2 * kFrameMs),
                worst <= 2 * kFrameMs ? "met" : "not met");
    return 0;
}
