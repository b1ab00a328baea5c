// The windows as an assistive technology sees them, through QAccessible: every control's role,
// name and description, list rows that say what they draw, a selection made through the
// interface acting as the user's click, the change events a screen reader hears, and message
// boxes whose text can be read.

#include "support/window_fixture.h"

#include <QAccessible>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>

#include <vector>

namespace {

// Three crops: one with level 12 and price 150, one with a price that groups, one with neither.
const std::string CorpsFile =
    "[Ripe Rose]\r\nLevel=12\r\nIcon=rose\r\nCost=150\r\nReward1=Iron\r\nReward2=Silk\r\nRewardType=0\r\n"
    "[Mature Wheat]\r\nLevel=5\r\nCost=1234567\r\nReward1=Ghost\r\nReward2=Silk\r\nRewardType=1\r\n"
    "[Young Oat]\r\nReward1=Ghost\r\nReward2=Ghost\r\n";
const std::string RewardsFile =
    "[Iron]\r\nIcon=iron\r\nCost=1000\r\n"
    "[Silk]\r\nIcon=silk\r\nCost=500\r\n";

enum TRow { RipeRose, MatureWheat, YoungOat };

QAccessibleInterface *Ax(QObject *control)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(control);
    EXPECT_NE(iface, nullptr) << control->objectName().toStdString();
    return iface;
}

QString Name(QObject *control)
{
    QAccessibleInterface *iface = Ax(control);
    return iface ? iface->text(QAccessible::Name) : QString();
}

QAccessibleInterface *Cell(QObject *list, int row)
{
    QAccessibleInterface *iface = Ax(list);
    if (!iface || !iface->tableInterface())
        return nullptr;
    return iface->tableInterface()->cellAt(row, 0);
}

// The row's text and description as a screen reader reads them.
QString RowText(QObject *list, int row)
{
    QAccessibleInterface *cell = Cell(list, row);
    return cell ? cell->text(QAccessible::Name) : QString();
}

QString RowDescription(QObject *list, int row)
{
    QAccessibleInterface *cell = Cell(list, row);
    return cell ? cell->text(QAccessible::Description) : QString();
}

// A drop-down list's entries, through its popup list.
QString EntryText(QObject *combo, int row)
{
    QAccessibleInterface *iface = Ax(combo);
    for (int i = 0; iface && i < iface->childCount(); ++i) {
        QAccessibleInterface *child = iface->child(i);
        if (child && child->tableInterface()) {
            QAccessibleInterface *cell = child->tableInterface()->cellAt(row, 0);
            return cell ? cell->text(QAccessible::Name) : QString();
        }
    }
    return QString();
}

// The screen reader's select action on a row: the row's one action, "Toggle".
void ToggleRow(QObject *list, int row)
{
    QAccessibleInterface *cell = Cell(list, row);
    ASSERT_NE(cell, nullptr);
    ASSERT_NE(cell->actionInterface(), nullptr);
    ASSERT_TRUE(cell->actionInterface()->actionNames().contains(QAccessibleActionInterface::toggleAction()));
    cell->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
}

struct TControlCase {
    QObject *Control;
    QAccessible::Role Role;
    QString Name;
    QString Description = QString(); // checked when not empty
};

void ExpectControls(const std::vector<TControlCase> &cases)
{
    for (const TControlCase &c : cases) {
        SCOPED_TRACE(c.Control->objectName().toStdString());
        QAccessibleInterface *iface = Ax(c.Control);
        ASSERT_NE(iface, nullptr);
        EXPECT_EQ(iface->role(), c.Role);
        EXPECT_EQ(iface->text(QAccessible::Name), c.Name);
        if (!c.Description.isEmpty()) {
            EXPECT_EQ(iface->text(QAccessible::Description), c.Description);
        }
    }
}

// Every control the window holds directly has a name.
void ExpectEveryChildNamed(QWidget *parent)
{
    for (QWidget *child : parent->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        QAccessibleInterface *iface = Ax(child);
        ASSERT_NE(iface, nullptr);
        EXPECT_FALSE(iface->text(QAccessible::Name).trimmed().isEmpty())
            << child->objectName().toStdString() << " " << child->metaObject()->className();
    }
}

