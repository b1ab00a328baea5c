// The main window under faults it cannot prevent: catalogue files that are garbage or huge,
// icon files that are damaged. Each case says what the user sees. Saves the system refuses,
// FIFOs and memory that runs out are POSIX's own cases: tests/posix/test_faults.cpp.

#include "render/icon_fixtures.h"
#include "support/file_helpers.h"
#include "support/sanitizers.h"
#include "support/window_fixture.h"

#include "model/cp1251.h"
#include "model/link_template.h"
#include "storage/catalogue_files.h"
#include "storage/profile_file.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QMap>
#include <QProcess>

#include <fstream>

#include <atomic>
#include <iostream>
#include <random>
#include <thread>

namespace {

const std::string CorpsFile = "[Rose]\r\nLevel=5\r\nCost=300\r\nReward1=Iron\r\nReward2=Silk\r\nRewardType=0\r\n"
                              "; kept by every save\r\n"
                              "[Oat]\r\nCost=200\r\nReward1=Silk\r\nRewardType=0\r\n";
const std::string RewardsFile = "[Iron]\r\nIcon=iron\r\nCost=1000\r\n[Silk]\r\nIcon=silk\r\nCost=500\r\n";

// ---- Catalogue files that are not what the program wrote -----------------------------------

// A catalogue file the program cannot make sense of is no error: the window starts and lists
// every section the reading rules find, as far as the section list reaches; nothing is shown
// in an error box. The start-up time is printed for the record.
class UnreadableCatalogue : public TUiFixture {
protected:
    // Opens the window and checks that its list holds what the crop file reads as.
    TfrmMain &OpenAndCompare(const char *what)
    {
        QElapsedTimer clock;
        clock.start();
        TfrmMain &w = Open();
        std::cout << "[ figures  ] " << what << ": window up with " << w.CorpsList->count() << " crops in "
                  << clock.elapsed() << " ms\n";
        QStringList expected;
        for (const std::string &name : TProfileFile(PathOf(QStringLiteral("corps.cfg"))).ListSections())
            expected << FromCp1251(name);
        QStringList rows;
        for (int i = 0; i < w.CorpsList->count(); ++i)
            rows << w.CorpsList->item(i)->text();
        EXPECT_EQ(rows, expected);
        EXPECT_TRUE(Errors.empty());
        return w;
    }

