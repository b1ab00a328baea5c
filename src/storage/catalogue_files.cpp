#include "storage/catalogue_files.h"

#include "model/byte_text.h"
#include "storage/profile_file.h"

#include <QDir>

#include <algorithm>
#include <set>
#include <utility>

namespace {

QString CorpsFile(const QString &folder) { return QDir(folder).absoluteFilePath(QStringLiteral("corps.cfg")); }
QString RewardsFile(const QString &folder) { return QDir(folder).absoluteFilePath(QStringLiteral("rewards.cfg")); }

// Shows the gauge for `count` records and hides it again however the scope is left, so that
// a save stopped by a refused write does not leave it standing.
class TProgressScope {
public:
    TProgressScope(TProgressSink &sink, std::size_t count) : FSink(sink)
    {
        FSink.BeginProgress(static_cast<std::int32_t>(count));
    }
    ~TProgressScope() { FSink.EndProgress(); }
    TProgressScope(const TProgressScope &) = delete;
    TProgressScope &operator=(const TProgressScope &) = delete;
    void Step() { FSink.StepProgress(); }

private:
    TProgressSink &FSink;
};

// The sections a file held before the save, for telling which of them still have a record.
// A record claims the first unclaimed section whose name equals its own case-blind (SameText);
// what no record claims is stale. Sections are told apart by position, so that of two
// sections named alike only the one without a record is erased. The folded names are sorted,
// with their positions, so that a record finds its name by binary search: no choice of names
// makes that slow.
class TStaleSections {
public:
    explicit TStaleSections(const std::vector<std::string> &names)
        : FTaken(names.size(), 0), FClaimed(names.size(), false)
    {
        FByName.reserve(names.size());
        for (std::size_t i = 0; i < names.size(); ++i)
            FByName.emplace_back(UpperText(names[i]), i);
        std::sort(FByName.begin(), FByName.end());
    }

    void Claim(std::string_view name)
    {
        const std::string folded = UpperText(name);
        const auto first = std::lower_bound(FByName.begin(), FByName.end(), std::pair(folded, std::size_t{0}));
        if (first == FByName.end())
            return;
        // The sections of this name up to `taken` places past the first are claimed.
        std::size_t &taken = FTaken[static_cast<std::size_t>(first - FByName.begin())];
        const auto next = first + static_cast<std::ptrdiff_t>(taken);
        if (next == FByName.end() || next->first != folded)
            return;
        FClaimed[next->second] = true;
        ++taken;
    }

    void EraseUnclaimed(TProfileFile &file) const
    {
        for (std::size_t i = 0; i < FClaimed.size(); ++i)
            if (!FClaimed[i])
                file.EraseSectionAt(i);
    }

private:
    std::vector<std::pair<std::string, std::size_t>> FByName; // folded name and position, sorted
    std::vector<std::size_t> FTaken; // at the first of each name in FByName: how many are claimed
    std::vector<bool> FClaimed;
};

// The catalogue files that were there but were not read by the last load of their folder. The
// catalogue in memory was made without them, so a save must not replace them, even once they
// could be read: only a load that reads them lets a save write them again.
std::set<QString> &UnreadAtLoad()
{
    static std::set<QString> paths;
    return paths;
}

// Writes one file's records in array order, each through `writeKeys(file, record)`, and
// erases the sections that no record claimed.
template <class TRecord, class TWriteKeys>
void SaveRecords(const std::vector<TRecord> &records, const QString &path, TProgressSink &progress,
                 TWriteKeys writeKeys)
{
    TProfileFile file(path);
    if (UnreadAtLoad().count(file.FileName()) != 0)
        throw EIniFileException(file.FileName());
    TStaleSections sections(file.ListSections());
    if (!records.empty()) {
        TProgressScope gauge(progress, records.size());
        for (const TRecord &record : records) {
            sections.Claim(record.Name);
            // A record whose values are all unset writes no key, yet keeps its section.
            file.EnsureSection(record.Name);
            writeKeys(file, record);
            gauge.Step();
        }
    }
    sections.EraseUnclaimed(file);
    file.Flush();
}

// Reads every section of one file into `records` (one record per section, in file order), each
// through `readKeys(file, sectionName, record)`. Returns the section names.
template <class TRecord, class TReadKeys>
std::vector<std::string> LoadRecords(std::vector<TRecord> &records, const QString &path,
                                     TProgressSink &progress, TReadKeys readKeys)
{
    const TProfileFile file(path);
    if (file.Unread())
        UnreadAtLoad().insert(file.FileName());
    else
        UnreadAtLoad().erase(file.FileName());
    std::vector<std::string> names = file.ListSections();
    records.assign(names.size(), TRecord{});
    if (!names.empty()) {
        TProgressScope gauge(progress, names.size());
        for (std::size_t i = 0; i < names.size(); ++i) {
            records[i].Name = names[i];
            readKeys(file, names[i], records[i]);
            gauge.Step();
        }
    }
    return names;
}

} // namespace

std::vector<std::string> LoadCatalogue(TCatalogue &catalogue, const QString &folder, TProgressSink &progress)
{
    std::vector<std::string> corpsNames = LoadRecords(
        catalogue.CorpsData, CorpsFile(folder), progress,
        [](const TProfileFile &file, const std::string &s, TCorps &c) {
            c.Level = file.ReadInteger(s, "Level", -1);
            c.Cost = file.ReadInteger(s, "Cost", -1);
            c.Reward1 = file.ReadText(s, "Reward1", "none");
            c.Reward2 = file.ReadText(s, "Reward2", "none");
            c.RewardType = file.ReadFlag(s, "RewardType", false);
            c.Icon = file.ReadText(s, "Icon", "none");
        });
    LoadRecords(catalogue.RewardData, RewardsFile(folder), progress,
                [](const TProfileFile &file, const std::string &s, TReward &r) {
                    r.Cost = file.ReadInteger(s, "Cost", -1);
                    r.Icon = file.ReadText(s, "Icon", "none");
                });
    return corpsNames;
}

void SaveCatalogue(const TCatalogue &catalogue, const QString &folder, TProgressSink &progress)
{
    SaveRecords(catalogue.RewardData, RewardsFile(folder), progress, [](TProfileFile &file, const TReward &r) {
        WriteIniValue(file, r.Name, "Icon", r.Icon);
        WriteIniValue(file, r.Name, "Cost", r.Cost);
    });
    SaveRecords(catalogue.CorpsData, CorpsFile(folder), progress, [](TProfileFile &file, const TCorps &c) {
        WriteIniValue(file, c.Name, "Level", c.Level);
        WriteIniValue(file, c.Name, "Icon", c.Icon);
        WriteIniValue(file, c.Name, "Cost", c.Cost);
        WriteIniValue(file, c.Name, "Reward1", c.Reward1);
        WriteIniValue(file, c.Name, "Reward2", c.Reward2);
        WriteIniValue(file, c.Name, "RewardType", c.RewardType);
    });
}