// The events an installed handler sees, while it lives.
class TEventLog {
public:
    struct TEvent {
        QAccessible::Event Type;
        QObject *Object;
        QString Text; // for a text update, the text it puts in
    };

    TEventLog()
    {
        Current() = this;
        QAccessible::installUpdateHandler([](QAccessibleEvent *e) {
            QString text;
            if (e->type() == QAccessible::TextUpdated)
                text = static_cast<QAccessibleTextUpdateEvent *>(e)->textInserted();
            Current()->Events.push_back({e->type(), e->object(), text});
        });
    }
    ~TEventLog()
    {
        QAccessible::installUpdateHandler(nullptr);
        Current() = nullptr;
    }

    bool Saw(QAccessible::Event type, QObject *object, const QString &text = QString()) const
    {
        for (const TEvent &e : Events)
            if (e.Type == type && e.Object == object && (text.isNull() || e.Text == text))
                return true;
        return false;
    }

    std::vector<TEvent> Events;

private:
    static TEventLog *&Current()
    {
        static TEventLog *log = nullptr;
        return log;
    }
};

class Accessibility : public TUiFixture {
protected:
    void SetUp() override
    {
        TUiFixture::SetUp();
        WriteCatalogue(CorpsFile, RewardsFile);
        WriteSampleIcons();
    }

    void TypeCount(const QString &text)
    {
        Window->CorpsCount->setFocus();
        Window->CorpsCount->selectAll();
        QTest::keyClicks(Window->CorpsCount, text);
    }
};

// ---- Names ----------------------------------------------------------------------------------

TEST_F(Accessibility, MainWindowControlsHaveRussianNamesBeforeAnyCropIsChosen)
{
    TfrmMain &w = Open();
    ExpectControls({
        {w.CorpsList, QAccessible::List, QStringLiteral("Всходы")},
        {w.CorpsCount, QAccessible::EditableText, QStringLiteral("Количество всходов")},
        {w.CorpsCost, QAccessible::EditableText, QStringLiteral("Цена всходов")},
        {w.Reward1, QAccessible::RadioButton, QStringLiteral("Награда 1"), QStringLiteral("Тип награды")},
        {w.Reward2, QAccessible::RadioButton, QStringLiteral("Награда 2"), QStringLiteral("Тип награды")},
        {w.Reward1Cost, QAccessible::EditableText, QStringLiteral("Цена награды 1")},
        {w.Reward2Cost, QAccessible::EditableText, QStringLiteral("Цена награды 2")},
        {w.RewardCount, QAccessible::EditableText, QStringLiteral("Количество материала при вознаграждении"),
         QStringLiteral("Сколько единиц выбранной награды дадут введённые всходы по указанным ценам")},
        {w.CorpsOptimal, QAccessible::EditableText, QStringLiteral("Рекомендуемое кол-во всходов для сдачи"),
         QStringLiteral("Сколько всходов сдать, чтобы получить то же количество награды без лишних всходов")},
        {w.Calculate, QAccessible::PushButton, QStringLiteral("Рассчитать"),
         QStringLiteral("Пересчитать количество материала и рекомендуемое количество всходов")},
        {w.CorpsIcon, QAccessible::Graphic, QStringLiteral("Изображение всходов")},
        {w.Reward1Icon, QAccessible::Graphic, QStringLiteral("Изображение награды 1")},
        {w.Reward2Icon, QAccessible::Graphic, QStringLiteral("Изображение награды 2")},
        {w.RewardIcon, QAccessible::Graphic, QStringLiteral("Изображение выбранной награды")},
        {w.RewardCountLabel, QAccessible::StaticText, QStringLiteral("Количество материала при вознаграждении")},
        {w.Label2, QAccessible::StaticText, QStringLiteral("Тип награды")},
        {w.Leftover, QAccessible::StaticText, QStringLiteral("Остаток")},
    });
    ExpectEveryChildNamed(w.centralWidget());
    // The label is reported as what labels the edit.
    const auto labels = Ax(w.CorpsCount)->relations(QAccessible::Label);
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels.first().first->object(), w.Label1);
}

