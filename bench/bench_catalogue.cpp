// Load and save of the catalogue files at a quarter, half and all of what a section list can
// carry, against reading and writing the same bytes directly; and of files of twins (sections
// that share a name) at three sizes, whose times must grow as the files do.
//
// Floors. Load is set against a plain read of both files. Save is set against an atomic write
// of the same bytes (temporary file in the same folder, flushed to disk, renamed over the
// original: what QSaveFile does), because that is the least a save that never leaves a file
// half-written has to do; the goal is taken against it. The plain write is shown too: the
// ratio to it is what the save costs above the bare bytes, flushing included.
//
// Times are medians of kRuns runs, each operation and its floor timed in turn within one run
// so that both see the same load of the machine (the plain write, which has no goal, apart). When valgrind is installed, the program also
// runs itself under callgrind once per operation and size, and reports instruction counts:
// these do not vary from run to run, and they count no work done in the kernel.
//
// Output: one line per figure, "figure<TAB>value<TAB>goal<TAB>ratio", and "note: " lines;
// bench/run.sh gathers them into one table.
//
// bench_catalogue --once read|load|write|save RECORDS runs one operation on a fresh folder,
// for callgrind; only the function Measured* is counted. bench_catalogue --twins prints only
// the rows of the files of twins.

#include "storage/catalogue_files.h"
#include "storage/profile_file.h"
#include "storage/whole_file.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#if defined(Q_OS_UNIX)
#include <sys/resource.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kRuns = 31;
constexpr int kSizes[] = {256, 512, 1023};
const char *const kSizeNames[] = {"quarter", "half", "whole"};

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

