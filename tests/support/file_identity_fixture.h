#pragma once
// The catalogue that the file-identity tests save over files of every kind: a crop file and a
// reward file as they stood, and the edited catalogue a save writes in their place.

#include "model/catalogue.h"
#include "support/file_helpers.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <string>

inline const std::string CorpsBefore = "[Rose]\r\nLevel=5\r\nCost=300\r\n; a note\r\n";
inline const std::string RewardsBefore = "[Iron]\r\nCost=1000\r\n";

inline TCatalogue Edited()
{
    TCatalogue c;
    c.CorpsData = {TCorps{7, "Rose", 450, "Iron", "none", false, "rose"}, TCorps{2, "Oat", 200, "Iron", "none", true, "oat"}};
    c.RewardData = {TReward{"Iron", 900, "iron"}};
    return c;
}

// A fresh folder holding the reward file as it stood.
class TFileIdentityFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FDir.isValid());
        WriteBytes(Rewards(), RewardsBefore);
    }
    QString Folder() const { return FDir.path(); }
    QString Corps() const { return FDir.filePath("corps.cfg"); }
    QString Rewards() const { return FDir.filePath("rewards.cfg"); }

    QTemporaryDir FDir;
};
