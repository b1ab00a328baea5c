// Cost of drawing one full visible list: the main window's crop list, 11 rows of height 21 and
// width 169, each with a 19-pixel icon resampled afresh from a 32 x 32 PNG (decoding is cached,
// as in the program). Reports the median over several runs for
//   rows:     DrawListItem for the 11 rows on an image (the row drawing alone);
//   icons:    the 11 GetScaledIcon calls alone (cache search and resampling);
//   delegate: a QListWidget with the row delegate painted into an image (Qt's view machinery
//             included).
// Goal: far below a 60 Hz frame (16 ms).
//
// Then the costs of the worst icon the store accepts: 256 x 256 pixels of 16-bit RGBA noise
// (which does not compress), with compressed text chunks that would inflate to gigabytes
// filling the file up to the 1 MiB bound. Reported: the time of its first request (read,
// chunk check, decode, conversion), the peak memory that request takes, the bytes the cache
// keeps for it, and a list of 11 rows that all show such icons. Then a file of under 1 MiB
// whose one pixel hides a gigabyte of compressed zeros: what the store takes to refuse it, and
// what Qt's decoder alone takes when handed it. Then the crop list paged through from top to
// bottom with 4,095 crops that each have their own 256 x 256 icon: the peak memory and the
// time per page. Last, the lookup of names that have no file in a folder of 20,000 icons.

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

#include <QFile>
#include <QImageReader>
#include <QRandomGenerator>

#include <zlib.h>

#include <algorithm>
#include <cstring>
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

