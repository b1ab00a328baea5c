#pragma once
// corps.cfg and rewards.cfg: one INI section per record, read into and written from a TCatalogue.

#include "model/catalogue.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

// Told about the records as a load or save walks through them. BeginProgress is called only
// with a count of at least 1, then StepProgress once per record, then EndProgress, which is
// called also when the save stops at a refused write.
class TProgressSink {
public:
    virtual ~TProgressSink() = default;
    virtual void BeginProgress(std::int32_t count) = 0;
    virtual void StepProgress() = 0;
    virtual void EndProgress() = 0;
};

// A sink that shows nothing.
class TNoProgress final : public TProgressSink {
public:
    void BeginProgress(std::int32_t) override {}
    void StepProgress() override {}
    void EndProgress() override {}
};

// Raised by a save that left a catalogue file alone because the last load did not read it
// while the user has records for it (see SaveCatalogue). FileNames: their absolute paths with
// '/' separators, rewards.cfg first. what() is UTF-8 and names them in native separators.
class ECatalogueNotRead : public std::runtime_error {
public:
    explicit ECatalogueNotRead(QStringList fullPaths);
    const QStringList &FileNames() const { return FFileNames; }

private:
    QStringList FFileNames;
};

// Asked by a save before it replaces a catalogue file that has changed on disk since the last
// load read it or the last save wrote it: its bytes differ from those read or written (a
// SHA-256 digest of them is kept; size and times do not count), or it has appeared where there
// was none. The full path is given. True replaces the file; false leaves it as it is, and the save goes on with the
// other file.
using TReplaceChangedFile = std::function<bool(const QString &fullPath)>;

// The absolute paths of `folder`'s catalogue files: corps.cfg and rewards.cfg.
QStringList CatalogueFilePaths(const QString &folder);

// Empties the catalogue and makes both catalogue files of `folder` count as not read, as a load
// does before it reads them. A caller that has other work to do before LoadCatalogue, and whose
// failure would leave the catalogue unread, calls it first.
void ForgetCatalogueFiles(TCatalogue &catalogue, const QString &folder);

// Reads `folder`/corps.cfg into CorpsData and `folder`/rewards.cfg into RewardData.
// Returns the crop section names in file order. Reading a file never fails: a missing file, or
// one that is not read (TProfileFile), lists no sections, and then empties its array. Only
// something else, such as memory running out, stops the load: it then empties the arrays of
// the files that it had not finished reading and rethrows. A file that was there but was not
// read, or not read to the end, counts as not read until a load reads it (see SaveCatalogue).
std::vector<std::string> LoadCatalogue(TCatalogue &catalogue, const QString &folder, TProgressSink &progress);

// Writes RewardData to rewards.cfg, then CorpsData to corps.cfg, erasing the sections that
// no longer have a record (a section counts as a record's when its name equals the record's
// with Latin and Cyrillic case ignored). Every record has its section afterwards, also one
// whose values are all unset and so write no key. Each file is written whole once its part is
// done, rewards.cfg first (TProfileFile::Flush: replaced atomically, or written in place where
// a replacement would change what the file is).
//
// A file that the last load of `folder` did not read is left alone: its array was emptied by
// that load, and while it is still empty the user has changed nothing there. When it holds
// records, the file is not written either, since they would replace what the file holds: the
// save goes on with the other file and then throws ECatalogueNotRead. A file that was read, and
// has changed on disk since (or appeared there), is replaced only when `replaceChanged` says
// so. What a save writes becomes what the next save compares the file with: the bytes it
// wrote, not the file as found after the write.
//
// Throws EIniFileException ("Unable to write to <full path>") when a file cannot be written or
// this save cannot read it: that file is then left as it was, and when it is rewards.cfg,
// corps.cfg is not touched. Throws std::invalid_argument for a name or text that holds a line
// break or a zero byte, before its file is touched.
void SaveCatalogue(const TCatalogue &catalogue, const QString &folder, TProgressSink &progress,
                   const TReplaceChangedFile &replaceChanged);
// The same, replacing files that changed on disk without asking.
void SaveCatalogue(const TCatalogue &catalogue, const QString &folder, TProgressSink &progress);
