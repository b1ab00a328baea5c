// The sample catalogue that ships with the program, read the way the program reads it: every
// crop must list and calculate, every record must find its icon, and the files must keep the
// Windows layout (Windows-1251 bytes, CRLF line ends) that files made on Windows have.

#include "model/catalogue.h"
#include "model/cp1251.h"
#include "render/label_format.h"
#include "storage/catalogue_files.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QImage>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Lexically, since tests/data need not exist.
const QString kSample = QDir::cleanPath(QStringLiteral(SOWTALLY_TEST_DATA "/../../data/sample"));

QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class SampleCatalogue : public testing::Test {
protected:
    void SetUp() override
    {
        TNoProgress quiet;
        Rows = LoadCatalogue(Catalogue, kSample, quiet);
    }
    TCatalogue Catalogue;
    std::vector<std::string> Rows;
};

void ExpectIcon(const QString &folder, const std::string &icon, const std::string &owner)
{
    const QImage image(kSample + "/icons/" + folder + "/" + FromCp1251(icon) + ".png");
    EXPECT_FALSE(image.isNull()) << owner << ": icon " << icon << " is missing or does not decode";
    EXPECT_EQ(image.size(), QSize(32, 32)) << owner;
    // Scaled copies are drawn without alpha: a transparent pixel would show its stored colour.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    int transparent = 0;
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x)
            transparent += qAlpha(argb.pixel(x, y)) != 255;
    EXPECT_EQ(transparent, 0) << owner << ": icon " << icon;
}

TEST_F(SampleCatalogue, EveryCropListsWithPricesBothRewardsAndIcons)
{
    ASSERT_GE(Catalogue.CorpsData.size(), 10u);
    ASSERT_GE(Catalogue.RewardData.size(), 6u);
    EXPECT_EQ(Rows.size(), Catalogue.CorpsData.size());
    for (const TCorps &c : Catalogue.CorpsData) {
        EXPECT_GT(c.Level, 0) << c.Name;
        EXPECT_GT(c.Cost, 0) << c.Name;
        EXPECT_GE(Catalogue.FindReward(c.Reward1), 0) << c.Name << ": no reward " << c.Reward1;
        EXPECT_GE(Catalogue.FindReward(c.Reward2), 0) << c.Name << ": no reward " << c.Reward2;
        EXPECT_NE(c.Reward1, c.Reward2) << c.Name;
        EXPECT_EQ(Catalogue.FindCorps(c.Name), &c - Catalogue.CorpsData.data()) << "duplicate " << c.Name;
        ExpectIcon("corps", c.Icon, c.Name);
    }
    for (const TReward &r : Catalogue.RewardData) {
        EXPECT_GT(r.Cost, 0) << r.Name;
        EXPECT_EQ(Catalogue.FindReward(r.Name), &r - Catalogue.RewardData.data()) << "duplicate " << r.Name;
        ExpectIcon("rewards", r.Icon, r.Name);
    }
}

TEST_F(SampleCatalogue, ShowsWhatTheListsAndTheirFilesCanDo)
{
    int withQuality = 0, cyrillic = 0, fiveDigitPrices = 0, preferSecond = 0;
    for (const TCorps &c : Catalogue.CorpsData) {
        std::string name = c.Name;
        withQuality += !SplitQuality(name).empty();
        cyrillic += std::any_of(c.Name.begin(), c.Name.end(), [](char b) { return static_cast<unsigned char>(b) >= 0xC0; });
        fiveDigitPrices += c.Cost >= 10000;
        preferSecond += c.RewardType;
    }
    for (const TReward &r : Catalogue.RewardData)
        fiveDigitPrices += r.Cost >= 10000;
    EXPECT_GE(withQuality, 6);
    EXPECT_GE(cyrillic, 2);
    EXPECT_GE(fiveDigitPrices, 2);
    EXPECT_GE(preferSecond, 2);
    // Read as Windows-1251, a Cyrillic name comes out as the letters it was written with.
    EXPECT_GE(Catalogue.FindCorps(ToCp1251(QString::fromUtf8("Зрелая репа"))), 0);
}

TEST(SampleCatalogueFiles, AreWindows1251WithCrlfLineEnds)
{
    for (const char *name : {"corps.cfg", "rewards.cfg"}) {
        const QByteArray bytes = ReadAll(kSample + "/" + name);
        ASSERT_FALSE(bytes.isEmpty()) << name;
        EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF")) << name << " starts with a byte-order mark";
        EXPECT_EQ(bytes.count("\n"), bytes.count("\r\n")) << name << " has a line end without CR";
        EXPECT_TRUE(bytes.endsWith("\r\n")) << name;
        // Windows-1251 Cyrillic is not valid UTF-8; a file saved as UTF-8 would be.
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString asUtf8 = utf8(bytes);
        EXPECT_TRUE(utf8.hasError()) << name << " is UTF-8";
    }
}

} // namespace
