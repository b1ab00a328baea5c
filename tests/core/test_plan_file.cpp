/*
 * Checks that a plan comes back unchanged from its file, and that reading tells a missing,
 * damaged, oversized or non-regular file apart. Each test gets a fresh folder with one path in it,
 * writes there through WritePlanFile or as raw bytes, and reads back with ReadPlanFile. A read
 * that fails must also empty the plan it is given, and a write refused for its size must leave the
 * old file as it was.
 */
#include "storage/plan_file.h"

#include "storage/profile_file.h"
#include "support/file_helpers.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

namespace {

class PlanFile : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(FDir.isValid()); }
    QString Path() const { return FDir.filePath(QStringLiteral("sowtally.plan")); }

    // Removed with its content after each test, so no test sees another's file.
    QTemporaryDir FDir;
};

} // namespace

TEST(PlanFileName, IsTheLinkFilesNameWithPlan)
{
    EXPECT_EQ(PlanFileName(QStringLiteral("/opt/s/sowtally"), TExecutableNaming::NoExtension), "sowtally.plan");
    // The extension is replaced here, while above there is none and .plan is added; the folder is
    // dropped in both.
    EXPECT_EQ(PlanFileName(QStringLiteral("C:/s/Sowtally.exe"), TExecutableNaming::WithExtension), "Sowtally.plan");
}

TEST_F(PlanFile, IsWrittenAsDocumentedAndReadsBackAsWritten)
{
    TPlan plan;
    plan.Append({"Ripe Rose", "11", TRewardSlot::First, ""});
    plan.Append({"\xD0\xEE\xE7\xE0", " $C", TRewardSlot::Second, "7"});  // Роза
    WritePlanFile(Path(), plan);
    EXPECT_EQ(ReadBytes(Path()),
              "[Plan]\r\nRows=2\r\n"
              "[Row1]\r\nCrop=Ripe Rose\r\nCount=11\r\nReward=1\r\nTarget=\r\n"
              "[Row2]\r\nCrop=\xD0\xEE\xE7\xE0\r\nCount=\" $C\"\r\nReward=2\r\nTarget=7\r\n");

    // Values the profile rules would alter are quoted, and come back as they were.
    plan.Append({" 'quoted' ", "\"5\"", TRewardSlot::First, ";x=[y] "});
    // An empty crop name still makes a row: the Crop key is there without a value, unlike the "no
    // Crop" case below, which is damaged.
    plan.Append({"", "", TRewardSlot::Second, ""});
    WritePlanFile(Path(), plan);
    TPlan read;
    EXPECT_EQ(ReadPlanFile(Path(), read), TPlanFileRead::Read);
    EXPECT_EQ(read, plan);

    // An empty plan is a file too: the player emptied it.
    WritePlanFile(Path(), TPlan());
    // The plan still holds four rows from the read above, so this also shows that reading replaces
    // what was there.
    EXPECT_EQ(ReadPlanFile(Path(), read), TPlanFileRead::Read);
    EXPECT_TRUE(read.Empty());
}

TEST_F(PlanFile, AnythingButAPlanGivesAnEmptyPlanAndSaysWhy)
{
    TPlan plan;
    EXPECT_EQ(ReadPlanFile(Path(), plan), TPlanFileRead::Missing);

    const struct {
        const char *name;
        std::string content;
    } damaged[] = {
        {"empty", ""},
        {"no Rows", "[Plan]\r\n[Row1]\r\nCrop=Ripe Rose\r\nReward=1\r\n"},
        {"Rows not a number", "[Plan]\r\nRows=two\r\n"},
        {"negative Rows", "[Plan]\r\nRows=-1\r\n"},
        {"too many rows", "[Plan]\r\nRows=10001\r\n"},
        {"a row missing", "[Plan]\r\nRows=2\r\n[Row1]\r\nCrop=A\r\nReward=1\r\n"},
        {"no Crop", "[Plan]\r\nRows=1\r\n[Row1]\r\nCount=3\r\nReward=1\r\n"},
        {"Reward 3", "[Plan]\r\nRows=1\r\n[Row1]\r\nCrop=A\r\nReward=3\r\n"},
        {"no Reward", "[Plan]\r\nRows=1\r\n[Row1]\r\nCrop=A\r\n"},
        {"binary", std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16)},
    };
    for (const auto &c : damaged) {
        WriteBytes(Path(), c.content);
        // Gives the read something to clear, so that the check for an empty plan means something.
        plan.Append({"left over", "1", TRewardSlot::First, ""});
        EXPECT_EQ(ReadPlanFile(Path(), plan), TPlanFileRead::Damaged) << c.name;
        EXPECT_TRUE(plan.Empty()) << c.name;
    }

    // Just over the bound, although it is a good plan file.
    std::string large = "[Plan]\r\nRows=1\r\n[Row1]\r\nCrop=A\r\nReward=1\r\n;";
    // The content ends in a semicolon, so the padding only lengthens a comment. It also shows that
    // Count and Target may be absent, while the cases above show that Crop and Reward may not.
    large.resize(MaxPlanFileSize + 1, 'x');
    WriteBytes(Path(), large);
    EXPECT_EQ(ReadPlanFile(Path(), plan), TPlanFileRead::TooLarge);
    // The bound itself is still allowed.
    large.resize(MaxPlanFileSize);
    WriteBytes(Path(), large);
    EXPECT_EQ(ReadPlanFile(Path(), plan), TPlanFileRead::Read);
    EXPECT_EQ(plan.Size(), 1u);

    // The file has to go first, as a folder of the same name takes its place.
    ASSERT_TRUE(QFile::remove(Path()));
    ASSERT_TRUE(QDir(FDir.path()).mkdir(QStringLiteral("sowtally.plan")));
    EXPECT_EQ(ReadPlanFile(Path(), plan), TPlanFileRead::NotRegular);
    EXPECT_TRUE(plan.Empty());
    EXPECT_THROW(WritePlanFile(Path(), plan), EIniFileException);
}

// The largest plan, with the longest texts a row keeps, still fits the bound.
TEST_F(PlanFile, TheLargestPlanFitsTheBound)
{
    TPlan plan;
    for (std::size_t i = 0; i < MaxPlanRows; ++i)
        plan.Append({"Alternative Corn " + std::to_string(i), "2147483647", TRewardSlot::Second, "2147483647"});
    WritePlanFile(Path(), plan);
    EXPECT_LT(QFileInfo(Path()).size(), static_cast<qint64>(MaxPlanFileSize));
    TPlan read;
    EXPECT_EQ(ReadPlanFile(Path(), read), TPlanFileRead::Read);
    EXPECT_EQ(read, plan);
}

// A plan whose file would pass the bound is not written, so that no file is left that the
// next start would refuse.
TEST_F(PlanFile, APlanTooLargeToReadBackIsNotWritten)
{
    TPlan plan;
    plan.Append({"Ripe Rose", "1", TRewardSlot::First, ""});
    WritePlanFile(Path(), plan);
    const std::string before = ReadBytes(Path());
    // 600 names of over 2000 bytes make more than 1.2 million bytes.
    for (std::size_t i = 0; i < 600; ++i)
        plan.Append({std::to_string(i) + std::string(2000, 'n'), "1", TRewardSlot::First, ""});
    EXPECT_THROW(WritePlanFile(Path(), plan), EPlanTooLarge);
    EXPECT_EQ(ReadBytes(Path()), before);
}
