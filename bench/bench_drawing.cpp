// Cost of drawing one full visible list: the main window's crop list, 11 rows of height 21 and
// width 169, each with a 19-pixel icon resampled afresh from a 32 x 32 PNG (decoding is cached,
// as in the program). Reports the median over several runs for
//   rows:     DrawListItem for the 11 rows on an image (the row drawing alone);
//   icons:    the 11 GetScaledIcon calls alone (cache search and resampling);
//   delegate: a QListWidget with the row delegate painted into an image (Qt's view machinery
//             included).
// Goal: far below a 60 Hz frame (16 ms).

#include "model/catalogue.h"
#include "render/fonts.h"
#include "render/icon_store.h"
#include "render/row_delegate.h"
#include "render/utils.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QListWidget>
#include <QPainter>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kRows = 11;
constexpr int kRowHeight = 21;
constexpr int kWidth = 169;
constexpr int kRuns = 15;
constexpr int kRepeats = 200; // full lists per run

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void MakeIcons(const QString &folder, TCatalogue &catalogue)
{
    QDir().mkpath(folder + "/icons/corps");
    for (int i = 0; i < kRows; ++i) {
        QImage icon(32, 32, QImage::Format_ARGB32);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                icon.setPixel(x, y, qRgba((x * 8 + i * 20) & 0xFF, (y * 8) & 0xFF, (x ^ y) * 8 & 0xFF, 200));
        const std::string name = "crop" + std::to_string(i);
        icon.save(folder + "/icons/corps/" + QString::fromStdString(name) + ".png");
        catalogue.CorpsData.push_back(
            {i + 3, (i % 2 ? "Ripe Crop " : "Crop ") + std::to_string(i), 1250 + i * 3711, "", "", false, name});
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    InstallFontSubstitutes();

    QTemporaryDir dir;
    TCatalogue catalogue;
    MakeIcons(dir.path(), catalogue);
    TIconStore icons(dir.path());
    const TViewSettings view;
    const QFont font = ArialFont();

    QImage canvas(kWidth, kRows * kRowHeight, QImage::Format_RGB32);
    auto drawRows = [&] {
        QPainter p(&canvas);
        p.setFont(font);
        p.setBrush(Qt::white);
        p.setPen(Qt::black);
        for (int i = 0; i < kRows; ++i) {
            const TRowArguments a = RowArguments(TRowKind::MainCorps, catalogue.CorpsData[i].Name, catalogue);
            DrawListItem(p, QRect(0, i * kRowHeight, kWidth, kRowHeight), {i == 4, i == 4}, a.Level, a.Price,
                         a.IconName, a.Quality, a.Name, view, icons);
        }
    };
    drawRows(); // decodes the icons once, as the program's first paint does

    QListWidget list;
    list.setFont(font);
    list.setFrameShape(QFrame::NoFrame);
    list.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list.resize(kWidth, kRows * kRowHeight);
    TRowDelegate delegate(TRowKind::MainCorps, catalogue, icons, view, kRowHeight);
    delegate.Attach(list);
    for (const TCorps &c : catalogue.CorpsData)
        list.addItem(QString::fromStdString(c.Name));
    list.item(4)->setSelected(true);
    list.show();
    QImage listImage(list.viewport()->size(), QImage::Format_RGB32);
    auto paintList = [&] { list.viewport()->render(&listImage); };
    paintList();

    auto measure = [](auto &&work) {
        std::vector<double> perList;
        for (int run = 0; run < kRuns; ++run) {
            QElapsedTimer timer;
            timer.start();
            for (int r = 0; r < kRepeats; ++r)
                work();
            perList.push_back(timer.nsecsElapsed() / 1e3 / kRepeats);
        }
        return Median(perList);
    };
    const double rows = measure(drawRows);
    const double listed = measure(paintList);
    const double scaled = measure([&] {
        for (int i = 0; i < kRows; ++i)
            icons.GetScaledIcon(catalogue.CorpsData[i].Icon, kRowHeight - 2);
    });
    std::printf("bench_drawing: one visible list of %d rows (%dx%d, 19-px icons from 32x32 PNG)\n", kRows, kWidth,
                kRowHeight);
    std::printf("  rows (DrawListItem x %d):   median %.1f us per list (%d runs x %d lists)\n", kRows, rows, kRuns,
                kRepeats);
    std::printf("  icons (GetScaledIcon x %d):  median %.1f us per list\n", kRows, scaled);
    std::printf("  delegate (QListWidget paint): median %.1f us per list\n", listed);
    std::printf("  60 Hz frame budget 16000 us: rows use %.2f%%, delegate %.2f%%\n", rows / 160.0, listed / 160.0);
    return 0;
}
