#include "storage/catalogue_files.h"

#include "model/byte_text.h"
#include "storage/profile_file.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <utility>

namespace {

// Absolute, as TProfileFile::FileName and EIniFileException name them.
QString CorpsFile(const QString &folder)
{
    return QFileInfo(QDir(folder).filePath(QStringLiteral("corps.cfg"))).absoluteFilePath();
}
QString RewardsFile(const QString &folder)
{
    return QFileInfo(QDir(folder).filePath(QStringLiteral("rewards.cfg"))).absoluteFilePath();
}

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

// A catalogue file's content as a load read it or a save wrote it: whether there was a file,
// and the digest of its bytes. Only the bytes count: a file rewritten with the same size and
// time differs, one touched to a new time without a change in its bytes does not.
struct TFileBaseline {
    bool Exists = false;
    QByteArray Digest;

    bool operator==(const TFileBaseline &) const = default;
};

TFileBaseline BaselineOf(const TProfileFile &file)
{
    if (file.Missing() || file.Unread())
        return {};
    return {true, file.ContentDigest()};
}

// What the last load of a catalogue file's folder made of that file. A file that the load did
// not read whole (one that could not be read, or one the load never finished reading) left its
// array empty: the catalogue in memory was made without it, so a save must not replace it with
// that array. A file that was read is remembered as it was then, and as each save leaves it, so
// that a save can tell whether something else has changed it since.
struct TLoadedFile {
    bool Read = false;
    TFileBaseline Baseline; // when Read: the file as the load read it, or as the last save wrote it
};

std::map<QString, TLoadedFile> &LoadedFiles()
{
    static std::map<QString, TLoadedFile> files;
    return files;
}

bool WasRead(const QString &path)
{
    const auto found = LoadedFiles().find(path);
    return found != LoadedFiles().end() && found->second.Read;
}

// Writes one file's records in array order, each through `writeKeys(file, record)`, into the
// file as read, erases the sections that no record claimed, and writes the file.
template <class TRecord, class TWriteKeys>
void SaveRecords(const std::vector<TRecord> &records, TProfileFile &file, TProgressSink &progress,
                 TWriteKeys writeKeys)
{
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
// through `readKeys(file, sectionName, record)`, and remembers the file as read when it was.
// Returns the section names.
template <class TRecord, class TReadKeys>
std::vector<std::string> LoadRecords(std::vector<TRecord> &records, const QString &path,
                                     TProgressSink &progress, TReadKeys readKeys)
{
    const TProfileFile file(path);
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
    if (!file.Unread())
        LoadedFiles()[path] = TLoadedFile{true, BaselineOf(file)};
    return names;
}

// Saves one file's records, or leaves the file alone where the last load did not read it
// (see SaveCatalogue).
template <class TRecord, class TWriteKeys>
void SaveFile(const std::vector<TRecord> &records, const QString &path, TProgressSink &progress,
              const TReplaceChangedFile &replaceChanged, QStringList &notRead, TWriteKeys writeKeys)
{
    const auto loaded = LoadedFiles().find(path);
    const bool known = loaded != LoadedFiles().end();
    if (known && !loaded->second.Read) {
        if (!records.empty())
            notRead << path;
        return;
    }
    std::optional<TProfileFile> file;
    file.emplace(path);
    // A file that is gone loses nothing by being written again; what is no regular file is
    // refused by the write below.
    const TFileBaseline now = BaselineOf(*file);
    if (known && now.Exists && now != loaded->second.Baseline) {
        if (!replaceChanged(path))
            return;
        // Read again: the file may have changed once more while the question stood open, and
        // what else it holds (comments, other keys) is kept from the latest.
        file.emplace(path);
    }
    SaveRecords(records, *file, progress, writeKeys);
    // The bytes the save wrote (or, when it had nothing to change, those it read), not the file
    // as it is now: a change another program makes from here on is a change for the next save.
    LoadedFiles()[path] = TLoadedFile{true, BaselineOf(*file)};
}

} // namespace

ECatalogueNotRead::ECatalogueNotRead(QStringList fullPaths)
    : std::runtime_error([&fullPaths] {
          QStringList lines;
          for (const QString &path : fullPaths)
              lines << QStringLiteral("%1 was not saved: it could not be read when the catalogue was loaded, "
                                      "and saving would replace what it holds.")
                           .arg(QDir::toNativeSeparators(path));
          return lines.join(QLatin1Char('\n')).toStdString();
      }()),
      FFileNames(std::move(fullPaths))
{
}

QStringList CatalogueFilePaths(const QString &folder)
{
    return {CorpsFile(folder), RewardsFile(folder)};
}

void ForgetCatalogueFiles(TCatalogue &catalogue, const QString &folder)
{
    for (const QString &path : {CorpsFile(folder), RewardsFile(folder)})
        LoadedFiles()[path] = TLoadedFile{};
    catalogue.Clear();
}

std::vector<std::string> LoadCatalogue(TCatalogue &catalogue, const QString &folder, TProgressSink &progress)
{
    const QString corps = CorpsFile(folder), rewards = RewardsFile(folder);
    try {
        ForgetCatalogueFiles(catalogue, folder);
        std::vector<std::string> corpsNames = LoadRecords(
            catalogue.CorpsData, corps, progress, [](const TProfileFile &file, const std::string &s, TCorps &c) {
                c.Level = file.ReadInteger(s, "Level", -1);
                c.Cost = file.ReadInteger(s, "Cost", -1);
                c.Reward1 = file.ReadText(s, "Reward1", "none");
                c.Reward2 = file.ReadText(s, "Reward2", "none");
                c.RewardType = file.ReadFlag(s, "RewardType", false);
                c.Icon = file.ReadText(s, "Icon", "none");
            });
        LoadRecords(catalogue.RewardData, rewards, progress,
                    [](const TProfileFile &file, const std::string &s, TReward &r) {
                        r.Cost = file.ReadInteger(s, "Cost", -1);
                        r.Icon = file.ReadText(s, "Icon", "none");
                    });
        return corpsNames;
    } catch (...) {
        // What was not read whole is as good as not read: its array is emptied, and the file
        // stays counted as not read (ForgetCatalogueFiles), whatever stopped the load.
        if (!WasRead(corps))
            catalogue.CorpsData.clear();
        if (!WasRead(rewards))
            catalogue.RewardData.clear();
        throw;
    }
}

void SaveCatalogue(const TCatalogue &catalogue, const QString &folder, TProgressSink &progress,
                   const TReplaceChangedFile &replaceChanged)
{
    QStringList notRead;
    SaveFile(catalogue.RewardData, RewardsFile(folder), progress, replaceChanged, notRead,
             [](TProfileFile &file, const TReward &r) {
                 WriteIniValue(file, r.Name, "Icon", r.Icon);
                 WriteIniValue(file, r.Name, "Cost", r.Cost);
             });
    SaveFile(catalogue.CorpsData, CorpsFile(folder), progress, replaceChanged, notRead,
             [](TProfileFile &file, const TCorps &c) {
                 WriteIniValue(file, c.Name, "Level", c.Level);
                 WriteIniValue(file, c.Name, "Icon", c.Icon);
                 WriteIniValue(file, c.Name, "Cost", c.Cost);
                 WriteIniValue(file, c.Name, "Reward1", c.Reward1);
                 WriteIniValue(file, c.Name, "Reward2", c.Reward2);
                 WriteIniValue(file, c.Name, "RewardType", c.RewardType);
             });
    if (!notRead.isEmpty())
        throw ECatalogueNotRead(notRead);
}

void SaveCatalogue(const TCatalogue &catalogue, const QString &folder, TProgressSink &progress)
{
    SaveCatalogue(catalogue, folder, progress, [](const QString &) { return true; });
}
