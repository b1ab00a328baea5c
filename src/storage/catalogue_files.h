#pragma once
// corps.cfg and rewards.cfg: one INI section per record, read into and written from a TCatalogue.

#include "model/catalogue.h"

#include <QString>
#include <cstdint>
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

// Reads `folder`/corps.cfg into CorpsData and `folder`/rewards.cfg into RewardData.
// Returns the crop section names in file order. Never fails: a missing file, or one that is
// not read (TProfileFile), lists no sections, and then empties its array. A file that was
// there but was not read is remembered: SaveCatalogue refuses it until a load reads it.
std::vector<std::string> LoadCatalogue(TCatalogue &catalogue, const QString &folder, TProgressSink &progress);

// Writes RewardData to rewards.cfg, then CorpsData to corps.cfg, erasing the sections that
// no longer have a record (a section counts as a record's when its name equals the record's
// with Latin and Cyrillic case ignored). Every record has its section afterwards, also one
// whose values are all unset and so write no key. Each file is written whole once its part is
// done, rewards.cfg first (TProfileFile::Flush: replaced atomically, or written in place where
// a replacement would change what the file is). Throws EIniFileException ("Unable to write to
// <full path>") when a file cannot be written: that file is then left as it was, and when it
// is rewards.cfg, corps.cfg is not touched. A file that the last load of `folder` did not
// read (see LoadCatalogue), or that this save cannot read, is refused that way. Throws
// std::invalid_argument for a name or text that holds a line break or a zero byte, before its
// file is touched.
void SaveCatalogue(const TCatalogue &catalogue, const QString &folder, TProgressSink &progress);
