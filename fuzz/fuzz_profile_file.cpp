// The profile store and the catalogue files on arbitrary bytes.
//  1. The store reads the bytes from memory; every section, key and value is listed and read.
//  2. A few writes, a flush and a fresh read: what was written reads back, all else as before.
//  3. The bytes as corps.cfg and rewards.cfg: the catalogue loaded from them, saved and loaded
//     again, is the first one as the save rules change it; saved and loaded once more, it
//     stays exactly the same.

#include "fuzz_check.h"
#include "model/byte_text.h"
#include "model/catalogue.h"
#include "storage/catalogue_files.h"
#include "storage/profile_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <array>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace {

std::unique_ptr<QTemporaryDir> GFolder;

QString Folder(const char *name)
{
    const QString path = GFolder->filePath(QString::fromLatin1(name));
    QDir().mkpath(path);
    return path;
}

void WriteFile(const QString &path, std::string_view bytes)
{
    QFile file(path);
    FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    FUZZ_CHECK(file.write(bytes.data(), static_cast<qint64>(bytes.size())) == static_cast<qint64>(bytes.size()));
}

// A folder without catalogue files, so that a save starts from nothing.
QString FreshFolder(const char *name)
{
    const QString folder = Folder(name);
    QFile::remove(folder + QStringLiteral("/corps.cfg"));
    QFile::remove(folder + QStringLiteral("/rewards.cfg"));
    return folder;
}

bool HoldsNul(std::string_view text) { return text.find('\0') != std::string_view::npos; }

// A value no key can have: one line cannot hold a line feed.
const std::string kAbsent = "\n";

// The first section of each name, case-blind, as the store reaches them.
std::vector<std::string> DistinctSections(const TProfileFile &file)
{
    std::vector<std::string> distinct;
    std::unordered_set<std::string> seen;
    for (const std::string &name : file.ListSections())
        if (seen.insert(UpperText(name)).second)
            distinct.push_back(name);
    return distinct;
}

struct TSectionRead {
    std::string Name;
    std::vector<std::string> Keys;
    std::vector<std::string> Values;
};

std::vector<TSectionRead> ReadEverything(const TProfileFile &file)
{
    std::vector<TSectionRead> all;
    for (const std::string &section : DistinctSections(file)) {
        TSectionRead read{section, file.ListKeys(section), {}};
        const std::vector<std::string> lines = file.ListLines(section);
        FUZZ_CHECK(lines.size() == read.Keys.size());
        for (std::size_t i = 0; i < read.Keys.size(); ++i) {
            const std::string &key = read.Keys[i];
            const std::string value = file.ReadText(section, key, kAbsent);
            FUZZ_CHECK(value != kAbsent);
            FUZZ_CHECK(value.size() < TProfileFile::ValueBufferSize);
            FUZZ_CHECK(lines[i] == key + "=" + value);
            FUZZ_CHECK(file.ReadText(UpperText(section), UpperText(key), kAbsent) == value);
            file.ReadInteger(section, key, -1);
            file.ReadFlag(section, key, false);
            read.Values.push_back(value);
        }
        all.push_back(std::move(read));
    }
    return all;
}

// Values the reading rules would alter if written plainly.
constexpr std::array<std::string_view, 8> kAwkwardValues = {
    "", " lead", "trail\t", "\"quoted\"", "'", "'a\"", "[x]", ";=;"};

void CheckWritesSurviveAFlush(const std::string &bytes)
{
    const QString path = Folder("store") + QStringLiteral("/store.cfg");
    // The same bytes on disk, so that a flush that has nothing to write still leaves the
    // file that the store was read from.
    WriteFile(path, bytes);
    TProfileFile file(path, bytes);
    const std::vector<TSectionRead> before = ReadEverything(file);

    // Into each section: an awkward value under a new key, and the value of its first key
    // copied under another.
    std::vector<std::array<std::string, 3>> written; // section, key, value
    for (std::size_t i = 0; i < before.size() && i < 16; ++i) {
        const TSectionRead &s = before[i];
        if (HoldsNul(s.Name))
            continue;
        written.push_back({s.Name, "FuzzAwkward", std::string(kAwkwardValues[i % kAwkwardValues.size()])});
        if (!s.Values.empty() && !HoldsNul(s.Values.front()))
            written.push_back({s.Name, "FuzzCopy", s.Values.front()});
    }
    for (const auto &[section, key, value] : written) {
        file.WriteText(section, key, value);
        FUZZ_CHECK(file.ReadText(section, key, kAbsent) == value);
    }
    file.Flush();

    const TProfileFile reread(path);
    FUZZ_CHECK(reread.ListSections() == file.ListSections());
    for (const auto &[section, key, value] : written)
        FUZZ_CHECK(reread.ReadText(section, key, kAbsent) == value);
    for (const TSectionRead &s : before) {
        const std::vector<std::string> keys = reread.ListKeys(s.Name);
        FUZZ_CHECK(keys.size() >= s.Keys.size());
        for (std::size_t i = 0; i < s.Keys.size(); ++i) {
            FUZZ_CHECK(keys[i] == s.Keys[i]);
            if (!SameText(s.Keys[i], "FuzzAwkward") && !SameText(s.Keys[i], "FuzzCopy"))
                FUZZ_CHECK(reread.ReadText(s.Name, s.Keys[i], kAbsent) == s.Values[i]);
        }
    }
}

