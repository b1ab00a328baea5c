#pragma once
// What the window tests share about copies: a clipboard that records every text put on it, a
// link file whose every template says which control copied it and what it was filled with, and
// test files written as a Windows editor saves them.

#include "model/cp1251.h"
#include "ui/clipboard.h"

#include <QString>
#include <string>
#include <vector>

// Every copy, in order: as the bytes the window handed over, and read back as text.
class TRecordingClipboard final : public TClipboardSink {
public:
    void PutText(const std::string &cp1251) override
    {
        Texts.push_back(cp1251);
        Copies.push_back(FromCp1251(cp1251));
    }
    std::vector<std::string> Texts;
    std::vector<QString> Copies;
};

// A file's content written in UTF-8 in the test, as Windows-1251 with CR LF line ends.
inline std::string WindowsText(const std::string &utf8)
{
    return ToCp1251(QString::fromStdString(utf8).replace(QLatin1Char('\n'), QStringLiteral("\r\n")));
}

// The copy tests' catalogue (UTF-8, for WindowsText). Роза prefers Шёлк (found, with an icon)
// over Amber (found, no icon).
inline const std::string CopyCorps = R"([Роза]
Level=3
Icon=rose
Cost=150
Reward1=Шёлк
Reward2=Amber
RewardType=0
)";
// Thorn prefers Lost, which is missing: neither radio is checked, Reward2 names Amber.
inline const std::string ThornCorps = R"([Thorn]
Cost=10
Reward1=Lost
Reward2=Amber
RewardType=0
)";
inline const std::string CopyRewards = R"([Шёлк]
Icon=silk
Cost=40
[Amber]
Cost=25
)";

// The [Links] section with one template for each of the nine copying controls.
inline const char *const LinkPerControl = R"([Links]
CorpsList=CorpsList|%IconName%|%ItemName%|%ItemCount%
CorpsIcon=CorpsIcon|%IconName%|%ItemName%|%ItemCount%
CorpsOptimalLabel=CorpsOptimalLabel|%IconName%|%ItemName%|%ItemCount%
Reward1=Reward1|%IconName%|%ItemName%|%ItemCount%
Reward2=Reward2|%IconName%|%ItemName%|%ItemCount%
Reward1Icon=Reward1Icon|%IconName%|%ItemName%|%ItemCount%
Reward2Icon=Reward2Icon|%IconName%|%ItemName%|%ItemCount%
RewardCountLabel=RewardCountLabel|%IconName%|%ItemName%|%ItemCount%
RewardIcon=RewardIcon|%IconName%|%ItemName%|%ItemCount%
)";