// The names that follow the shown crop: the reward buttons and prices name the rewards, the
// images the crop and rewards; a missing reward falls back to the fixed name.
TEST_F(Accessibility, NamesFollowTheShownCropAndChosenReward)
{
    TfrmMain &w = Open();
    ClickRow(w.CorpsList, RipeRose);
    EXPECT_EQ(Name(w.Reward1), QStringLiteral("Iron"));
    EXPECT_EQ(Name(w.Reward2), QStringLiteral("Silk"));
    EXPECT_EQ(Name(w.Reward1Cost), QStringLiteral("Цена: Iron"));
    EXPECT_EQ(Name(w.Reward2Cost), QStringLiteral("Цена: Silk"));
    EXPECT_EQ(Name(w.Reward1Icon), QStringLiteral("Iron"));
    EXPECT_EQ(Name(w.RewardIcon), QStringLiteral("Iron"));
    EXPECT_EQ(Name(w.CorpsIcon), QStringLiteral("Ripe Rose"));

    ClickRadio(w.Reward2);
    EXPECT_EQ(Name(w.RewardIcon), QStringLiteral("Silk"));

    ClickRow(w.CorpsList, MatureWheat); // Reward1 "Ghost" is no reward
    EXPECT_EQ(Name(w.Reward1), QStringLiteral("Награда 1"));
    EXPECT_EQ(Name(w.Reward1Cost), QStringLiteral("Цена награды 1"));
    EXPECT_EQ(Name(w.Reward1Icon), QStringLiteral("Изображение награды 1"));
    EXPECT_EQ(Name(w.Reward2), QStringLiteral("Silk"));
    EXPECT_EQ(Name(w.CorpsIcon), QStringLiteral("Mature Wheat"));

    Choose(w.mLoad); // Load empties the window
    EXPECT_EQ(Name(w.Reward2), QStringLiteral("Награда 2"));
    EXPECT_EQ(Name(w.CorpsIcon), QStringLiteral("Изображение всходов"));
    EXPECT_EQ(Name(w.RewardIcon), QStringLiteral("Изображение выбранной награды"));
}

TEST_F(Accessibility, EditorControlsHaveNames)
{
    TfrmMain &w = OpenWithEditors();
    InEditor(w.mCorps, CorpsEditor.get(), [&] {
        TfrmCorps &e = *CorpsEditor;
        ExpectControls({
            {e.CorpsList, QAccessible::List, QStringLiteral("Всходы")},
            {e.CorpsIconList, QAccessible::ComboBox, QStringLiteral("Изображение")},
            {e.CorpsCost, QAccessible::EditableText, QStringLiteral("Стоимость")},
            {e.CorpsLevel, QAccessible::EditableText, QStringLiteral("Уровень")},
            {e.Reward1List, QAccessible::ComboBox, QStringLiteral("Награда 1")},
            {e.Reward2List, QAccessible::ComboBox, QStringLiteral("Награда 2")},
            {e.RewardType1, QAccessible::RadioButton, QStringLiteral("Награда 1 основная")},
            {e.RewardType2, QAccessible::RadioButton, QStringLiteral("Награда 2 основная")},
            {e.OK, QAccessible::PushButton, QStringLiteral("Применить")},
            {e.ADD, QAccessible::PushButton, QStringLiteral("Добавить")},
            {e.DEL, QAccessible::PushButton, QStringLiteral("Удалить"), QStringLiteral("Удалить выбранные всходы")},
            {e.CorpsIcon, QAccessible::Client, QStringLiteral("Изображение всходов")},
        });
        ExpectEveryChildNamed(&e);
        ClickRow(e.CorpsList, RipeRose);
        EXPECT_EQ(Name(e.CorpsIcon), QStringLiteral("rose"));
    });
    InEditor(w.mRewards, RewardsEditor.get(), [&] {
        TfrmRewards &e = *RewardsEditor;
        ExpectControls({
            {e.RewardList, QAccessible::List, QStringLiteral("Вознаграждения")},
            {e.RewardIconList, QAccessible::ComboBox, QStringLiteral("Изображение")},
            {e.RewardCost, QAccessible::EditableText, QStringLiteral("Базовая стоимость")},
            {e.OK, QAccessible::PushButton, QStringLiteral("Применить")},
            {e.ADD, QAccessible::PushButton, QStringLiteral("Добавить")},
            {e.DEL, QAccessible::PushButton, QStringLiteral("Удалить"),
             QStringLiteral("Удалить выбранное вознаграждение")},
        });
        ExpectEveryChildNamed(&e);
    });
}


