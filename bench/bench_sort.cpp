// Cost of changing the order of the main window's crop list with the largest catalogue a crop
// file can list (8,191 crops): a real main window on the offscreen platform, with a crop in the
// middle selected, each Sort item chosen in turn (its handler sorts, renames the rows and
// selects that crop again), then the list painted as the event loop paints it after the
// handler (the 11 visible rows with their icons).
// Reported: the median over many choices of each order, on the wall clock and in processor
// time, and the parts of it: the sort alone (SortedPositions) and the handler without the paint.
// Goal: one 60 Hz frame (16.7 ms).

#include "model/catalogue.h"
#include "model/sort_order.h"
#include "ui/application.h"
#include "ui/frm_main.h"

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace {

constexpr int kCrops = 8191;
constexpr int kIcons = 16;
constexpr int kRuns = 15; // choices of each order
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

// The processor time this thread has used, in ms: on a machine shared with other work it
// leaves out the time spent waiting for a processor, which the wall clock counts.
double CpuMs()
{
    return static_cast<double>(std::clock()) * 1000.0 / CLOCKS_PER_SEC;
}

// 8,191 crops, as the file lists them only with names of one byte (the section list holds
// 16,384 bytes). The editors can add as many with longer names, and distinct names make the
// name order, and each row's lookup by name, work hardest: so the records are made here, with
// names of Latin and Cyrillic letters in both cases, some with a quality word, and levels and
// prices spread widely, one in ten of each unset.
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
            switch (random.bounded(3)) {
            case 0: c.Name += static_cast<char>('a' + random.bounded(26)); break;
            case 1: c.Name += static_cast<char>('A' + random.bounded(26)); break;
            default: c.Name += static_cast<char>(0xC0 + random.bounded(64)); break; // А-я
            }
        }
        c.Name += " " + std::to_string(i);
        c.Level = random.bounded(10) ? 1 + random.bounded(99) : -1;
        c.Cost = random.bounded(10) ? 1 + random.bounded(200000) : -1;
        c.Reward1 = "Iron";
        c.Reward2 = "Silk";
        c.Icon = "crop" + std::to_string(i % kIcons);
        crops.push_back(c);
    }
    return crops;
}

// A folder with the rewards and the crops' icons.
void WriteFolder(const QString &folder)
{
    const auto write = [&folder](const char *name, const std::string &bytes) {
        QFile f(QDir(folder).filePath(QLatin1String(name)));
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes.data(), static_cast<qint64>(bytes.size())) < 0) {
            std::fprintf(stderr, "bench_sort: cannot write %s\n", name);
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
        std::fprintf(stderr, "bench_sort: %d rows listed, %d expected\n", window.CorpsList->count(), kCrops);
        return 1;
    }
    window.CorpsList->SelectRow(kCrops / 2);
    window.CorpsList->SelectionShown();
    const QString selected = window.CorpsList->SelectedText();

    const struct {
        QAction *item;
        TSortOrder order;
        const char *name;
    } orders[] = {{window.mSortLevel, TSortOrder::Level, "level"},
                  {window.mSortName, TSortOrder::Name, "name"},
                  {window.mSortCost, TSortOrder::Cost, "price"},
                  {window.mSortFile, TSortOrder::File, "file"}};

    std::vector<double> all;
    std::vector<double> allCpu;
    std::vector<std::vector<double>> total(4), handler(4), sortOnly(4), cpu(4);
    for (int run = 0; run < kRuns; ++run) {
        for (std::size_t o = 0; o < 4; ++o) {
            QElapsedTimer t;
            const double cpu0 = CpuMs();
            t.start();
            orders[o].item->trigger();
            const double handled = Ms(t);
            QCoreApplication::processEvents(); // the paint the handler left for the event loop
            const double whole = Ms(t);
            cpu[o].push_back(CpuMs() - cpu0);
            allCpu.push_back(cpu[o].back());
            handler[o].push_back(handled);
            total[o].push_back(whole);
            all.push_back(whole);
            if (window.CorpsList->SelectedText() != selected || window.SortOrder() != orders[o].order) {
                std::fprintf(stderr, "bench_sort: the order or the selection went wrong\n");
                return 1;
            }

            t.restart();
            const std::vector<int> positions = SortedPositions(catalogue.CorpsData, orders[o].order);
            sortOnly[o].push_back(Ms(t));
            if (positions.size() != static_cast<std::size_t>(kCrops))
                return 1;
        }
    }

    std::printf("bench_sort\t%d crops, main window offscreen, a middle crop selected, %d choices of each order\t\t\n",
                kCrops, kRuns);
    for (std::size_t o = 0; o < 4; ++o)
        std::printf("order by %s: sort, fill, select, paint\tmedian %.2f ms, processor %.2f ms (handler %.2f ms, "
                    "sort alone %.2f ms)\t%.1f ms\t%.0f%%\n",
                    orders[o].name, Median(total[o]), Median(cpu[o]), Median(handler[o]), Median(sortOnly[o]),
                    kFrameMs, 100.0 * Median(total[o]) / kFrameMs);
    const double worst = *std::max_element(all.begin(), all.end());
    std::printf("any order, median and slowest of %zu choices\t%.2f ms, %.2f ms\t%.1f ms\t%.0f%% (%s)\n", all.size(),
                Median(all), worst, kFrameMs, 100.0 * Median(all) / kFrameMs,
                Median(all) <= kFrameMs ? "met" : "not met");
    std::printf("any order, processor time, median and most\t%.2f ms, %.2f ms\t%.1f ms\t%.0f%% (%s)\n",
                Median(allCpu), *std::max_element(allCpu.begin(), allCpu.end()), kFrameMs,
                100.0 * Median(allCpu) / kFrameMs, Median(allCpu) <= kFrameMs ? "met" : "not met");
    return 0;
}
