// Load and save of the catalogue files at a quarter, half and all of what a section list can
// carry, against reading and writing the same bytes directly. Prints medians and ratios.

#include "storage/catalogue_files.h"
#include "storage/profile_file.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int kRuns = 21;

double MedianMs(const std::function<void()> &body)
{
    std::vector<double> times;
    body(); // warm up
    for (int i = 0; i < kRuns; ++i) {
        const auto start = std::chrono::steady_clock::now();
        body();
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::nth_element(times.begin(), times.begin() + kRuns / 2, times.end());
    return times[kRuns / 2];
}

// `count` crops and rewards with every key set. Names of 15 bytes: 1023 of them fill the
// 16,384-byte section list.
TCatalogue MakeCatalogue(int count)
{
    TCatalogue c;
    char name[32];
    for (int i = 0; i < count; ++i) {
        std::snprintf(name, sizeof name, "Ripe Crop %05d", i);
        c.CorpsData.push_back(TCorps{i % 90 + 1, name, 100 + i, "Reward A", "Reward B", i % 2 == 1, "crop_icon"});
        std::snprintf(name, sizeof name, "Reward No %05d", i);
        c.RewardData.push_back(TReward{name, 500 + i, "reward_icon"});
    }
    return c;
}

QByteArray ReadAll(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

void WriteAtomic(const QString &path, const QByteArray &bytes)
{
    QSaveFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    f.commit();
}

void WritePlain(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(bytes);
}

} // namespace

int main()
{
    std::printf("%-8s %7s | %9s %9s %6s | %9s %9s %6s %9s %6s\n", "records", "bytes", "load ms", "read ms", "ratio",
                "save ms", "atomic ms", "ratio", "plain ms", "ratio");
    for (int count : {256, 512, 1023}) {
        QTemporaryDir dir;
        const QString folder = dir.path();
        const QString corps = dir.filePath("corps.cfg"), rewards = dir.filePath("rewards.cfg");
        TNoProgress progress;

        // Two catalogues that differ in every crop's price, so that every save rewrites both files.
        TCatalogue a = MakeCatalogue(count), b = a;
        for (TCorps &c : b.CorpsData)
            ++c.Cost;
        for (TReward &r : b.RewardData)
            ++r.Cost;
        SaveCatalogue(a, folder, progress);
        if (TProfileFile(corps).ListSections().size() != static_cast<std::size_t>(count))
            std::fprintf(stderr, "section list cut short at %d records\n", count);
        const QByteArray corpsBytes = ReadAll(corps), rewardsBytes = ReadAll(rewards);

        const double load = MedianMs([&] {
            TCatalogue loaded;
            LoadCatalogue(loaded, folder, progress);
        });
        const double read = MedianMs([&] {
            ReadAll(corps);
            ReadAll(rewards);
        });
        bool flip = false;
        const double save = MedianMs([&] {
            SaveCatalogue((flip = !flip) ? b : a, folder, progress);
        });
        const QString copyCorps = dir.filePath("copy_corps.cfg"), copyRewards = dir.filePath("copy_rewards.cfg");
        const double atomic = MedianMs([&] {
            WriteAtomic(copyRewards, rewardsBytes);
            WriteAtomic(copyCorps, corpsBytes);
        });
        const double plain = MedianMs([&] {
            WritePlain(copyRewards, rewardsBytes);
            WritePlain(copyCorps, corpsBytes);
        });
        std::printf("%-8d %7lld | %9.3f %9.3f %6.2f | %9.3f %9.3f %6.2f %9.3f %6.2f\n", count,
                    static_cast<long long>(corpsBytes.size() + rewardsBytes.size()), load, read, load / read, save,
                    atomic, save / atomic, plain, save / plain);
    }
    std::printf("medians of %d runs; load against a plain read of both files, save against an atomic\n"
                "(temporary file, sync, rename) and a plain write of the same bytes\n",
                kRuns);
    return 0;
}