// ---- Rows ----------------------------------------------------------------------------------

// Sets a View mark as the user does, from the menu. (Marks the program does not offer yet are
// offered first.)
void SetMark(QAction *mark, bool on, const std::function<void(QAction *)> &choose)
{
    if (mark->isChecked() == on)
        return;
    mark->setEnabled(true);
    choose(mark);
    ASSERT_EQ(mark->isChecked(), on);
}

struct TViewCase {
    const char *Name;
    bool Level, Cost, Style, CostColor;
    QString Rows[3];
    QString Description; // of Ripe Rose
};

TEST_F(Accessibility, MainListRowsSayWhatTheyDrawUnderEachViewSetting)
{
    TfrmMain &w = Open();
    const TViewCase cases[] = {
        {"level and price", true, true, false, false,
         {QStringLiteral("12.Ripe Rose(150)"), QStringLiteral("5. Mature Wheat(1,234,567)"), QStringLiteral("Young Oat")},
         QStringLiteral("Ripe Rose, уровень 12, цена 150")},
        {"price only", false, true, false, false,
         {QStringLiteral("Ripe Rose(150)"), QStringLiteral("Mature Wheat(1,234,567)"), QStringLiteral("Young Oat")},
         QStringLiteral("Ripe Rose, цена 150")},
        {"neither", false, false, false, false,
         {QStringLiteral("Ripe Rose"), QStringLiteral("Mature Wheat"), QStringLiteral("Young Oat")},
         QString()},
        {"name first", true, true, true, false,
         {QStringLiteral("12.Rose, Ripe(150)"), QStringLiteral("5. Wheat, Mature(1,234,567)"),
          QStringLiteral("Young Oat")},
         QStringLiteral("Ripe Rose, уровень 12, цена 150")},
        {"coloured prices", true, true, false, true,
         {QStringLiteral("12.Ripe Rose(150)"), QStringLiteral("5. Mature Wheat(1,234,567)"), QStringLiteral("Young Oat")},
         QStringLiteral("Ripe Rose, уровень 12, цена 150")},
    };
    const auto choose = [this](QAction *a) { Choose(a); };
    for (const TViewCase &c : cases) {
        SCOPED_TRACE(c.Name);
        SetMark(w.mLevel, c.Level, choose);
        SetMark(w.mCost, c.Cost, choose);
        SetMark(w.mStyle, c.Style, choose);
        SetMark(w.mCostColor, c.CostColor, choose);
        for (int row : {RipeRose, MatureWheat, YoungOat})
            EXPECT_EQ(RowText(w.CorpsList, row), c.Rows[row]) << "row " << row;
        EXPECT_EQ(RowDescription(w.CorpsList, RipeRose), c.Description);
        // A row with neither level nor price has nothing to add to its text.
        EXPECT_EQ(RowDescription(w.CorpsList, YoungOat), QString());
    }
}

// The editors' lists and drop-down lists read as drawn, and a row follows a change of its record
// at once.
TEST_F(Accessibility, EditorRowsSayWhatTheyDraw)
{
    TfrmMain &w = OpenWithEditors();
    InEditor(w.mCorps, CorpsEditor.get(), [&] {
        TfrmCorps &e = *CorpsEditor;
        EXPECT_EQ(RowText(e.CorpsList, RipeRose), QStringLiteral("12.Ripe Rose(150)"));
        EXPECT_EQ(EntryText(e.Reward1List, 0), QStringLiteral("Iron(1,000)"));
        EXPECT_EQ(EntryText(e.CorpsIconList, 0), QStringLiteral("rose"));

        ClickRow(e.CorpsList, RipeRose);
        e.CorpsCost->selectAll();
        QTest::keyClicks(e.CorpsCost, QStringLiteral("2500"));
        QTest::mouseClick(e.OK, Qt::LeftButton);
        EXPECT_EQ(RowText(e.CorpsList, RipeRose), QStringLiteral("12.Ripe Rose(2,500)"));
        EXPECT_EQ(RowDescription(e.CorpsList, RipeRose), QStringLiteral("Ripe Rose, уровень 12, цена 2500"));
    });
    InEditor(w.mRewards, RewardsEditor.get(), [&] {
        EXPECT_EQ(RowText(RewardsEditor->RewardList, 1), QStringLiteral("Silk(500)"));
        EXPECT_EQ(RowDescription(RewardsEditor->RewardList, 1), QStringLiteral("Silk, цена 500"));
    });
}

