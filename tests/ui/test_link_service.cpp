/*
 * Tests the lookup of link templates, the copying of filled or ready-made texts to a clipboard,
 * and the notice that calls its listeners across copies. The fixture writes a link file, reads it
 * and hands the service a recording clipboard, so a test looks at what arrived there. The notice
 * test stands apart and needs no fixture.
 */
#include "ui/link_service.h"
#include "ui/program_context.h"

#include "support/file_helpers.h"
#include "support/recording_clipboard.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class FailingClipboard final : public TClipboardSink {
public:
    void PutText(const std::string &) override { throw EClipboardException("Cannot open clipboard"); }
};

class LinkService : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Folder.isValid());
        // The three lines give a filled template, an empty one and a lower-case key. The file must
        // exist before ReadLinks.
        WriteBytes(QDir(Folder.path()).filePath(LinkFileName(QCoreApplication::applicationFilePath())),
                   WindowsText("[Links]\nCorpsList=sell %ItemCount% x %ItemName%\nPlanLine=\nplanhead=Продам:\n"));
        Links.ReadLinks();
        Links.SetClipboard(Clipboard);
    }

    // Declared before Links, whose initialiser takes its path: members are built in this order.
    QTemporaryDir Folder;
    TLinkService Links{Folder.path()};
    TRecordingClipboard Clipboard;
};

} // namespace

TEST_F(LinkService, FindsATemplateByItsKeyOrGivesTheFallback)
{
    const struct {
        const char *name;
        const char *key;
        std::string expected;
    } cases[] = {
        {"key in the file", "CorpsList", "sell %ItemCount% x %ItemName%"},
        {"letter case of the key ignored", "PLANHEAD", WindowsText("Продам:")},
        {"empty template gives the fallback", "PlanLine", "default"},
        {"no such key gives the fallback", "Missing", "default"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Links.FindTemplate(c.key, "default"), c.expected) << c.name;
    Links.Clear();
    EXPECT_EQ(Links.FindTemplate("CorpsList", "default"), "default") << "after Clear";
}

TEST_F(LinkService, CopiesAFilledTemplateAndABuiltTextWithinTheBound)
{
    Links.CopyLink("CorpsList", "rose", "Rose", "12");
    // Exactly the bound still passes; one byte more, below, throws.
    Links.PutText(std::string(kMaxLinkTextBytes, 'x'), "plan");
    ASSERT_EQ(Clipboard.Texts.size(), 2u);
    EXPECT_EQ(Clipboard.Texts[0], "sell 12 x Rose");
    EXPECT_EQ(Clipboard.Texts[1].size(), kMaxLinkTextBytes);

    try {
        Links.PutText(std::string(kMaxLinkTextBytes + 1, 'x'), "plan");
        ADD_FAILURE() << "a text beyond the bound was copied";
    } catch (const ELinkTooLong &e) {
        EXPECT_NE(std::string(e.what()).find("plan"), std::string::npos) << e.what();
    }
    // The name alone fits the bound, but "sell 12 x " adds 10 bytes: the length that counts is
    // that of the filled text.
    const std::string huge(kMaxLinkTextBytes, 'n');
    EXPECT_THROW(Links.CopyLink("CorpsList", "rose", huge, "12"), ELinkTooLong);
    EXPECT_EQ(Clipboard.Texts.size(), 2u) << "a refused copy reached the clipboard";

    FailingClipboard failing;
    Links.SetClipboard(failing);
    // Both ways of copying let the clipboard's own exception through to the caller.
    EXPECT_THROW(Links.PutText("text"), EClipboardException);
    EXPECT_THROW(Links.CopyLink("CorpsList", "rose", "Rose", "12"), EClipboardException);
}

TEST(CatalogueNotice, EveryListenerOfEveryCopyHearsInTheOrderAdded)
{
    TCatalogueNotice notice;
    // Copied before a listener is added, yet its Notify reaches both: copies share one list.
    const TCatalogueNotice editorsCopy = notice; // as an editor keeps the context
    std::vector<int> heard;
    notice.Listen([&] { heard.push_back(1); });
    notice.Listen([&] {
        heard.push_back(2);
        notice.Listen([&] { heard.push_back(3); }); // hears the next notice only
    });
    editorsCopy.Notify();
    EXPECT_EQ(heard, (std::vector<int>{1, 2}));
    heard.clear();
    TCatalogueNotice().Notify(); // a fresh notice has its own, empty list
    EXPECT_TRUE(heard.empty());
}
