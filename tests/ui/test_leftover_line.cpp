#include "support/window_fixture.h"

#include <QAccessible>

#include <QLineEdit>

namespace {

// One crop at price 300 with the rewards Iron (1000, preferred) and Silk (500).
const std::string CorpsFile = "[Rose]\r\nCost=300\r\nReward1=Iron\r\nReward2=Silk\r\nRewardType=0\r\n";
const std::string RewardsFile = "[Iron]\r\nCost=1000\r\n[Silk]\r\nCost=500\r\n";

// Runs `seen` whenever `watched` receives an event of that type.
class TEventRecorder : public QObject {
public:
    TEventRecorder(QObject *watched, QEvent::Type type, std::function<void()> seen)
        : FType(type), FSeen(std::move(seen))
    {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == FType)
            FSeen();
        return false;
    }

private:
    QEvent::Type FType;
    std::function<void()> FSeen;
};

class LeftoverLine : public TUiFixture {
protected:
    void SetUp() override
    {
        TUiFixture::SetUp();
        WriteCatalogue(CorpsFile, RewardsFile);
    }

    void Type(QLineEdit *edit, const QString &text)
    {
        edit->setFocus();
        edit->selectAll();
        if (text.isEmpty())
            QTest::keyClick(edit, Qt::Key_Delete);
        else
            QTest::keyClicks(edit, text);
    }
};

TEST_F(LeftoverLine, SitsWhereTheGaugeIsAndIsEmptyAtFirst)
{
    TfrmMain &w = Open();
    EXPECT_EQ(w.Leftover->geometry(), w.Gauge->geometry());
    EXPECT_TRUE(w.Leftover->isVisible());
    EXPECT_EQ(w.Leftover->text(), QString());
    w.resize(w.width() + 100, w.height() + 40);
    QCoreApplication::processEvents();
    EXPECT_EQ(w.Leftover->geometry(), w.Gauge->geometry());
    EXPECT_TRUE(w.Bevel1->geometry().contains(w.Leftover->geometry()));
}

TEST_F(LeftoverLine, FollowsTheCountTheCropPriceAndTheChosenReward)
{
    TfrmMain &w = Open();
    ClickRow(w.CorpsList, 0);
    EXPECT_EQ(w.Leftover->text(), QString()); // no count yet: "Data Error !!!"

    struct TStep {
        QLineEdit *edit;
        const char *typed;
        const char *line;
    };
    const TStep steps[] = {
        {w.CorpsCount, "10", "Останется 0; ещё 4 — и будет 4"},   // 3 and 10; 14 buy 4
        {w.CorpsCount, "11", "Останется 1; ещё 3 — и будет 4"},   // 3 and 10
        {w.CorpsCount, "3", "Останется 3; ещё 1 — и будет 1"},    // 0 and 0: nothing bought
        {w.CorpsCount, "0", ""},
        {w.CorpsCount, "12 ", ""},
        // 644245093 and 2147483643; 2147483647 crops buy one more.
        {w.CorpsCount, "2147483646", "Останется 3; ещё 1 — и будет 644245094"},
        // 644245094 and 2147483646; one more needs 2147483650 crops.
        {w.CorpsCount, "2147483647", "Останется 1"},
        // Buys 644244900 exactly; 2147483004 crops buy one more.
        {w.CorpsCount, "2147483000", "Останется 0; ещё 4 — и будет 644244901"},
        // At price 1: buys 2147483 exactly; one more needs 2147484000 crops.
        {w.CorpsCost, "1", "Останется 0"},
        {w.CorpsCost, "", ""},
    };
    for (const TStep &s : steps) {
        Type(s.edit, QString::fromUtf8(s.typed));
        EXPECT_EQ(w.Leftover->text(), QString::fromUtf8(s.line))
            << s.edit->objectName().toStdString() << " \"" << s.typed << "\", results "
            << w.RewardCount->text().toStdString() << " / " << w.CorpsOptimal->text().toStdString();
        // A screen reader reads the line as it shows, and names it while it is empty.
        EXPECT_EQ(QAccessible::queryAccessibleInterface(w.Leftover)->text(QAccessible::Name),
                  *s.line ? QString::fromUtf8(s.line) : QStringLiteral("Остаток"));
    }

    // The other reward (500): 10 crops buy 6 exactly; 12 buy 7.
    Type(w.CorpsCost, QStringLiteral("300"));
    Type(w.CorpsCount, QStringLiteral("10"));
    ClickRadio(w.Reward2);
    ASSERT_TRUE(w.Reward2->isChecked());
    EXPECT_EQ(w.Leftover->text(), QStringLiteral("Останется 0; ещё 2 — и будет 7"));
}

// Hidden while the gauge shows, so the two never overlap; back with its text afterwards.
TEST_F(LeftoverLine, IsHiddenWhileSaveShowsTheGauge)
{
    TfrmMain &w = Open();
    ClickRow(w.CorpsList, 0);
    Type(w.CorpsCount, QStringLiteral("11"));
    const QString line = w.Leftover->text();
    ASSERT_FALSE(line.isEmpty());

    int gaugePaints = 0;
    bool shownTogether = false;
    TEventRecorder paints(w.Gauge, QEvent::Paint, [&] {
        ++gaugePaints;
        shownTogether = shownTogether || w.Leftover->isVisible();
    });
    Choose(w.mSave);
    EXPECT_GT(gaugePaints, 0);
    EXPECT_FALSE(shownTogether);
    EXPECT_FALSE(w.Gauge->isVisible());
    EXPECT_TRUE(w.Leftover->isVisible());
    EXPECT_EQ(w.Leftover->text(), line);
    EXPECT_TRUE(Errors.empty());

    // Load starts again from an empty window.
    Choose(w.mLoad);
    EXPECT_TRUE(w.Leftover->isVisible());
    EXPECT_EQ(w.Leftover->text(), QString());
}

} // namespace
