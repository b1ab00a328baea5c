#include "storage/icon_folder.h"

#include "model/catalogue.h"
#include "model/cp1251.h"
#include "storage/catalogue_files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

namespace {

// What becomes of `icon` when a crop holding it is saved and loaded again; `refused` when the
// save stops.
std::string AfterSaveAndLoad(const std::string &icon, bool &refused)
{
    QTemporaryDir folder;
    TCatalogue catalogue;
    catalogue.CorpsData.push_back(TCorps{1, "Crop", 5, "none", "none", false, icon});
    TNoProgress progress;
    refused = false;
    try {
        SaveCatalogue(catalogue, folder.path(), progress);
    } catch (const std::invalid_argument &) {
        refused = true;
        return {};
    }
    TCatalogue loaded;
    LoadCatalogue(loaded, folder.path(), progress);
    return loaded.CorpsData.size() == 1 ? loaded.CorpsData[0].Icon : std::string("<no crop>");
}

// The picker offers a file exactly when its name survives a save and a load as the icon of a
// crop: the rule is checked against the catalogue files themselves.
TEST(IconFolder, OffersOnlyNamesThatTheCatalogueFilesKeep)
{
    struct Case {
        const char *label;
        QString name; // the file is name + ".png"
        bool offered;
    } cases[] = {
        {"plain", QStringLiteral("Rose"), true},
        {"cyrillic", QStringLiteral("Ёжевика"), true},
        {"blank inside", QStringLiteral("Red rose"), true},
        {"tab inside", QStringLiteral("Red\trose"), true},
        {"quotes at both ends", QStringLiteral("\"Rose\""), true},
        {"equals sign and brackets", QStringLiteral("[a=b]"), true},
        {"semicolon first", QStringLiteral(";Rose"), true},
        {"the word none", QStringLiteral("None"), true},
        {"empty", QString(), true},
        {"line feed", QStringLiteral("Rose\nHip"), false},
        {"carriage return", QStringLiteral("Rose\rHip"), false},
        {"line break at the end", QStringLiteral("Rose\r\n"), false},
        {"blank first", QStringLiteral(" Rose"), false},
        {"blank last", QStringLiteral("Rose "), false},
        {"tab last", QStringLiteral("Rose\t"), false},
        {"no Windows-1251 byte", QStringLiteral("Rose\u4E2D"), false},
    };
    // Windows file names hold no control characters and no quotes: those files cannot exist there.
    const auto canExist = [](const QString &name) {
#ifdef _WIN32
        return std::none_of(name.begin(), name.end(), [](QChar ch) { return ch.unicode() < 32 || ch == u'"'; });
#else
        Q_UNUSED(name);
        return true;
#endif
    };
    QTemporaryDir folder;
    std::size_t offeredFiles = 0;
    for (const Case &c : cases) {
        if (!canExist(c.name))
            continue;
        QFile file(folder.filePath(c.name + QStringLiteral(".png")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << c.label;
        offeredFiles += c.offered ? 1 : 0;
    }
    const std::vector<std::string> offered = ListIconFolder(folder.path());
    for (const Case &c : cases) {
        const std::string name = ToCp1251(c.name);
        const bool listed = std::find(offered.begin(), offered.end(), name) != offered.end();
        EXPECT_EQ(listed, c.offered && canExist(c.name)) << c.label;
        EXPECT_EQ(IconNameFitsCatalogue(c.name), c.offered) << c.label;
        bool refused = false;
        const std::string back = AfterSaveAndLoad(name, refused);
        const bool kept = !refused && (back == name || (c.name == QStringLiteral("None") && back == "none"));
        if (FromCp1251(name) == c.name) {
            EXPECT_EQ(kept, c.offered) << c.label << ": saved and loaded as \"" << back << "\"";
        }
    }
    EXPECT_EQ(offered.size(), offeredFiles);
}

} // namespace
