// The catalogue files when something besides the user has a hand in them: memory that runs out
// while they load, a file that cannot be read at start-up and can be by the time of Save, a file
// another program changes between Load and Save. Each case says what the user sees.

#include "support/user_input.h"
#include "support/window_fixture.h"

#include "model/link_template.h"
#include "storage/catalogue_files.h"
#include "storage/profile_file.h"
#include "storage/whole_file.h"
#include "support/file_helpers.h"

#include <QFileInfo>
#include <QPushButton>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// While not 0, every allocation of at least this many bytes fails, as when memory runs out. Of
// what these tests do, only the read of a large catalogue file asks for that much at once.
std::atomic<std::size_t> FailAllocationsFrom{0};

} // namespace

void *operator new(std::size_t size)
{
    const std::size_t limit = FailAllocationsFrom.load(std::memory_order_relaxed);
    if (limit != 0 && size >= limit)
        throw std::bad_alloc();
    if (void *p = std::malloc(size != 0 ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void *p) noexcept { std::free(p); }
void operator delete(void *p, std::size_t) noexcept { std::free(p); }

namespace {

QString SampleFile(const char *name)
{
    return QStringLiteral(SOWTALLY_TEST_DATA "/../../data/sample/") + QLatin1String(name);
}

QByteArray Bytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The 13 sample crops and 8 sample rewards in the program folder.
class CatalogueOnDisk : public TUiFixture {
protected:
    void SetUp() override
    {
        TUiFixture::SetUp();
        CorpsBytes = Bytes(SampleFile("corps.cfg"));
        RewardsBytes = Bytes(SampleFile("rewards.cfg"));
        ASSERT_FALSE(CorpsBytes.isEmpty());
        ASSERT_FALSE(RewardsBytes.isEmpty());
        WriteCatalogue(CorpsBytes.toStdString(), RewardsBytes.toStdString());
    }

    QString Native(const char *name) const { return QDir::toNativeSeparators(PathOf(QLatin1String(name))); }

    // What the error box says of a file that Save leaves alone because Load could not read it.
    QString NotReadMessage(const char *name) const
    {
        return QStringLiteral("Файл %1 не удалось прочитать при загрузке каталога, и сохранение заменило бы всё, "
                              "что в нём есть. Этот файл не сохранён.")
            .arg(Native(name));
    }

    // Adds a record in an editor as the user does: Add, a name typed into the prompt, the
    // editor closed.
    void AddInEditor(QAction *item, QDialog *editor, QPushButton *add, const QString &name)
    {
        InEditor(item, editor, [&] {
            AnswerPrompt(name);
            User::Click(add, Qt::LeftButton, add->rect().center());
        });
    }
    void AddCrop(const QString &name) { AddInEditor(Window->mCorps, CorpsEditor.get(), CorpsEditor->ADD, name); }
    void AddReward(const QString &name)
    {
        AddInEditor(Window->mRewards, RewardsEditor.get(), RewardsEditor->ADD, name);
    }

    // The sections of a catalogue file, read without a load (a load would change what the next
    // Save compares the files with).
    std::vector<std::string> Sections(const char *name) const
    {
        return TProfileFile(PathOf(QLatin1String(name))).ListSections();
    }

    // The catalogue files as a load reads them now.
    TCatalogue OnDisk() const
    {
        TCatalogue read;
        TNoProgress quiet;
        LoadCatalogue(read, Folder(), quiet);
        return read;
    }

    QByteArray CorpsBytes, RewardsBytes;
};

// ---- Memory that runs out while the catalogue loads ------------------------------------------

// A file of 8 MB read at start-up, and memory runs out as it is read: the crop file (the sample
// crops with comment lines after them), or the link file, read before the catalogue. What the
// user sees: "Out of memory." over an empty list. Save, whether memory is still short or has
// come back, writes nothing while no crop has been added, and once one has, says that corps.cfg
// could not be read; both catalogue files stay as they were. Load, once memory has come back,
// reads them, and Save works again.
class OutOfMemoryAtStartUp : public CatalogueOnDisk, public ::testing::WithParamInterface<const char *> {};

TEST_P(OutOfMemoryAtStartUp, LeavesBothCatalogueFilesToThemselves)
{
    const bool corpsIsLarge = std::string(GetParam()) == "corps_file";
    const QString large = corpsIsLarge ? QStringLiteral("corps.cfg") : LinkFileName(QCoreApplication::applicationFilePath());
    std::string bytes = corpsIsLarge ? CorpsBytes.toStdString() : "[Links]\r\n";
    const std::string comment = "; " + std::string(98, '.') + "\r\n";
    while (bytes.size() < (8u << 20))
        bytes += comment;
    WriteFile(large, bytes);
    const QByteArray corpsBefore = ReadFile(QStringLiteral("corps.cfg"));

    FailAllocationsFrom = 4u << 20;
    OpenWithEditors();
    FailAllocationsFrom = 0;
    TfrmMain &w = *Window;
    EXPECT_EQ(Errors, std::vector<QString>{QStringLiteral("Out of memory.")});
    EXPECT_EQ(w.CorpsList->count(), 0);
    Errors.clear();

    // Memory still short, then back: Save with nothing added.
    for (const std::size_t limit : {std::size_t{4} << 20, std::size_t{0}}) {
        FailAllocationsFrom = limit;
        Choose(w.mSave);
        FailAllocationsFrom = 0;
        EXPECT_TRUE(Errors.empty()) << Errors.front().toStdString();
        EXPECT_TRUE(ReadFile(QStringLiteral("corps.cfg")) == corpsBefore) << "corps.cfg changed";
        EXPECT_EQ(ReadFile(QStringLiteral("rewards.cfg")), RewardsBytes);
    }

    AddCrop(QStringLiteral("Beet"));
    ASSERT_EQ(w.CorpsList->count(), 1);
    Choose(w.mSave);
    EXPECT_EQ(Errors, std::vector<QString>{NotReadMessage("corps.cfg")});
    EXPECT_TRUE(ReadFile(QStringLiteral("corps.cfg")) == corpsBefore) << "corps.cfg changed";
    EXPECT_EQ(ReadFile(QStringLiteral("rewards.cfg")), RewardsBytes);
    EXPECT_FALSE(w.Gauge->isVisible());

    Errors.clear();
    Choose(w.mLoad);
    EXPECT_EQ(w.CorpsList->count(), 13);
    AddCrop(QStringLiteral("Beet"));
    Choose(w.mSave);
    EXPECT_TRUE(Errors.empty());
    EXPECT_EQ(OnDisk().CorpsData.size(), 14u);
}

INSTANTIATE_TEST_SUITE_P(LargeFile, OutOfMemoryAtStartUp, ::testing::Values("corps_file", "link_file"),
                         [](const auto &info) { return std::string(info.param); });

// ---- A file that cannot be read at start-up --------------------------------------------------

// rewards.cfg cannot be read while the program starts (as a file held by a backup or a scan
// without sharing on Windows) and can be again afterwards. What the user sees: a list of crops
// whose rewards are missing. Save then saves the crop file with a crop added, without a word
// while no reward has been added; once one has, it still saves the crop file and then says
// that rewards.cfg could not be read when the catalogue was loaded. rewards.cfg stays as it was
// throughout; Load reads it.
struct TUnreadable {
    const char *Name;
    // Makes the file at `path`, which holds `bytes`, unreadable, or readable again.
    void (*Make)(const QString &path, const QByteArray &bytes, bool readable);
};

const TUnreadable Unreadables[] = {
    {"a_folder_in_its_place",
     [](const QString &path, const QByteArray &bytes, bool readable) {
         if (readable) {
             ASSERT_TRUE(QDir().rmdir(path));
             WriteBytes(path, bytes.toStdString());
         } else {
             ASSERT_TRUE(QFile::remove(path));
             ASSERT_TRUE(QDir().mkdir(path));
         }
     }},
    {"over_the_size_bound",
     [](const QString &path, const QByteArray &bytes, bool readable) {
         ASSERT_TRUE(QFile(path).resize(readable ? bytes.size() : static_cast<qint64>(MaxFileSize) + 1));
     }},
};

class UnreadableAtStartUp : public CatalogueOnDisk, public ::testing::WithParamInterface<TUnreadable> {};

TEST_P(UnreadableAtStartUp, TheOtherFileIsSavedAndTheUnreadOneIsKept)
{
    const QString rewards = PathOf(QStringLiteral("rewards.cfg"));
    GetParam().Make(rewards, RewardsBytes, false);
    TfrmMain &w = OpenWithEditors();
    EXPECT_TRUE(Errors.empty());
    EXPECT_EQ(w.CorpsList->count(), 13);
    EXPECT_TRUE(Catalogue.RewardData.empty());
    GetParam().Make(rewards, RewardsBytes, true);

    AddCrop(QStringLiteral("Beet"));
    Choose(w.mSave);
    EXPECT_TRUE(Errors.empty());
    EXPECT_EQ(Sections("corps.cfg").back(), "Beet");
    EXPECT_EQ(ReadFile(QStringLiteral("rewards.cfg")), RewardsBytes);

    AddReward(QStringLiteral("Tin"));
    AddCrop(QStringLiteral("Kale"));
    Choose(w.mSave);
    EXPECT_EQ(Errors, std::vector<QString>{NotReadMessage("rewards.cfg")});
    EXPECT_EQ(ReadFile(QStringLiteral("rewards.cfg")), RewardsBytes);
    EXPECT_EQ(Sections("corps.cfg").back(), "Kale");

    Errors.clear();
    Choose(w.mLoad);
    EXPECT_EQ(Catalogue, OnDisk());
    EXPECT_EQ(Catalogue.RewardData.size(), 8u);
}

INSTANTIATE_TEST_SUITE_P(Kinds, UnreadableAtStartUp, ::testing::ValuesIn(Unreadables),
                         [](const auto &info) { return std::string(info.param.Name); });

// ---- A file changed on disk between Load and Save --------------------------------------------

// Another program adds a section to corps.cfg after the program has read it, and the user adds
// a reward. What the user sees at Save: the question "Файл <corps.cfg> изменён на диске ...
// Заменить его?" with Да and Нет, Нет the default. Нет: rewards.cfg is saved, corps.cfg keeps
// the other program's section, and the next Save asks again. Да: corps.cfg is saved, the
// section that no crop has is erased, and the next Save asks nothing.
TEST_F(CatalogueOnDisk, SaveAsksBeforeReplacingAFileChangedOnDisk)
{
    TfrmMain &w = OpenWithEditors();
    const QByteArray changed = CorpsBytes + "[Pea]\r\nLevel=1\r\nCost=7\r\n";
    WriteFile(QStringLiteral("corps.cfg"), changed.toStdString());
    AddReward(QStringLiteral("Tin"));

    const QString question = QStringLiteral("Файл %1 изменён на диске после загрузки или последнего сохранения.\n"
                                            "Заменить его? Изменения, сделанные в нём другой программой, будут "
                                            "потеряны.")
                                 .arg(Native("corps.cfg"));
    // The box as the user meets it.
    const auto look = [](QMessageBox &box) {
        EXPECT_EQ(box.windowTitle(), QCoreApplication::applicationName());
        EXPECT_EQ(box.icon(), QMessageBox::Question);
        EXPECT_EQ(box.button(QMessageBox::Yes)->text(), QStringLiteral("&Да"));
        EXPECT_EQ(box.button(QMessageBox::No)->text(), QStringLiteral("&Нет"));
        EXPECT_EQ(static_cast<QAbstractButton *>(box.defaultButton()), box.button(QMessageBox::No));
    };
    for (int i = 0; i < 2; ++i) {
        AnswerQuestion(QMessageBox::No, look);
        Choose(w.mSave);
        EXPECT_EQ(Questions, std::vector<QString>(i + 1, question));
        EXPECT_EQ(ReadFile(QStringLiteral("corps.cfg")), changed);
        EXPECT_EQ(Sections("rewards.cfg").back(), "Tin");
    }

    AnswerQuestion(QMessageBox::Yes);
    Choose(w.mSave);
    EXPECT_EQ(Questions.size(), 3u);
    const std::vector<std::string> sections = Sections("corps.cfg");
    EXPECT_EQ(sections.size(), 13u);
    EXPECT_EQ(std::count(sections.begin(), sections.end(), "Pea"), 0);
    EXPECT_FALSE(w.Gauge->isVisible());

    Choose(w.mSave); // an unexpected question would fail the test
    EXPECT_EQ(Questions.size(), 3u);
    EXPECT_TRUE(Errors.empty());
}

} // namespace