// A catalogue that differs from `a` in every price, so that a save of it rewrites every section.
TCatalogue Repriced(TCatalogue a)
{
    for (TCorps &c : a.CorpsData)
        ++c.Cost;
    for (TReward &r : a.RewardData)
        ++r.Cost;
    return a;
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

// One folder holding the two catalogue files of `count` records, and copies for the floors.
struct TFixture {
    explicit TFixture(int count) : A(MakeCatalogue(count)), B(Repriced(A))
    {
        TNoProgress progress;
        SaveCatalogue(A, Dir.path(), progress);
        if (TProfileFile(Corps).ListSections().size() != static_cast<std::size_t>(count))
            std::fprintf(stderr, "section list cut short at %d records\n", count);
        CorpsBytes = ReadAll(Corps);
        RewardsBytes = ReadAll(Rewards);
    }
    qint64 Bytes() const { return CorpsBytes.size() + RewardsBytes.size(); }

    QTemporaryDir Dir;
    QString Corps = Dir.filePath("corps.cfg"), Rewards = Dir.filePath("rewards.cfg");
    // The two floors write to files of their own: truncating a file that an atomic write has
    // just flushed would wait for that flush, and the plain write would no longer be plain.
    QString AtomicCorps = Dir.filePath("atomic_corps.cfg"), AtomicRewards = Dir.filePath("atomic_rewards.cfg");
    QString PlainCorps = Dir.filePath("plain_corps.cfg"), PlainRewards = Dir.filePath("plain_rewards.cfg");
    TCatalogue A, B;
    QByteArray CorpsBytes, RewardsBytes;
};

void Load(TFixture &f)
{
    TNoProgress progress;
    TCatalogue loaded;
    LoadCatalogue(loaded, f.Dir.path(), progress);
}

// The program's reload: the arrays are there already, and only their records are rewritten.
void Reload(TFixture &f, TCatalogue &into)
{
    TNoProgress progress;
    LoadCatalogue(into, f.Dir.path(), progress);
}

void Read(TFixture &f)
{
    ReadAll(f.Corps);
    ReadAll(f.Rewards);
}

void Save(TFixture &f, bool repriced)
{
    TNoProgress progress;
    SaveCatalogue(repriced ? f.B : f.A, f.Dir.path(), progress);
}

void Write(TFixture &f, bool atomic)
{
    if (atomic) {
        WriteAtomic(f.AtomicRewards, f.RewardsBytes);
        WriteAtomic(f.AtomicCorps, f.CorpsBytes);
    } else {
        WritePlain(f.PlainRewards, f.RewardsBytes);
        WritePlain(f.PlainCorps, f.CorpsBytes);
    }
}

// Times each body `runs` times, the bodies in turn within each run; returns the medians in ms.
std::vector<double> Medians(const std::vector<std::function<void()>> &bodies, int runs = kRuns)
{
    std::vector<std::vector<double>> times(bodies.size());
    for (const auto &body : bodies)
        body(); // warm up
    for (int run = 0; run < runs; ++run)
        for (std::size_t b = 0; b < bodies.size(); ++b) {
            const auto start = std::chrono::steady_clock::now();
            bodies[b]();
            times[b].push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
    std::vector<double> medians;
    for (auto &t : times) {
        std::nth_element(t.begin(), t.begin() + runs / 2, t.end());
        medians.push_back(t[runs / 2]);
    }
    return medians;
}

} // namespace

// The operations callgrind counts (--toggle-collect=Measured*): kept out of line and unmangled
// so that the pattern finds them.
extern "C" {
__attribute__((noinline)) void MeasuredRead(TFixture &f) { Read(f); }
__attribute__((noinline)) void MeasuredLoad(TFixture &f) { Load(f); }
__attribute__((noinline)) void MeasuredAtomicWrite(TFixture &f) { Write(f, true); }
__attribute__((noinline)) void MeasuredSave(TFixture &f) { Save(f, true); }
}

namespace {

struct TTwinFixture;
extern "C" void MeasuredTwinLoad(TTwinFixture &f);
extern "C" void MeasuredTwinSave(TTwinFixture &f);
int RunTwinOnce(const std::string &what, int code);

int RunOnce(const std::string &what, int count)
{
    if (what.starts_with("twin"))
        return RunTwinOnce(what, count);
    TFixture f(count);
    if (what == "read")
        MeasuredRead(f);
    else if (what == "load")
        MeasuredLoad(f);
    else if (what == "write")
        MeasuredAtomicWrite(f);
    else if (what == "save")
        MeasuredSave(f);
    else
        return 2;
    return 0;
}

// Instructions callgrind counts in one `what` at `count` records; 0 when it could not be run.
double Instructions(const QString &valgrind, const char *what, int count)
{
    QTemporaryDir dir;
    const QString out = dir.filePath("callgrind.out");
    QProcess p;
    p.start(valgrind, {"--tool=callgrind", "--toggle-collect=Measured*", "--callgrind-out-file=" + out,
                       QCoreApplication::applicationFilePath(), "--once", what, QString::number(count)});
    if (!p.waitForFinished(600000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return 0;
    QFile file(out);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        for (const char *tag : {"totals: ", "summary: "})
            if (line.startsWith(tag))
                return line.mid(static_cast<qsizetype>(std::strlen(tag))).toDouble();
    }
    return 0;
}

void Row(const std::string &figure, const std::string &value, const std::string &goal, const std::string &ratio)
{
    std::printf("%s\t%s\t%s\t%s\n", figure.c_str(), value.c_str(), goal.c_str(), ratio.c_str());
}

std::string Format(const char *format, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string Verdict(double ratio, double goal)
{
    return Format("x%.2f", ratio) + (ratio <= goal ? " (met)" : " (not met)");
}

// Files of twins: sections that share a name. Every record the load makes from them writes
// to the first section of its name, and the save erases none of them (the section list holds
// only the first few thousand), so each file is read whole and written whole.
enum class TTwins { OneName, TwoAlternating, Colliding };
constexpr int kTwinRuns = 9;
constexpr int kTwinCounts[][3] = {{40000, 80000, 160000}, {2000, 4000, 8000}, {4000, 8000, 16000}};
const char *const kTwinNames[] = {"[Rose] n times (16 B each)", "two sections alternating n times (about 130 B a pair)",
                                  "n names of 8 bytes that share the low 15 bits of a fixed-seed FNV-1a hash"};

// Names that a table hashed with a fixed seed and probed linearly (as the section tables were,
// with FNV-1a over the upper-cased bytes, folded to 32 bits) would put all in one run of slots
// up to 32,768 slots: every look-up would walk all of them. Capital letters and digits only,
// so that no two of them are equal case-blind.
std::vector<std::string> CollidingNames(int count)
{
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    constexpr int letters = 36;
    std::vector<std::string> names;
    std::string name = "C0000000";
    const auto step = [](std::uint64_t h, char c) { return (h ^ static_cast<unsigned char>(c)) * 1099511628211ull; };
    for (std::uint64_t n = 0; static_cast<int>(names.size()) < count; ++n) {
        std::uint64_t rest = n;
        for (int i = 7; i >= 1; --i, rest /= letters)
            name[static_cast<std::size_t>(i)] = alphabet[rest % letters];
        std::uint64_t h = 14695981039346656037ull;
        for (const char c : name)
            h = step(h, c);
        if ((static_cast<std::uint32_t>(h ^ (h >> 32)) & 0x7FFF) == 0)
            names.push_back(name);
    }
    return names;
}

std::string TwinsFile(TTwins shape, int count)
{
    std::string text;
    if (shape == TTwins::Colliding) {
        for (const std::string &name : CollidingNames(count))
            text += "[" + name + "]\r\nCost=1\r\n";
        return text;
    }
    for (int i = 0; i < count; ++i)
        if (shape == TTwins::OneName)
            text += "[Rose]\r\nCost=1\r\n";
        else
            text += "[Ripe Rose]\r\nLevel=5\r\nCost=300\r\nReward1=Iron\r\n"
                    "[Oat]\r\nLevel=2\r\nCost=200\r\nReward1=Silk\r\nIcon=oat\r\n";
    return text;
}

struct TTwinFixture {
    TTwinFixture(TTwins shape, int count)
    {
        const std::string text = TwinsFile(shape, count);
        Bytes = static_cast<qint64>(text.size());
        QFile f(Dir.filePath("corps.cfg"));
        f.open(QIODevice::WriteOnly);
        f.write(text.data(), Bytes);
        f.close();
        TNoProgress progress;
        LoadCatalogue(A, Dir.path(), progress);
        B = Repriced(A);
    }
    QTemporaryDir Dir;
    qint64 Bytes = 0;
    TCatalogue A, B;
};

} // namespace

extern "C" {
__attribute__((noinline)) void MeasuredTwinLoad(TTwinFixture &f)
{
    TNoProgress progress;
    TCatalogue loaded;
    LoadCatalogue(loaded, f.Dir.path(), progress);
}
__attribute__((noinline)) void MeasuredTwinSave(TTwinFixture &f)
{
    TNoProgress progress;
    SaveCatalogue(f.B, f.Dir.path(), progress);
}
}

namespace {

double Instructions(const QString &valgrind, const char *what, int count);

// Load and save of files of twins at three sizes, and how their times and instruction counts
// grow. Times include the page faults of fresh memory, which the smaller files do not always
// meet (the allocator keeps their memory from run to run); the counts do not vary.
void TwinRows()
{
    const QString valgrind = QStandardPaths::findExecutable("valgrind");
    for (const TTwins shape : {TTwins::OneName, TTwins::TwoAlternating, TTwins::Colliding}) {
        const int s = static_cast<int>(shape);
        double load[3] = {}, save[3] = {};
        for (int size = 0; size < 3; ++size) {
            TTwinFixture f(shape, kTwinCounts[s][size]);
            bool flip = false;
            const std::vector<double> t = Medians(
                {[&] {
                     TNoProgress progress;
                     TCatalogue loaded;
                     LoadCatalogue(loaded, f.Dir.path(), progress);
                 },
                 [&] {
                     TNoProgress progress;
                     SaveCatalogue((flip = !flip) ? f.B : f.A, f.Dir.path(), progress);
                 }},
                kTwinRuns);
            load[size] = t[0];
            save[size] = t[1];
            Row(std::string(shape == TTwins::Colliding ? "crafted names: " : "twins: ") + kTwinNames[s] + ", n = " + std::to_string(kTwinCounts[s][size]) + " (" +
                    std::to_string(f.Bytes) + " B, " + std::to_string(f.A.CorpsData.size()) + " listed)",
                Format("load %.1f ms", t[0]) + Format(", save %.1f ms", t[1]), "",
                Format("load %.1f ns/B", 1e6 * t[0] / static_cast<double>(f.Bytes)) +
                    Format(", save %.1f ns/B", 1e6 * t[1] / static_cast<double>(f.Bytes)));
        }
        Row(std::string(shape == TTwins::Colliding ? "crafted names growth: " : "twins growth: ") + kTwinNames[s] + ", n x1 -> x2 -> x4",
            Format("load x%.2f", load[1] / load[0]) + Format(", x%.2f", load[2] / load[0]) +
                Format("; save x%.2f", save[1] / save[0]) + Format(", x%.2f", save[2] / save[0]),
            "linear: x2, x4", "");
        if (valgrind.isEmpty() || shape == TTwins::Colliding)
            continue;
        double loadIns[3] = {}, saveIns[3] = {};
        for (int size = 0; size < 3; ++size) {
            const int code = s * 1000000 + kTwinCounts[s][size];
            loadIns[size] = Instructions(valgrind, "twinload", code);
            saveIns[size] = Instructions(valgrind, "twinsave", code);
        }
        Row(std::string("twins instructions: ") + kTwinNames[s] + ", n x1 -> x2 -> x4",
            Format("load %.0f", loadIns[0]) + Format(" -> %.0f", loadIns[1]) + Format(" -> %.0f", loadIns[2]) +
                Format("; save %.0f", saveIns[0]) + Format(" -> %.0f", saveIns[1]) + Format(" -> %.0f", saveIns[2]),
            "linear: x2, x4",
            Format("load x%.2f", loadIns[1] / loadIns[0]) + Format(", x%.2f", loadIns[2] / loadIns[0]) +
                Format("; save x%.2f", saveIns[1] / saveIns[0]) + Format(", x%.2f", saveIns[2] / saveIns[0]));
    }
}

// --once twinload|twinsave SHAPE * 1000000 + COUNT
int RunTwinOnce(const std::string &what, int code)
{
    TTwinFixture f(static_cast<TTwins>(code / 1000000), code % 1000000);
    if (what == "twinload")
        MeasuredTwinLoad(f);
    else if (what == "twinsave")
        MeasuredTwinSave(f);
    else
        return 2;
    return 0;
}

} // namespace

namespace {

// Files at the 64 MiB read bound, in the shapes that cost the most for their size: one section of
// nothing but empty keys (the crop section that the load reads and the save writes, and the
// section the link templates are read from), and nothing but section headers.
enum class TBigFile { Keys, Brackets, Names };
const char *const kBigNames[] = {"one section of 22 million \"a=\" keys",
                                 "\"[\" lines (1,048,576 sections read, the rest kept)",
                                 "1,048,576 sections of distinct 6-byte names, then keys"};

void WriteBigFile(const QString &path, TBigFile shape)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    std::string chunk;
    qint64 written = 0;
    const auto put = [&](std::string_view text) {
        chunk += text;
        if (chunk.size() >= (1 << 20)) {
            written += f.write(chunk.data(), static_cast<qint64>(chunk.size()));
            chunk.clear();
        }
    };
    const qint64 size = static_cast<qint64>(MaxFileSize);
    if (shape == TBigFile::Keys) {
        put("[Links]\r\n");
    } else if (shape == TBigFile::Names) {
        char name[16];
        for (int i = 0; i < (1 << 20); ++i) {
            std::snprintf(name, sizeof name, "[%06X]\n", i);
            put(name);
        }
    }
    const std::string_view line = shape == TBigFile::Brackets ? std::string_view("[\n") : std::string_view("a=\n");
    while (written + static_cast<qint64>(chunk.size()) + static_cast<qint64>(line.size()) <= size)
        put(line);
    f.write(chunk.data(), static_cast<qint64>(chunk.size()));
}

// Peak resident memory of this process so far, in bytes; 0 where it is not known.
double PeakBytes()
{
#if defined(Q_OS_UNIX)
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return 1024.0 * static_cast<double>(usage.ru_maxrss);
#else
    return 0;
#endif
}

// --big SHAPE load|links|save: one operation on a fresh file of that shape, in this process, which
// prints "<ms> <peak bytes before> <peak bytes after>".
int RunBig(TBigFile shape, const std::string &what)
{
    QTemporaryDir dir;
    WriteBigFile(dir.filePath("corps.cfg"), shape);
    TNoProgress progress;
    TCatalogue catalogue;
    if (what == "save")
        LoadCatalogue(catalogue, dir.path(), progress);
    for (TCorps &c : catalogue.CorpsData)
        c.Cost = 7;
    const double before = PeakBytes();
    const auto start = std::chrono::steady_clock::now();
    if (what == "load")
        LoadCatalogue(catalogue, dir.path(), progress);
    else if (what == "links")
        TProfileFile(dir.filePath("corps.cfg")).ListLines("Links");
    else if (what == "save")
        SaveCatalogue(catalogue, dir.path(), progress);
    else
        return 2;
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("%.1f %.0f %.0f\n", ms, before, PeakBytes());
    return 0;
}

void BigFileRows()
{
    for (const TBigFile shape : {TBigFile::Keys, TBigFile::Brackets, TBigFile::Names}) {
        std::string value;
        for (const char *what : {"load", "links", "save"}) {
            if (shape != TBigFile::Keys && std::strcmp(what, "links") == 0)
                continue;
            QProcess p;
            p.start(QCoreApplication::applicationFilePath(),
                    {"--big", QString::number(static_cast<int>(shape)), what});
            double ms = 0, before = 0, after = 0;
            if (p.waitForFinished(600000) && p.exitCode() == 0)
                std::sscanf(p.readAllStandardOutput().constData(), "%lf %lf %lf", &ms, &before, &after);
            value += std::string(value.empty() ? "" : "; ") + what + Format(" %.0f ms", ms) +
                     (after > 0 ? Format(", peak %.0f MB", after / 1e6) +
                                      Format(" (%.0f MB above the start)", (after - before) / 1e6)
                                : std::string());
        }
        Row(std::string("64 MiB file, ") + kBigNames[static_cast<int>(shape)], value, "",
            "peak is the resident size of a process that made the file, and ran the load first for a save");
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 4 && std::strcmp(argv[1], "--once") == 0)
        return RunOnce(argv[2], std::atoi(argv[3]));
    if (argc == 2 && std::strcmp(argv[1], "--twins") == 0) {
        TwinRows();
        return 0;
    }
    if (argc == 4 && std::strcmp(argv[1], "--big") == 0)
        return RunBig(static_cast<TBigFile>(std::atoi(argv[2])), argv[3]);
    if (argc == 2 && std::strcmp(argv[1], "--big") == 0) {
        BigFileRows();
        return 0;
    }

    double loadMs[3] = {}, saveMs[3] = {};
    for (int s = 0; s < 3; ++s) {
        TFixture f(kSizes[s]);
        bool flip = false;
        TCatalogue existing = f.A;
        const std::vector<double> load =
            Medians({[&] { Load(f); }, [&] { Read(f); }, [&] { Reload(f, existing); }});
        std::vector<double> save = Medians({[&] { Save(f, flip = !flip); }, [&] { Write(f, true); }});
        // Timed on its own: among flushes, ext4 makes a truncating write wait for the
        // write-back that each flush starts, and the figure would measure those.
        save.push_back(Medians({[&] { Write(f, false); }})[0]);
        loadMs[s] = load[0];
        saveMs[s] = save[0];
        const std::string size = std::string(kSizeNames[s]) + " (" + std::to_string(kSizes[s]) + "+" +
                                 std::to_string(kSizes[s]) + " records, " + std::to_string(f.Bytes()) + " B)";
        Row("catalogue load, " + size, Format("%.3f ms", load[0]), "x5 read", Verdict(load[0] / load[1], 5));
        Row("  floor: plain read of both files", Format("%.3f ms", load[1]), "", "");
        Row("  load into a catalogue that has its arrays (no goal)", Format("%.3f ms", load[2]), "",
            Format("read x%.2f", load[2] / load[1]));
        Row("catalogue save, " + size, Format("%.3f ms", save[0]), "x5 atomic write",
            Verdict(save[0] / save[1], 5));
        Row("  floor: atomic write of both files", Format("%.3f ms", save[1]), "", "");
        Row("  plain write of both files (no goal)", Format("%.3f ms", save[2]), "",
            Format("save x%.2f", save[0] / save[2]));
    }
    Row("catalogue load growth, quarter -> half -> whole", Format("x%.2f", loadMs[1] / loadMs[0]) +
        Format(", x%.2f", loadMs[2] / loadMs[0]), "linear: x2, x4", "");
    Row("catalogue save growth, quarter -> half -> whole", Format("x%.2f", saveMs[1] / saveMs[0]) +
        Format(", x%.2f", saveMs[2] / saveMs[0]), "linear: x2, x4", "");
    TwinRows();
    BigFileRows();

    const QString valgrind = QStandardPaths::findExecutable("valgrind");
    if (valgrind.isEmpty()) {
        std::printf("note: catalogue instruction counts not measured: valgrind is not installed\n");
    } else {
        double load[3] = {}, save[3] = {};
        for (int s = 0; s < 3; ++s) {
            load[s] = Instructions(valgrind, "load", kSizes[s]);
            save[s] = Instructions(valgrind, "save", kSizes[s]);
            const double bytes = static_cast<double>(TFixture(kSizes[s]).Bytes());
            Row(std::string("catalogue load, ") + kSizeNames[s] + ", instructions", Format("%.0f", load[s]), "",
                Format("%.1f per byte", load[s] / bytes));
            Row(std::string("catalogue save, ") + kSizeNames[s] + ", instructions", Format("%.0f", save[s]), "",
                Format("%.1f per byte", save[s] / bytes));
        }
        Row("catalogue instructions growth, quarter -> half -> whole",
            Format("load x%.2f", load[1] / load[0]) + Format(", x%.2f", load[2] / load[0]) +
                Format("; save x%.2f", save[1] / save[0]) + Format(", x%.2f", save[2] / save[0]),
            "linear: x2, x4", "");
    }
    std::printf("note: catalogue times are medians of %d runs, each operation and its floor timed in turn in "
                "one run (the plain write apart, see the source). Load is set against a plain read of the same bytes. Save is set against an atomic "
                "write of the same bytes (temporary file, flush to disk, rename: what a save must do so that a "
                "file is never left half-written); the plain write beside it shows the bare bytes, without "
                "the flush that dominates both. Instruction counts are callgrind's, in user space only (the kernel's copying of the bytes is not counted, so the floors have no count to compare with).\n",
                kRuns);
    return 0;
}