QByteArray Chunk(const char *type, const QByteArray &data)
{
    QByteArray chunk;
    const auto put = [&chunk](quint32 v) {
        for (int i = 3; i >= 0; --i)
            chunk.append(static_cast<char>(v >> (8 * i)));
    };
    put(static_cast<quint32>(data.size()));
    const QByteArray body = QByteArray(type, 4) + data;
    chunk += body;
    quint32 crc = 0xFFFFFFFFu;
    for (const char c : body) {
        crc ^= static_cast<unsigned char>(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    put(~crc);
    return chunk;
}

// The largest file the store takes: a 16-bit RGBA noise icon of the largest side, then
// compressed text chunks (each about 7.5 KB that inflate to 7.7 MB) up to the file bound.
struct TWorstIcon {
    QByteArray Png;
    int TextChunks = 0;
    qint64 TextBytes = 0;
};

constexpr qint64 kInflatedText = 7700000;

TWorstIcon WorstAcceptedIcon(int seed)
{
    QImage noise(TIconStore::kMaxIconSide, TIconStore::kMaxIconSide, QImage::Format_RGBA64);
    QRandomGenerator random(seed);
    for (int y = 0; y < noise.height(); ++y)
        random.fillRange(reinterpret_cast<quint32 *>(noise.scanLine(y)), noise.bytesPerLine() / 4);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    noise.save(&buffer, "PNG");
    static const QByteArray bomb =
        Chunk("zTXt", QByteArray("Comment\0\0", 9) + qCompress(QByteArray(kInflatedText, 'a'), 9).mid(4));
    TWorstIcon worst;
    const int iend = png.size() - 12;
    QByteArray texts;
    while (png.size() + texts.size() + bomb.size() <= TIconStore::kMaxIconFileBytes) {
        texts += bomb;
        ++worst.TextChunks;
    }
    worst.TextBytes = texts.size();
    png.insert(iend, texts);
    worst.Png = png;
    return worst;
}

// Resident and peak resident memory of this process, in KiB (Linux; 0 elsewhere).
long StatusKiB(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(static_cast<int>(std::strlen(field))).trimmed().split(' ').value(0).toLong();
    return 0;
}

// Resets the peak that StatusKiB("VmHWM:") reports to the present resident size.
void ResetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

void WorstIcons(const TViewSettings &view, const QFont &font)
{
    QTemporaryDir dir;
    QDir().mkpath(dir.path() + "/icons/corps");
    TCatalogue catalogue;
    TWorstIcon worst;
    for (int i = 0; i < kRows; ++i) {
        worst = WorstAcceptedIcon(i);
        const QByteArray &png = worst.Png;
        const std::string name = "worst" + std::to_string(i);
        QFile f(dir.path() + "/icons/corps/" + QString::fromStdString(name) + ".png");
        f.open(QIODevice::WriteOnly);
        f.write(png);
        catalogue.CorpsData.push_back({i + 3, "Worst " + std::to_string(i), 1250 + i, "", "", false, name});
    }

    // First requests: each run decodes all 11 files in a fresh store; the peak is that of the
    // first file alone, over what the process held before.
    std::vector<double> decode;
    long peak = 0;
    std::size_t cached = 0;
    for (int run = 0; run < 5; ++run) {
        TIconStore icons(dir.path());
        const long before = StatusKiB("VmRSS:");
        ResetPeak();
        QElapsedTimer timer;
        timer.start();
        icons.GetIcon(catalogue.CorpsData[0].Icon);
        const qint64 first = timer.nsecsElapsed();
        peak = std::max(peak, StatusKiB("VmHWM:") - before);
        timer.start();
        for (const TCorps &c : catalogue.CorpsData)
            icons.GetIcon(c.Icon);
        decode.push_back((first + timer.nsecsElapsed()) / 1e6 / kRows);
        cached = static_cast<std::size_t>(icons.GetIcon(catalogue.CorpsData[0].Icon)->sizeInBytes());
    }

    TIconStore icons(dir.path());
    QImage canvas(kWidth, kRows * kRowHeight, QImage::Format_RGB32);
    std::vector<double> lists;
    for (int run = 0; run < 9; ++run) {
        QElapsedTimer timer;
        timer.start();
        for (int r = 0; r < 20; ++r) {
            QPainter p(&canvas);
            p.setFont(font);
            p.setBrush(Qt::white);
            for (int i = 0; i < kRows; ++i) {
                const TRowArguments a = RowArguments(TRowKind::MainCorps, catalogue.CorpsData[i].Name, catalogue);
                DrawListItem(p, QRect(0, i * kRowHeight, kWidth, kRowHeight), {false, false}, a.Level, a.Price,
                             a.IconName, a.Quality, a.Name, view, icons);
            }
        }
        if (run > 0) // the first run decodes
            lists.push_back(timer.nsecsElapsed() / 1e3 / 20);
    }

    std::printf("worst accepted icon\t%dx%d 16-bit RGBA noise, %lld-byte file; %d zTXt chunks (%lld bytes) "
                "that would inflate to %lld MB\t\t\n",
                TIconStore::kMaxIconSide, TIconStore::kMaxIconSide, static_cast<long long>(worst.Png.size()),
                worst.TextChunks, static_cast<long long>(worst.TextBytes),
                static_cast<long long>(worst.TextChunks * kInflatedText / 1000000));
    std::printf("worst icon, first request (read, check, decode, convert)\tmedian %.2f ms per icon\t\t\n",
                Median(decode));
    std::printf("worst icon, peak memory of its first request\t%ld KiB above the resident size before\t\t\n", peak);
    std::printf("worst icon, bytes the cache keeps\t%zu B (%d x %d x 4)\t\t\n", cached, TIconStore::kMaxIconSide,
                TIconStore::kMaxIconSide);
    std::printf("list of 11 rows, every icon a worst one (DrawListItem x 11)\tmedian %.1f us per list\t16000 us\t%.2f%%\n",
                Median(lists), Median(lists) / 160.0);
}

// A 1 x 1 RGB file whose image data, a filter byte and three colour bytes, go on with zeros to
// `inflated` bytes in all, compressed as tightly as zlib can (about 1 KB per MB).
QByteArray BombIcon(std::uint64_t inflated)
{
    z_stream stream{};
    deflateInit(&stream, 9);
    const QByteArray zeros(1 << 20, '\0');
    QByteArray compressed;
    std::vector<Bytef> out(1 << 16);
    const auto pump = [&](const char *data, std::uint64_t size, int flush) {
        stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data));
        stream.avail_in = static_cast<uInt>(size);
        do {
            stream.next_out = out.data();
            stream.avail_out = static_cast<uInt>(out.size());
            deflate(&stream, flush);
            compressed.append(reinterpret_cast<const char *>(out.data()),
                              static_cast<qsizetype>(out.size() - stream.avail_out));
        } while (stream.avail_out == 0);
    };
    pump("\0\xFF\0\0", 4, Z_NO_FLUSH);
    for (std::uint64_t left = inflated - 4; left > 0;) {
        const std::uint64_t part = std::min<std::uint64_t>(left, zeros.size());
        pump(zeros.constData(), part, Z_NO_FLUSH);
        left -= part;
    }
    pump(nullptr, 0, Z_FINISH);
    deflateEnd(&stream);

    QByteArray header(13, '\0');
    header[3] = 1; // width 1
    header[7] = 1; // height 1
    header[8] = 8; // bits per sample
    header[9] = 2; // red, green, blue
    return QByteArray("\x89PNG\r\n\x1A\n", 8) + Chunk("IHDR", header) + Chunk("IDAT", compressed) +
           Chunk("IEND", QByteArray());
}