// What a load gives back after `loaded` was saved to a fresh folder. Records whose names
// match case-blind share one section: it keeps the first one's name and place and ends with
// the last one's values. A value that the save leaves out reads back as "not set".
std::string SavedText(const std::string &text)
{
    const std::string trimmed = TrimBlanks(text);
    return SameName(trimmed, "none") ? "none" : trimmed;
}

std::int32_t SavedInteger(std::int32_t value) { return value > 0 ? value : -1; }

template <class TRecord, class TNormalize>
std::vector<TRecord> AfterSave(const std::vector<TRecord> &records, TNormalize normalize)
{
    std::vector<TRecord> out;
    std::vector<std::string> folded;
    for (const TRecord &r : records) {
        TRecord saved = normalize(r);
        const std::string key = UpperText(r.Name);
        std::size_t at = 0;
        while (at < folded.size() && folded[at] != key)
            ++at;
        if (at == folded.size()) {
            folded.push_back(key);
            out.push_back(saved);
        } else {
            saved.Name = out[at].Name;
            out[at] = saved;
        }
    }
    return out;
}

TCatalogue AfterSave(const TCatalogue &loaded)
{
    TCatalogue out;
    out.CorpsData = AfterSave(loaded.CorpsData, [](TCorps c) {
        c.Level = SavedInteger(c.Level);
        c.Cost = SavedInteger(c.Cost);
        c.Reward1 = SavedText(c.Reward1);
        c.Reward2 = SavedText(c.Reward2);
        c.Icon = SavedText(c.Icon);
        return c;
    });
    out.RewardData = AfterSave(loaded.RewardData, [](TReward r) {
        r.Cost = SavedInteger(r.Cost);
        r.Icon = SavedText(r.Icon);
        return r;
    });
    return out;
}

bool HoldsNul(const TCatalogue &catalogue)
{
    for (const TCorps &c : catalogue.CorpsData)
        if (HoldsNul(c.Name) || HoldsNul(c.Reward1) || HoldsNul(c.Reward2) || HoldsNul(c.Icon))
            return true;
    for (const TReward &r : catalogue.RewardData)
        if (HoldsNul(r.Name) || HoldsNul(r.Icon))
            return true;
    return false;
}

// The records one per line, for the report of a broken property.
std::string Describe(const TCatalogue &catalogue)
{
    std::string out;
    for (const TCorps &c : catalogue.CorpsData)
        out += "  corps [" + c.Name + "] level " + std::to_string(c.Level) + " cost " + std::to_string(c.Cost) +
               " reward1 [" + c.Reward1 + "] reward2 [" + c.Reward2 + "] type " + std::to_string(c.RewardType) +
               " icon [" + c.Icon + "]\n";
    for (const TReward &r : catalogue.RewardData)
        out += "  reward [" + r.Name + "] cost " + std::to_string(r.Cost) + " icon [" + r.Icon + "]\n";
    return out;
}

void CheckSameCatalogue(const TCatalogue &actual, const TCatalogue &expected)
{
    if (actual != expected)
        std::fprintf(stderr, "loaded:\n%sexpected:\n%s", Describe(actual).c_str(), Describe(expected).c_str());
    FUZZ_CHECK(actual == expected);
}

TCatalogue Load(const QString &folder)
{
    TCatalogue catalogue;
    TNoProgress progress;
    LoadCatalogue(catalogue, folder, progress);
    return catalogue;
}

void CheckCatalogueRoundTrip(const std::string &bytes)
{
    const QString source = Folder("source");
    WriteFile(source + QStringLiteral("/corps.cfg"), bytes);
    WriteFile(source + QStringLiteral("/rewards.cfg"), bytes);
    const TCatalogue first = Load(source);

    TNoProgress progress;
    const QString once = FreshFolder("once");
    try {
        SaveCatalogue(first, once, progress);
    } catch (const std::invalid_argument &) {
        // A text that one line cannot hold; only a zero byte can come from a file.
        FUZZ_CHECK(HoldsNul(first));
        return;
    }
    const TCatalogue second = Load(once);
    CheckSameCatalogue(second, AfterSave(first));

    const QString twice = FreshFolder("twice");
    SaveCatalogue(second, twice, progress);
    CheckSameCatalogue(Load(twice), second);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    GFolder = std::make_unique<QTemporaryDir>();
    FUZZ_CHECK(GFolder->isValid());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char *>(data), size);
    CheckWritesSurviveAFlush(bytes);
    CheckCatalogueRoundTrip(bytes);
    return 0;
}
