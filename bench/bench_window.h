#pragma once
// What the benchmarks of the main window share: a program folder with the catalogue files
// (and crop icons) they start from, the main window on it with a large crop list, the crops
// that list is made of, and the clocks and figures of a timing loop. Each benchmark includes
// it once; a failure to set up ends the program with status 1 and a line on stderr naming it.

#include "model/catalogue.h"
#include "ui/frm_main.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

namespace Bench {

constexpr double kFrameMs = 1000.0 / 60.0; // one 60 Hz frame, the goal of an interaction

inline double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

inline double Most(const std::vector<double> &v)
{
    return *std::max_element(v.begin(), v.end());
}

inline double Ms(const QElapsedTimer &t)
{
    return static_cast<double>(t.nsecsElapsed()) / 1e6;
}

// The processor time this thread has used, in ms: on a machine shared with other work it
// leaves out the time spent waiting for a processor, which the wall clock counts.
inline double CpuMs()
{
    return static_cast<double>(std::clock()) * 1000.0 / CLOCKS_PER_SEC;
}

// The wall clock and the processor time since it was made or last restarted, in ms.
class TStopwatch {
public:
    TStopwatch() { Restart(); }
    void Restart()
    {
        FCpu0 = CpuMs();
        FWall.start();
    }
    double Wall() const { return Ms(FWall); }
    double Cpu() const { return CpuMs() - FCpu0; }

private:
    QElapsedTimer FWall;
    double FCpu0 = 0;
};

// The last column of a figure with a goal: "42% (met)".
inline std::string GoalRatio(double value, double goal)
{
    char text[48];
    std::snprintf(text, sizeof text, "%.0f%% (%s)", 100.0 * value / goal, value <= goal ? "met" : "not met");
    return text;
}

// Ends the benchmark with status 1, the message on stderr after the program's name.
[[noreturn]] inline void Fail(const std::string &message)
{
    std::fprintf(stderr, "%s: %s\n", qPrintable(QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName()),
                 message.c_str());
    std::exit(1);
}

// Writes `bytes` to the file `name` of `folder`, or ends the benchmark.
inline void WriteFile(const QString &folder, const char *name, const std::string &bytes)
{
    QFile f(QDir(folder).filePath(QLatin1String(name)));
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes.data(), static_cast<qint64>(bytes.size())) < 0)
        Fail("cannot write " + std::string(name));
}

// Writes the catalogue files the window starts from (one crop; the rewards Iron and Silk) and
// `icons` crop icons of 32 x 32 named crop0 ... crop<icons - 1>.
inline void WriteFolder(const QString &folder, int icons)
{
    WriteFile(folder, "corps.cfg", "[Crop]\r\nLevel=1\r\n");
    WriteFile(folder, "rewards.cfg", "[Iron]\r\nCost=1000\r\n[Silk]\r\nCost=500\r\n");
    if (icons == 0)
        return;
    QDir(folder).mkpath(QStringLiteral("icons/corps"));
    for (int i = 0; i < icons; ++i) {
        QImage icon(32, 32, QImage::Format_ARGB32);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                icon.setPixel(x, y, qRgba((x * 8 + i * 20) & 0xFF, (y * 8) & 0xFF, (x ^ y) * 8 & 0xFF, 200));
        icon.save(QDir(folder).filePath(QStringLiteral("icons/corps/crop%1.png").arg(i)));
    }
}

enum class TLetters { LatinAndCyrillic, WithYo }; // WithYo: ё and Ё among the Cyrillic letters
enum class TUnset { None, OneInTen };             // levels and prices left unset (-1)

// `count` crops with distinct names of 4 to 11 Latin and Cyrillic letters in both cases, some
// after a quality word, then " <number>"; levels up to 99 and prices up to 200,000; icons
// crop0 ... crop<icons - 1> in turn, rewards Iron and Silk. The same every time.
inline std::vector<TCorps> MixedCrops(int count, int icons, TLetters letters, TUnset unset)
{
    QRandomGenerator random(20);
    const auto value = [&](int most) {
        return unset == TUnset::OneInTen && random.bounded(10) == 0 ? -1 : 1 + random.bounded(most);
    };
    std::vector<TCorps> crops;
    const char *qualities[] = {"", "", "Ripe ", "Mature ", "Alternative "};
    for (int i = 0; i < count; ++i) {
        TCorps c;
        c.Name = qualities[random.bounded(5)];
        const int length = 4 + random.bounded(8);
        for (int k = 0; k < length; ++k) {
            switch (random.bounded(letters == TLetters::WithYo ? 4 : 3)) {
            case 0: c.Name += static_cast<char>('a' + random.bounded(26)); break;
            case 1: c.Name += static_cast<char>('A' + random.bounded(26)); break;
            case 2:
                if (letters == TLetters::WithYo) {
                    c.Name += static_cast<char>(random.bounded(2) ? 0xB8 : 0xA8); // ё Ё
                    break;
                }
                [[fallthrough]];
            default: c.Name += static_cast<char>(0xC0 + random.bounded(64)); break; // А-я
            }
        }
        c.Name += " " + std::to_string(i);
        c.Level = value(99);
        c.Cost = value(200000);
        c.Reward1 = "Iron";
        c.Reward2 = "Silk";
        c.Icon = "crop" + std::to_string(i % icons);
        crops.push_back(c);
    }
    return crops;
}

// A program folder written by WriteFolder and the main window on it, shown (it shows itself).
// Needs the application made first.
class TMainWindowBench {
    QTemporaryDir FDir; // made first, removed last

public:
    explicit TMainWindowBench(int icons) : Window(Catalogue, Written(FDir, icons)) {}

    QString Folder() const { return FDir.path(); }

    // Gives the catalogue `crops`, refreshes the list as after the crop editor closes and lets
    // the event loop lay it out; ends the benchmark unless every crop is listed.
    void List(std::vector<TCorps> crops)
    {
        const int count = static_cast<int>(crops.size());
        Catalogue.CorpsData = std::move(crops);
        Window.RefreshCorpsList();
        QCoreApplication::processEvents();
        if (Window.CorpsList->count() != count)
            Fail(std::to_string(Window.CorpsList->count()) + " rows listed, " + std::to_string(count) + " expected");
    }

    TCatalogue Catalogue;
    TfrmMain Window;

private:
    static QString Written(const QTemporaryDir &dir, int icons)
    {
        if (!dir.isValid())
            Fail("no temporary folder");
        WriteFolder(dir.path(), icons);
        return dir.path();
    }
};

} // namespace Bench
