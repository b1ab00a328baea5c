// Cost of changing the order of the main window's crop list with the largest catalogue a crop
// file can list (8,191 crops): a real main window on the offscreen platform, with a crop in the
// middle selected, each Sort item chosen in turn (its handler sorts, renames the rows and
// selects that crop again), then the list painted as the event loop paints it after the
// handler (the 11 visible rows with their icons).
// Reported: the median over many choices of each order, on the wall clock and in processor
// time, and the parts of it: the sort alone (SortedPositions) and the handler without the paint.
// Goal: one 60 Hz frame (16.7 ms).

#include "bench_window.h"
#include "model/sort_order.h"
#include "ui/application.h"

#include <QAction>

using namespace Bench;

namespace {

constexpr int kCrops = 8191;
constexpr int kIcons = 16;
constexpr int kRuns = 15; // choices of each order

} // namespace

int main(int argc, char **argv)
{
    TApplication app(argc, argv);
    TMainWindowBench bench(kIcons);
    TfrmMain &window = bench.Window;
    // 8,191 crops, as the file lists them only with names of one byte (the section list holds
    // 16,384 bytes). The editors can add as many with longer names, and distinct names make the
    // name order, and each row's lookup by name, work hardest; one in ten levels and prices unset.
    bench.List(MixedCrops(kCrops, kIcons, TLetters::LatinAndCyrillic, TUnset::OneInTen));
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
            TStopwatch t;
            orders[o].item->trigger();
            const double handled = t.Wall();
            QCoreApplication::processEvents(); // the paint the handler left for the event loop
            const double whole = t.Wall();
            cpu[o].push_back(t.Cpu());
            allCpu.push_back(cpu[o].back());
            handler[o].push_back(handled);
            total[o].push_back(whole);
            all.push_back(whole);
            if (window.CorpsList->SelectedText() != selected || window.SortOrder() != orders[o].order) {
                std::fprintf(stderr, "bench_sort: the order or the selection went wrong\n");
                return 1;
            }

            t.Restart();
            const std::vector<int> positions = SortedPositions(bench.Catalogue.CorpsData, orders[o].order);
            sortOnly[o].push_back(t.Wall());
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
    std::printf("any order, median and slowest of %zu choices\t%.2f ms, %.2f ms\t%.1f ms\t%s\n", all.size(),
                Median(all), Most(all), kFrameMs, GoalRatio(Median(all), kFrameMs).c_str());
    std::printf("any order, processor time, median and most\t%.2f ms, %.2f ms\t%.1f ms\t%s\n", Median(allCpu),
                Most(allCpu), kFrameMs, GoalRatio(Median(allCpu), kFrameMs).c_str());
    return 0;
}