    void Pick(TfrmMain &w, const QString &crop)
    {
        const auto found = w.CorpsList->findItems(crop, Qt::MatchExactly);
        ASSERT_FALSE(found.isEmpty()) << crop.toStdString() << " is not listed";
        ClickRow(w.CorpsList, w.CorpsList->row(found.front()));
    }
};

TEST_F(UnreadableCatalogue, BinaryGarbageShowsTheSectionsThatFollowIt)
{
    std::mt19937 random(8);
    std::string garbage(1 << 20, '\0');
    for (char &byte : garbage)
        byte = static_cast<char>(random());
    WriteCatalogue(garbage + "\r\n[Wheat]\r\nCost=300\r\nReward1=Iron\r\n", garbage + "\r\n" + RewardsFile);

    TfrmMain &w = OpenAndCompare("1 MB of binary garbage");
    ASSERT_EQ(w.CorpsList->item(w.CorpsList->count() - 1)->text(), QStringLiteral("Wheat"));
    Pick(w, QStringLiteral("Wheat"));
    EXPECT_EQ(w.CorpsCost->text(), QStringLiteral("300"));
    EXPECT_EQ(w.Reward1->text(), QStringLiteral(" Iron"));
    EXPECT_EQ(w.Reward1Cost->text(), QStringLiteral("1000"));
}

TEST_F(UnreadableCatalogue, TenMegabytesListAsManyCropsAsTheSectionListHolds)
{
    std::string corps;
    int sections = 0;
    while (corps.size() < 10u << 20) {
        corps += "[Crop " + std::to_string(sections) + "]\r\nLevel=3\r\nCost=" + std::to_string(sections + 1) +
                 "\r\nReward1=Iron\r\nReward2=Silk\r\n; " + std::string(180, '.') + "\r\n";
        ++sections;
    }
    WriteCatalogue(corps, RewardsFile);

    TfrmMain &w = OpenAndCompare("10 MB crop file");
    ASSERT_GT(w.CorpsList->count(), 1000);
    ASSERT_LT(w.CorpsList->count(), sections);
    const int last = w.CorpsList->count() - 1;
    Pick(w, QStringLiteral("Crop %1").arg(last));
    EXPECT_EQ(w.CorpsCost->text(), QString::number(last + 1));
    EXPECT_EQ(w.Reward2->text(), QStringLiteral(" Silk"));
}

TEST_F(UnreadableCatalogue, LinesOfAHundredThousandBytes)
{
    const std::string longText(100000, 'x');
    // A long comment and a long icon name in Rose, a long reward name in Oat, then a section
    // whose long name does not fit the section list: listing stops before it, so Pea is not shown.
    WriteFile(QStringLiteral("corps.cfg"),
              "[Rose]\r\nCost=300\r\n;" + longText + "\r\nReward1=Iron\r\nIcon=" + longText +
                  "\r\n[Oat]\r\nCost=200\r\nReward1=" + longText + "\r\n[" + longText +
                  "]\r\nCost=1\r\n[Pea]\r\nCost=5\r\n");
    WriteFile(QStringLiteral("rewards.cfg"), RewardsFile + "[" + longText + "]\r\nCost=7\r\n");

    TfrmMain &w = OpenAndCompare("100,000-byte lines");
    EXPECT_EQ(w.CorpsList->count(), 2);
    Pick(w, QStringLiteral("Rose"));
    EXPECT_EQ(w.CorpsCost->text(), QStringLiteral("300"));
    EXPECT_EQ(w.Reward1->text(), QStringLiteral(" Iron"));
    EXPECT_FALSE(w.CorpsIcon->HasPicture()); // no icon file has a name that long
    Pick(w, QStringLiteral("Oat"));
    EXPECT_EQ(w.CorpsCost->text(), QStringLiteral("200"));
    EXPECT_EQ(w.Reward1->text(), QString()); // the cut name names no reward
    EXPECT_TRUE(Errors.empty());
}

// ---- Icon files that cannot be shown ---------------------------------------------------------

struct TBrokenIcon {
    const char *Name;
    QByteArray (*Bytes)();
    const char *Message; // the whole error text; %1 stands for the file's full path
};

QByteArray GoodPng() { return PngBytes(SolidImage(32, 32, qRgb(0, 120, 0))); }

const TBrokenIcon BrokenIcons[] = {
    {"damaged", [] { return WithBadIdatCrc(GoodPng()); }, "Cannot load image. CRC error found in PNG file."},
    {"truncated", [] { return GoodPng().left(GoodPng().size() / 2); }, "Cannot load image. The file %1 is damaged."},
    {"zero_bytes", [] { return QByteArray(); }, "Cannot load image. The file %1 is not a PNG file."},
    {"absurd_size", [] { return WithDeclaredSize(GoodPng(), 100000, 100000); },
     "Cannot load image. The image in %1 is 100000 x 100000 pixels; an icon may be at most 256 x 256 pixels."},
    {"too_large_a_file", [] { return WithChunkBefore(GoodPng(), "IEND", PngChunk("tEXt", QByteArray(1 << 20, 't'))); },
     "Cannot load image. The file %1 is larger than 1024 KB; an icon file may hold at most 1024 KB."},
};

// What the user sees, whatever is wrong with the file: one error box per broken file, the first
// time it is needed (a crop's own icon when its row is painted, a reward's icon when a crop
// naming it is clicked), then never again; no crash; the crop is shown without that icon and
// every other crop still shows its own.
class BrokenIcon : public TUiFixture, public ::testing::WithParamInterface<TBrokenIcon> {};

TEST_P(BrokenIcon, IsReportedOnceAndTheProgramGoesOn)
{
    const TBrokenIcon &kind = GetParam();
    WriteFile(QStringLiteral("corps.cfg"),
              "[Rose]\r\nIcon=rose\r\nCost=300\r\nReward1=Iron\r\nReward2=Silk\r\nRewardType=0\r\n"
              "[Oat]\r\nIcon=oat\r\nCost=200\r\nReward1=Silk\r\nRewardType=0\r\n"
              "[Weed]\r\nIcon=weed\r\nCost=100\r\nReward1=Silk\r\nRewardType=0\r\n");
    WriteFile(QStringLiteral("rewards.cfg"), RewardsFile);
    WriteIcon(QStringLiteral("corps"), QStringLiteral("rose"), Qt::red);
    WriteIcon(QStringLiteral("corps"), QStringLiteral("oat"), Qt::yellow);
    WriteIcon(QStringLiteral("rewards"), QStringLiteral("silk"), Qt::green);
    const QByteArray broken = kind.Bytes();
    WriteFile(QStringLiteral("icons/corps/weed.png"), broken.toStdString());
    WriteFile(QStringLiteral("icons/rewards/iron.png"), broken.toStdString());

    const auto expectMessage = [this, &kind](const QString &shown, const QString &file) {
        EXPECT_EQ(shown.toStdString(),
                  QString::fromUtf8(kind.Message).replace(QStringLiteral("%1"), QDir::toNativeSeparators(PathOf(file))).toStdString());
    };

    TfrmMain &w = Open();
    // Weed's row is painted at start-up.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !Errors.empty(); }));
    ASSERT_EQ(Errors.size(), 1u);
    expectMessage(Errors[0], QStringLiteral("icons/corps/weed.png"));

    ClickRow(w.CorpsList, 0); // Rose prefers Iron, whose icon is broken
    ASSERT_EQ(Errors.size(), 2u);
    expectMessage(Errors[1], QStringLiteral("icons/rewards/iron.png"));

    // Again, and every other crop: no further box, and the window shows what it can.
    ClickRow(w.CorpsList, 0);
    EXPECT_EQ(w.CorpsCost->text(), QStringLiteral("300"));
    EXPECT_EQ(w.Reward1->text(), QStringLiteral(" Iron"));
    EXPECT_TRUE(w.Reward1->isChecked());
    EXPECT_EQ(w.CorpsIcon->Picture().pixelColor(5, 5), QColor(Qt::red));
    ClickRow(w.CorpsList, 1);
    EXPECT_EQ(w.CorpsCost->text(), QStringLiteral("200"));
    EXPECT_EQ(w.CorpsIcon->Picture().pixelColor(5, 5), QColor(Qt::yellow));
    EXPECT_EQ(w.RewardIcon->Picture().pixelColor(5, 5), QColor(Qt::green));
    ClickRow(w.CorpsList, 2);
    EXPECT_EQ(w.CorpsCost->text(), QStringLiteral("100"));
    EXPECT_EQ(w.Reward1->text(), QStringLiteral(" Silk"));
    w.CorpsList->viewport()->repaint();
    QCoreApplication::processEvents();
    EXPECT_EQ(Errors.size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Kinds, BrokenIcon, ::testing::ValuesIn(BrokenIcons),
                         [](const auto &info) { return std::string(info.param.Name); });

} // namespace