void BombIcons()
{
    constexpr std::uint64_t kInflated = 1000000000;
    const QByteArray png = BombIcon(kInflated);
    QTemporaryDir dir;
    QDir().mkpath(dir.path() + "/icons/corps");
    QFile f(dir.path() + "/icons/corps/bomb.png");
    f.open(QIODevice::WriteOnly);
    f.write(png);
    f.close();

    std::vector<double> store;
    bool refused = true;
    for (int run = 0; run < 9; ++run) {
        TIconStore icons(dir.path());
        QElapsedTimer timer;
        timer.start();
        try {
            icons.GetIcon("bomb");
            refused = false;
        } catch (const EImageError &) {
        }
        store.push_back(timer.nsecsElapsed() / 1e6);
    }
    // What the store did before it measured the data: the kept chunks (here all of them)
    // handed to Qt's decoder, with the same allocation limit.
    QByteArray bytes = png;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "png");
    reader.setAutoDetectImageFormat(false);
    reader.setAllocationLimit(TIconStore::kDecodeAllocationLimitMB);
    QElapsedTimer timer;
    timer.start();
    const bool decoded = !reader.read().isNull();
    const double decoder = timer.nsecsElapsed() / 1e6;

    std::printf("bomb icon\t1 x 1 pixels, %lld-byte file whose image data inflate to %llu MB\t\t\n",
                static_cast<long long>(png.size()), static_cast<unsigned long long>(kInflated / 1000000));
    std::printf("bomb icon, first request\tmedian %.2f ms, %s\t\t\n", Median(store),
                refused ? "refused as damaged" : "NOT REFUSED");
    std::printf("bomb icon, Qt's decoder alone (what the first request cost before)\t%.0f ms, %s\t\t\n", decoder,
                decoded ? "decoded" : "failed");
}

// The main window's crop list paged through from the first row to the last, a page of 11 rows
// at a time, with 4,095 crops that each have their own 256 x 256 icon file (one picture under
// 4,095 names: the store decodes and keeps each name on its own). Each page decodes its 11 icons.
void PagingThroughManyIcons(const TViewSettings &view, const QFont &font)
{
    constexpr int kCrops = 4095;
    QTemporaryDir dir;
    QDir().mkpath(dir.path() + "/icons/corps");
    QImage picture(TIconStore::kMaxIconSide, TIconStore::kMaxIconSide, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(x, y, (x + y) / 2));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    TCatalogue catalogue;
    for (int i = 0; i < kCrops; ++i) {
        const std::string name = "crop" + std::to_string(i);
        QFile f(dir.path() + "/icons/corps/" + QString::fromStdString(name) + ".png");
        f.open(QIODevice::WriteOnly);
        f.write(png);
        catalogue.CorpsData.push_back({3, "Crop " + std::to_string(i), 1000 + i, "", "", false, name});
    }

    TIconStore icons(dir.path());
    QImage canvas(kWidth, kRows * kRowHeight, QImage::Format_RGB32);
    const long before = StatusKiB("VmRSS:");
    ResetPeak();
    QElapsedTimer timer;
    timer.start();
    int pages = 0;
    for (int top = 0; top < kCrops; top += kRows, ++pages) {
        QPainter p(&canvas);
        p.setFont(font);
        p.setBrush(Qt::white);
        for (int i = top; i < std::min(top + kRows, kCrops); ++i) {
            const TRowArguments a = RowArguments(TRowKind::MainCorps, catalogue.CorpsData[i].Name, catalogue);
            DrawListItem(p, QRect(0, (i - top) * kRowHeight, kWidth, kRowHeight), {false, false}, a.Level, a.Price,
                         a.IconName, a.Quality, a.Name, view, icons);
        }
    }
    const double perPage = timer.nsecsElapsed() / 1e6 / pages;
    const long peak = StatusKiB("VmHWM:") - before;
    std::printf("paging the crop list, %d crops each with its own %dx%d icon (%d pages of %d rows)\t"
                "peak %ld KiB above the resident size before; %.2f ms per page\t\t\n",
                kCrops, TIconStore::kMaxIconSide, TIconStore::kMaxIconSide, pages, kRows, peak, perPage);
    std::printf("paging the crop list, pixels the icon store holds at the end\t%zu KiB\t%zu KiB (its budget)\t\n",
                icons.PixelBytes() / 1024, TIconStore::kPixelBudgetBytes / 1024);
}

// Distinct names without a file, asked in a folder of 20,000 icons: each asks the disk for its
// own file, and the folder is listed once for all of them.
void MissingNames()
{
    constexpr int kFiles = 20000;
    constexpr int kNames = 2000;
    QTemporaryDir dir;
    QDir().mkpath(dir.path() + "/icons/corps");
    for (int i = 0; i < kFiles; ++i) {
        QFile f(dir.path() + QStringLiteral("/icons/corps/icon%1.png").arg(i));
        f.open(QIODevice::WriteOnly);
    }
    TIconStore icons(dir.path());
    QElapsedTimer timer;
    timer.start();
    icons.GetIcon("missing");
    const double first = timer.nsecsElapsed() / 1e6;
    timer.restart();
    for (int i = 0; i < kNames; ++i)
        icons.GetIcon("missing" + std::to_string(i));
    const double each = timer.nsecsElapsed() / 1e3 / kNames;
    std::printf("missing icon names, folder of %d files\tfirst %.1f ms (lists the folder), then %.1f us per name "
                "(%d names, %zu folder listings in all)\t\t\n",
                kFiles, first, each, kNames, icons.FolderListings());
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
    PagingThroughManyIcons(view, font); // first, while the heap holds little that was freed
    WorstIcons(view, font);
    BombIcons();
    MissingNames();
    return 0;
}