// ---- Selection through the interface -------------------------------------------------------

// The screen reader's select action on a row, and the list's selection interface, do what a
// left click on the row does: one Click, and the window shows the crop with fresh results.
// Neither a click nor a key, nor a selection from code, raises a second Click through them.
TEST_F(Accessibility, ASelectionThroughTheInterfaceIsTheUsersClick)
{
    TfrmMain &w = Open();
    QSignalSpy clicks(w.CorpsList, &TListBox::Click);
    TypeCount(QStringLiteral("20"));

    ToggleRow(w.CorpsList, RipeRose);
    EXPECT_TRUE(QTest::qWaitFor([&] { return clicks.count() > 0; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(w.CorpsList->SelectedRow(), RipeRose);
    EXPECT_EQ(w.CorpsList->currentRow(), RipeRose);
    EXPECT_EQ(w.CorpsCost->text(), QStringLiteral("150"));
    EXPECT_EQ(w.Reward1Cost->text(), QStringLiteral("1000"));
    EXPECT_TRUE(w.Reward1->isChecked());
    EXPECT_EQ(w.RewardCount->text(), QStringLiteral("3"));
    EXPECT_EQ(w.CorpsOptimal->text(), QStringLiteral("20"));

    ToggleRow(w.CorpsList, RipeRose); // the selected row stays selected, as a click leaves it
    QCoreApplication::processEvents();
    EXPECT_EQ(clicks.count(), 1);

    ASSERT_TRUE(Ax(w.CorpsList)->tableInterface()->selectRow(MatureWheat));
    EXPECT_TRUE(QTest::qWaitFor([&] { return clicks.count() > 1; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(clicks.count(), 2);
    EXPECT_EQ(w.CorpsCost->text(), QStringLiteral("1234567"));

    ClickRow(w.CorpsList, YoungOat);
    QTest::keyClick(w.CorpsList, Qt::Key_Up);
    w.CorpsList->SelectRow(RipeRose);
    QCoreApplication::processEvents();
    EXPECT_EQ(clicks.count(), 4);
}

TEST_F(Accessibility, ASelectionThroughTheInterfaceFillsTheEditors)
{
    TfrmMain &w = OpenWithEditors();
    InEditor(w.mCorps, CorpsEditor.get(), [&] {
        TfrmCorps &e = *CorpsEditor;
        ToggleRow(e.CorpsList, MatureWheat);
        EXPECT_TRUE(QTest::qWaitFor([&] { return e.CorpsLevel->text() == QStringLiteral("5"); }));
        EXPECT_EQ(e.CorpsCost->text(), QStringLiteral("1234567"));
        EXPECT_EQ(e.Reward2List->currentText(), QStringLiteral("Silk"));
    });
    InEditor(w.mRewards, RewardsEditor.get(), [&] {
        TfrmRewards &e = *RewardsEditor;
        ToggleRow(e.RewardList, 1);
        EXPECT_TRUE(QTest::qWaitFor([&] { return e.RewardCost->text() == QStringLiteral("500"); }));
        EXPECT_EQ(Name(e.RewardIcon), QStringLiteral("silk"));
    });
}

// ---- What a screen reader hears ------------------------------------------------------------

bool SawTextChange(const TEventLog &log, QObject *field, const QString &text)
{
    for (QAccessible::Event type : {QAccessible::TextUpdated, QAccessible::TextInserted, QAccessible::ValueChanged})
        if (log.Saw(type, field, type == QAccessible::TextUpdated ? text : QString()))
            return true;
    return false;
}

// Qt sends these events only while an assistive technology listens (on Linux, the accessibility
// bus with QT_LINUX_ACCESSIBILITY_ALWAYS_ON, as tests/e2e/accessibility_bus.sh runs this test);
// the test is skipped where none does.
TEST_F(Accessibility, ChangesOfTheResultsAndTheShownCropAreAnnounced)
{
    // Qt switches on once the bus has answered, from the event loop.
    const bool bus = qEnvironmentVariableIsSet("SOWTALLY_ACCESSIBILITY_BUS");
    if (!QTest::qWaitFor([] { return QAccessible::isActive(); }, bus ? 5000 : 0)) {
        if (bus)
            FAIL() << "the accessibility bus is there, but Qt's accessibility is off";
        GTEST_SKIP() << "no assistive technology is listening";
    }
    TfrmMain &w = Open();
    ClickRow(w.CorpsList, RipeRose);

    TEventLog log;
    TypeCount(QStringLiteral("20"));
    EXPECT_TRUE(SawTextChange(log, w.RewardCount, QStringLiteral("3")));
    EXPECT_TRUE(SawTextChange(log, w.CorpsOptimal, QStringLiteral("20")));

    ClickRow(w.CorpsList, MatureWheat);
    EXPECT_TRUE(SawTextChange(log, w.CorpsCost, QStringLiteral("1234567")));
    for (QObject *renamed : {static_cast<QObject *>(w.Reward1), static_cast<QObject *>(w.Reward1Cost),
                             static_cast<QObject *>(w.Reward1Icon), static_cast<QObject *>(w.CorpsIcon),
                             static_cast<QObject *>(w.RewardIcon)})
        EXPECT_TRUE(log.Saw(QAccessible::NameChanged, renamed)) << renamed->objectName().toStdString();

    Choose(w.mLoad); // the gauge runs through the load
    EXPECT_TRUE(log.Saw(QAccessible::NameChanged, w.Gauge));
}

// ---- Message boxes -------------------------------------------------------------------------

// The program's error box, its question before a save replaces a changed file, and its name
// prompt carry their texts where a screen reader reads them.
TEST_F(Accessibility, MessageBoxesCarryTheirText)
{
    TfrmMain &w = OpenWithEditors();
    const auto readsAsAlert = [](const QString &text) {
        return [text](QMessageBox &box) {
            QAccessibleInterface *iface = Ax(&box);
            ASSERT_NE(iface, nullptr);
            EXPECT_EQ(iface->role(), QAccessible::AlertMessage);
            EXPECT_EQ(iface->text(QAccessible::Name), QCoreApplication::applicationName());
            EXPECT_EQ(iface->text(QAccessible::Value), text);
        };
    };

    TApplication::SetErrorBox({}); // the real box
    const QString error = QStringLiteral("Файл не прочитан.");
    AnswerQuestion(QMessageBox::Ok, readsAsAlert(error));
    TApplication::ShowError(error);
    EXPECT_EQ(Questions.size(), 1u);

    WriteFile(QStringLiteral("corps.cfg"), CorpsFile + "[Pea]\r\nCost=7\r\n");
    AnswerQuestion(QMessageBox::No, [&](QMessageBox &box) { readsAsAlert(box.text())(box); });
    Choose(w.mSave);
    ASSERT_EQ(Questions.size(), 2u);
    EXPECT_TRUE(Questions.back().contains(QStringLiteral("изменён на диске")));

    bool prompted = false;
    AnswerPromptWith([&](QLineEdit *edit) {
        prompted = true;
        EXPECT_EQ(Name(edit), QStringLiteral("Введите название"));
        EXPECT_EQ(Ax(edit)->text(QAccessible::Value), QStringLiteral("new reward"));
        EXPECT_EQ(Name(edit->window()), QStringLiteral("Вознаграждения"));
    });
    InEditor(w.mRewards, RewardsEditor.get(), [&] { QTest::mouseClick(RewardsEditor->ADD, Qt::LeftButton); });
    EXPECT_TRUE(prompted);
}

} // namespace
