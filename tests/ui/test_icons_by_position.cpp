// A screen reader exploring a window by pointer (QAccessibleInterface::childAt, which the
// platforms' bridges ask) reaches the icon under the pointer, with its name and its press
// action, never the decorative frame around it.

#include "support/window_fixture.h"

#include <QAccessible>

namespace {

const std::string CorpsFile =
    "[Ripe Rose]\r\nLevel=12\r\nIcon=rose\r\nCost=150\r\nReward1=Iron\r\nReward2=Silk\r\nRewardType=0\r\n";
const std::string RewardsFile = "[Iron]\r\nIcon=iron\r\nCost=1000\r\n[Silk]\r\nIcon=silk\r\nCost=500\r\n";

class IconsByPosition : public TUiFixture {
protected:
    void SetUp() override
    {
        TUiFixture::SetUp();
        WriteCatalogue(CorpsFile, RewardsFile);
        WriteIcon(QStringLiteral("corps"), QStringLiteral("rose"), Qt::red);
        WriteIcon(QStringLiteral("rewards"), QStringLiteral("iron"), Qt::gray);
        WriteIcon(QStringLiteral("rewards"), QStringLiteral("silk"), Qt::white);
    }

    // What a reader finds under the centre of `control`, asking `container` and going down
    // from what it finds as far as it leads.
    static QAccessibleInterface *FoundAtCentreOf(QWidget *control, QWidget *container)
    {
        const QPoint at = control->mapToGlobal(control->rect().center());
        QAccessibleInterface *found = QAccessible::queryAccessibleInterface(container)->childAt(at.x(), at.y());
        for (QAccessibleInterface *inner = found; inner; inner = inner->childAt(at.x(), at.y()))
            found = inner;
        return found;
    }

    static void ExpectImageFound(QWidget *image, QWidget *container, const QString &name, bool pressable)
    {
        SCOPED_TRACE(image->objectName().toStdString());
        QAccessibleInterface *found = FoundAtCentreOf(image, container);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->object(), image) << found->object()->objectName().toStdString();
        EXPECT_EQ(found->text(QAccessible::Name), name);
        const QStringList actions = found->actionInterface() ? found->actionInterface()->actionNames() : QStringList();
        EXPECT_EQ(actions.contains(QAccessibleActionInterface::pressAction()), pressable) << actions.join(u',').toStdString();
    }
};

TEST_F(IconsByPosition, MainWindowIconsAreReachedWithNameAndPress)
{
    TfrmMain &w = Open();
    ClickRow(w.CorpsList, 0);
    for (QWidget *container : {static_cast<QWidget *>(&w), w.centralWidget()}) {
        ExpectImageFound(w.CorpsIcon, container, QStringLiteral("Ripe Rose"), true);
        ExpectImageFound(w.Reward1Icon, container, QStringLiteral("Iron"), true);
        ExpectImageFound(w.Reward2Icon, container, QStringLiteral("Silk"), true);
        ExpectImageFound(w.RewardIcon, container, QStringLiteral("Iron"), true);
    }
    // The gauge's frame holds the leftover line, which a reader reaches as well.
    QTest::keyClicks(w.CorpsCount, QStringLiteral("15"));
    QAccessibleInterface *line = FoundAtCentreOf(w.Leftover, w.centralWidget());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->object(), w.Leftover);
}

// The frames stay in the tree, where a reader reading everything meets them as invisible
// decoration, and in the window's look.
TEST_F(IconsByPosition, FramesAreInvisibleDecoration)
{
    TfrmMain &w = Open();
    for (QWidget *frame : std::initializer_list<QWidget *>{w.corpsimgbevel, w.reward1bevel, w.reward2bevel,
                                                           w.rewardcountbewel, w.Bevel1}) {
        SCOPED_TRACE(frame->objectName().toStdString());
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(frame);
        ASSERT_NE(iface, nullptr);
        EXPECT_TRUE(iface->state().invisible);
        EXPECT_TRUE(iface->rect().isEmpty());
        EXPECT_GE(QAccessible::queryAccessibleInterface(w.centralWidget())->indexOfChild(iface), 0);
        EXPECT_TRUE(frame->isVisible());
    }
}

TEST_F(IconsByPosition, EditorImagesAreReachedWithTheirNames)
{
    TfrmMain &w = OpenWithEditors();
    InEditor(w.mCorps, CorpsEditor.get(), [&] {
        ClickRow(CorpsEditor->CorpsList, 0);
        ExpectImageFound(CorpsEditor->CorpsIcon, CorpsEditor.get(), QStringLiteral("rose"), false);
    });
    InEditor(w.mRewards, RewardsEditor.get(), [&] {
        ClickRow(RewardsEditor->RewardList, 1);
        ExpectImageFound(RewardsEditor->RewardIcon, RewardsEditor.get(), QStringLiteral("silk"), false);
    });
}

} // namespace
