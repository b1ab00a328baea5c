// What a screen reader is told when the crop list is filled or its rows are renamed: that the
// list changed, in a few events, never one per row. (With 8,191 crops, one event per row made
// a listening reader cost the program two to three times its CPU.)

#include "support/window_fixture.h"

#include <QAccessible>

#include <map>

namespace {

constexpr int Crops = 1200;

// Counts the events sent while it lives, by type.
class TEventCount {
public:
    TEventCount()
    {
        Current() = this;
        QAccessible::installUpdateHandler([](QAccessibleEvent *e) { ++Current()->ByType[e->type()]; });
    }
    ~TEventCount()
    {
        QAccessible::installUpdateHandler(nullptr);
        Current() = nullptr;
    }
    int Total() const
    {
        int total = 0;
        for (const auto &[type, count] : ByType)
            total += count;
        return total;
    }
    std::string Listed() const
    {
        std::string listed;
        for (const auto &[type, count] : ByType)
            listed += std::to_string(int(type)) + ":" + std::to_string(count) + " ";
        return listed;
    }
    std::map<QAccessible::Event, int> ByType;

private:
    static TEventCount *&Current()
    {
        static TEventCount *count = nullptr;
        return count;
    }
};

class AccessibleRefill : public TUiFixture {
protected:
    void SetUp() override
    {
        TUiFixture::SetUp();
        // Named in the reverse of their order in the file, at levels that order them a third way.
        std::string corps;
        for (int i = 0; i < Crops; ++i)
            corps += "[Crop " + std::to_string(100000 - i) + "]\r\nLevel=" + std::to_string(i % 7) + "\r\nCost=" +
                     std::to_string(i + 1) + "\r\n";
        WriteFile(QStringLiteral("corps.cfg"), corps);
        WriteFile(QStringLiteral("rewards.cfg"), "[Silk]\r\nCost=40\r\n");
    }
};

// Far fewer events than rows (and as many for any number of rows), whatever the list does: made at start-up, made anew by Load,
// renamed in place by each order of the Sort menu.
TEST_F(AccessibleRefill, TheListSendsAFewEventsNotOnePerRow)
{
    struct TStep {
        const char *Name;
        std::function<void()> Do;
    };
    // Qt sends these events only while an assistive technology listens (the e2e run on the
    // accessibility bus); it switches on once the bus has answered, from the event loop.
    const bool bus = qEnvironmentVariableIsSet("SOWTALLY_ACCESSIBILITY_BUS");
    if (!QTest::qWaitFor([] { return QAccessible::isActive(); }, bus ? 5000 : 0)) {
        if (bus)
            FAIL() << "the accessibility bus is there, but Qt's accessibility is off";
        GTEST_SKIP() << "no assistive technology is listening";
    }
    std::vector<TStep> steps = {
        {"start-up", [this] { Open(); }},
        {"Load", [this] { Choose(Window->mLoad); }},
        {"sort by name", [this] { Choose(Window->mSortName); }},
        {"sort by level", [this] { Choose(Window->mSortLevel); }},
        {"file order", [this] { Choose(Window->mSortFile); }},
    };
    for (const TStep &step : steps) {
        SCOPED_TRACE(step.Name);
        TEventCount events;
        step.Do();
        QCoreApplication::processEvents();
        ASSERT_EQ(Window->CorpsList->count(), Crops);
        // Besides the list's few, the gauge's name says each percentage of a load once.
        EXPECT_LT(events.Total(), Crops / 3) << "events by type: " << events.Listed();
    }
}

} // namespace
