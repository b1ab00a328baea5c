/*
 * Shows the crop list with the prices, rewards and icons of the selected crop, and turns the count
 * and prices typed in into the amount of reward material and the recommended number of crops. A
 * selection fills the fields through CorpsListClick and ShowReward; edits, radio clicks and the
 * button all end in Recalculate, which works from the texts on screen and not from the catalogue.
 * The constructor builds in a fixed order: controls, menus, saving, settings and the plan service,
 * and only then the first load, because later parts take references to earlier ones. The catalogue
 * is shared with the editors and the plan, so after a load or an editor's run the list is refilled
 * and the plan is told.
 */
#include "ui/frm_main.h"

#include "model/byte_text.h"
#include "model/calculation.h"
#include "model/catalogue.h"
#include "model/cp1251.h"
#include "model/integer_text.h"
#include "model/link_template.h"
#include "model/reward_choice.h"
#include "render/fonts.h"
#include "render/text_colours.h"
#include "ui/accessibility.h"
#include "ui/application.h"
#include "ui/catalogue_saving.h"
#include "ui/crop_finder.h"
#include "ui/drawing_suspended.h"
#include "ui/frm_about.h"
#include "ui/stay_on_top.h"
#include "ui/leftover_text.h"
#include "ui/main_copy_menus.h"
#include "ui/main_names.h"
#include "ui/main_settings.h"
#include "ui/plan_service.h"
#include "ui/window_placement.h"

#include <QActionGroup>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>

#include <algorithm>
#include <utility>

namespace {

// The design size without the menu bar. FAnchors gets it as the base for the design rectangles
// below, so the two must change together.
constexpr QSize ClientSize(440, 264);
constexpr QPoint OpenPosition(421, 180);

// The crop list's area: the whole of it for the list, or the list above the open filter bar.
constexpr QRect CorpsListDesign(8, 8, 169, 225);
constexpr int FilterBarHeight = 22;
constexpr int FilterBarGap = 4;
// The bar takes the bottom of the list's area: its top is 8 + 225 - 22 = 211, and it ends at 233,
// where the full list ends.
constexpr QRect FilterBarDesign(8, 8 + 225 - FilterBarHeight, 169, FilterBarHeight);
// With the bar open the list is 225 - 22 - 4 = 199 high and ends at 207, which leaves the gap of 4
// before the bar's top at 211.
constexpr QRect CorpsListAboveBarDesign(8, 8, 169, 225 - FilterBarHeight - FilterBarGap);

const QString Caption = QStringLiteral(" Калькулятор (edit by Ralvet)");

// Gives plain digits without group separators, whatever the locale. The price fields filled with
// it are read back as text by Recalculate.
QString Decimal(std::int32_t value)
{
    return QString::number(value);
}

} // namespace

// The window colour in FContext starts invalid and is filled in the body, since it can be read
// only after the palette has been set.
TfrmMain::TfrmMain(TCatalogue &catalogue, const QString &programFolder, QWidget *parent)
    : QMainWindow(parent),
      FCatalogue(catalogue),
      FFolder(programFolder),
      FIconCache(programFolder),
      FLinks(programFolder),
      FContext{programFolder, catalogue, FIconCache, FView, QColor(), {}, &FLinks},
      FAnchors(ClientSize)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(Caption);
    setFont(ArialFont());
    // Must precede every use of WindowColour(): the controls, the cleared images and FContext all
    // take their background from this palette.
    setPalette(WithDesignText(palette()));
    FContext.WindowColour = WindowColour();

    CreateControls();
    CreateMenu();
    ConnectLinkTriggers();
    // Before anything names a control: Qt keeps the first accessible interface it made for a
    // control, and the copy actions come with the interface.
    FCopyMenus = std::make_unique<TMainCopyMenus>(*this);
    NameMainControls(*this);
    // Takes the progress display and the autosave item by reference, so it has to follow both
    // CreateControls and CreateMenu.
    FSaving = std::make_unique<TCatalogueSaving>(FCatalogue, FFolder, *this, *FProgress, *mAutoSave,
                                                 FContext.CatalogueChanged);
    // The entry calls AddToPlanClick directly instead of through a bound signal, so it is wrapped
    // in RunHandler to have its errors shown as those of the bound handlers are.
    FCopyMenus->AddTrailing({CorpsList, CorpsCount, Calculate},
                            TLinkCopy{QStringLiteral("Добавить в план"), [this] { return CanAddToPlan(); },
                                      [this] { RunHandler([this] { AddToPlanClick(FAddToPlan); }); }});

    // The window's layout gives the menu bar its height for the window's width, which differs
    // from its size hint in some styles (the Windows styles: by one pixel).
    const int menuHeight = MainMenu->heightForWidth(ClientSize.width());
    // The client area keeps its 264 pixels and the menu bar's height comes on top: a bar of 22
    // gives a window of 286. A height for width that is zero or negative means the layout gave
    // none, and the size hint is used.
    resize(ClientSize.width(), ClientSize.height() + (menuHeight > 0 ? menuHeight : MainMenu->sizeHint().height()));
    // Smaller, the anchored controls overlap: the bottom frame covers the results.
    setMinimumSize(size());
    // Set before the settings are applied, so a place that PlaceWindow sets afterwards wins over
    // this one.
    move(OpenPosition);

    const QString executable = QCoreApplication::applicationFilePath();
    // The settings file lies in the program folder and its name is derived from the executable's,
    // so a renamed copy of the program can keep settings of its own. The link file's name is
    // derived in the same way.
    FSettings = std::make_unique<TMainSettings>(
        *this, QDir(FFolder).filePath(SettingsFileName(executable)),
        CatalogueFilePaths(FFolder) << QDir(FFolder).filePath(LinkFileName(executable)));
    // Has to run before the next two steps, since both the window's place and the plan service
    // depend on what was read.
    FSettings->ReadAndApply();
    FSettings->PlaceWindow();
    // Must exist before FormCreate runs below: that method processes events, so a menu command can
    // arrive during it, and the handlers use FPlan and FSettings without a null check.
    FPlan = std::make_unique<TPlanService>(FContext, *this, FSettings->Saved());
    // Can be set only now, because the plan service is itself constructed from FContext.
    FContext.Plan = FPlan.get();

    // What stops the first load (memory running out) is shown like any handler's error; the
    // window stays, with what was read.
    RunHandler([this] { FormCreate(this); });
    // Shown: the frame is known now.
    KeepOnScreen(*this);
    // Comes after KeepOnScreen, so the place it sees is the one already corrected for the screen.
    FSettings->RememberStartPlace();
    // Left until the catalogue has been loaded, because the plan refers to its crops.
    if (FSettings->Saved().PlanOpen)
        RunHandler([this] { FPlan->ShowAtStart(); });
}

TfrmMain::~TfrmMain()
{
    FormDestroy(this);
}

QColor TfrmMain::WindowColour() const
{
    // Read afresh from the palette at each call, whereas FContext.WindowColour is a copy taken
    // once in the constructor.
    return palette().color(QPalette::Window);
}

// Builds each control at its design rectangle and registers it with FAnchors, which moves or
// stretches it later according to its edges. The signals are bound at the very end, because the
// handlers use nearly all the controls and would meet null pointers if one ran earlier.
void TfrmMain::CreateControls()
{
    auto *client = new QWidget(this);
    client->setObjectName(QStringLiteral("ClientArea"));
    setCentralWidget(client);
    // The client area is watched rather than the window, so the size handed to FAnchors leaves out
    // the menu bar.
    client->installEventFilter(this);

    const QColor face = WindowColour();
    // Paints the field's background in the window colour by changing the Base role, which list and
    // edit controls use for it. The rest of the control's palette stays.
    const auto faceColoured = [face](QWidget *w) {
        QPalette p = w->palette();
        p.setColor(QPalette::Base, face);
        w->setPalette(p);
    };
    enum : int { L = TAnchors::Left, T = TAnchors::Top, R = TAnchors::Right, B = TAnchors::Bottom };
    // Left and right together make a control grow with the width; right without left makes it keep
    // its size and move with the right edge. Top and bottom work in the same way.
    const auto place = [this](QWidget *w, const char *name, QRect design, int edges) {
        w->setObjectName(QLatin1String(name));
        FAnchors.Place(w, design, edges);
    };
    const auto label = [&](const char *name, const QString &text, QRect design) {
        auto *l = new TLabel(text, client);
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        // Labels fit their text, so a stand-in font a little wider than Arial cuts nothing.
        design.setWidth(std::max(design.width(), l->sizeHint().width()));
        place(l, name, design, T | R);
        return l;
    };
    const auto edit = [&](const char *name, QRect design, Qt::FocusPolicy focus, bool readOnly) {
        auto *e = new QLineEdit(client);
        e->setFocusPolicy(focus);
        e->setReadOnly(readOnly);
        faceColoured(e);
        place(e, name, design, T | R);
        return e;
    };
    const auto bevel = [&](const char *name, QRect design, int edges) {
        auto *b = new TBevel(client);
        place(b, name, design, edges);
        return b;
    };
    const auto image = [&](const char *name, QRect design) {
        auto *i = new TImage(client);
        place(i, name, design, T | R);
        return i;
    };

    CorpsList = new TListBox(client);
    CorpsList->setFont(TerminalFont());
    CorpsList->setFocusPolicy(Qt::StrongFocus);
    faceColoured(CorpsList);
    CorpsListDrawItem = new TRowDelegate(TRowKind::MainCorps, FCatalogue, FIconCache, FView,
                                         ItemHeight(TRowKind::MainCorps), CorpsList);
    CorpsListDrawItem->setObjectName(QStringLiteral("CorpsListDrawItem"));
    CorpsListDrawItem->Attach(*CorpsList);
    // Has to exist before the finder, which takes it by reference, and before ResetControls, which
    // clears the list through it.
    FCropList.emplace(*CorpsList, FCatalogue);
    place(CorpsList, "CorpsList", CorpsListDesign, L | T | R | B);
    FilterBar = new TFilterBar(client);
    faceColoured(FilterBar);
    place(FilterBar, "FilterBar", FilterBarDesign, L | R | B);

    Label1 = label("Label1", QStringLiteral("Количество всходов"), QRect(184, 8, 109, 14));
    CorpsCount = edit("CorpsCount", QRect(184, 24, 121, 22), Qt::StrongFocus, false);
    // Created only here because it needs the count field as well as the list and the bar. It gets
    // both list rectangles, to switch between them as the bar opens and closes.
    FFinder = new TCropFinder(*FilterBar, *CorpsList, *FCropList, FCatalogue, *CorpsCount,
                              {*client, FAnchors, CorpsListDesign, CorpsListAboveBarDesign}, this);
    Label3 = label("Label3", QStringLiteral("Цена всходов"), QRect(312, 8, 72, 14));
    CorpsCost = edit("CorpsCost", QRect(312, 24, 121, 22), Qt::ClickFocus, false);
    Label2 = label("Label2", QStringLiteral("Тип награды"), QRect(184, 56, 63, 14));
    Label4 = label("Label4", QStringLiteral("Цена"), QRect(376, 56, 25, 14));

    // Each frame is two pixels larger than its icon and starts one pixel before it: 16 around 14
    // here, 34 around 32 for the large icons. Moving one means moving the other.
    reward1bevel = bevel("reward1bevel", QRect(184, 72, 16, 16), T | R);
    Reward1Icon = image("Reward1Icon", QRect(185, 73, 14, 14));
    Reward1 = new TRadioButton(client);
    place(Reward1, "Reward1", QRect(208, 72, 161, 17), T | R);
    Reward1Cost = edit("Reward1Cost", QRect(376, 72, 57, 22), Qt::ClickFocus, false);

    reward2bevel = bevel("reward2bevel", QRect(184, 96, 16, 16), T | R);
    Reward2Icon = image("Reward2Icon", QRect(185, 97, 14, 14));
    Reward2 = new TRadioButton(client);
    place(Reward2, "Reward2", QRect(208, 96, 161, 17), T | R);
    Reward2Cost = edit("Reward2Cost", QRect(376, 96, 57, 22), Qt::ClickFocus, false);

    RewardCountLabel = label("RewardCountLabel", QStringLiteral("Количество материала при вознаграждении"),
                             QRect(184, 128, 229, 14));
    rewardcountbewel = bevel("rewardcountbewel", QRect(183, 143, 34, 34), T | R);
    RewardIcon = image("RewardIcon", QRect(184, 144, 32, 32));
    RewardCount = edit("RewardCount", QRect(224, 152, 177, 22), Qt::ClickFocus, true);

    CorpsOptimalLabel = label("CorpsOptimalLabel", QStringLiteral("Рекомендуемое кол-во всходов для сдачи"),
                              QRect(184, 184, 219, 14));
    corpsimgbevel = bevel("corpsimgbevel", QRect(183, 199, 34, 34), T | R);
    CorpsIcon = image("CorpsIcon", QRect(184, 200, 32, 32));
    CorpsOptimal = edit("CorpsOptimal", QRect(224, 208, 177, 22), Qt::ClickFocus, true);

    Calculate = new QPushButton(QStringLiteral("C"), client);
    Calculate->setFont(ArialFont(true));
    Calculate->setFocusPolicy(Qt::StrongFocus);
    Calculate->setAutoDefault(false);
    place(Calculate, "Calculate", QRect(408, 152, 25, 81), T | R);

    Bevel1 = bevel("Bevel1", QRect(8, 240, 425, 17), L | R | B);
    Gauge = new TGauge(client);
    // Kept inside its frame Bevel1 when the window is resized.
    place(Gauge, "Gauge", QRect(10, 242, 421, 13), L | R | B);
    // The gauge and the leftover line occupy the same rectangle, so the gauge starts hidden.
    // FProgress receives both, to manage which of them is seen.
    Gauge->hide();
    // In the gauge's place, and kept there as the gauge is.
    Leftover = new TLeftoverLine(client);
    place(Leftover, "Leftover", QRect(10, 242, 421, 13), L | R | B);
    FProgress.emplace(*Gauge, *Leftover);

    // Tab order: the list, the count, the checked radio button (the only one that is a tab
    // stop; while neither is checked, the first that names a reward), the button. The price
    // edits and the results are reached by clicking.
    new TRadioTabStops({Reward1, Reward2}, client);
    // Each call puts its second control directly after its first, so the calls build a chain and
    // have to stay in this order.
    setTabOrder(CorpsList, FilterBar);
    setTabOrder(FilterBar, CorpsCount);
    setTabOrder(CorpsCount, Reward1);
    setTabOrder(Reward1, Reward2);
    setTabOrder(Reward2, Calculate);

    BindHandler(CorpsList, &TListBox::Click, this, &TfrmMain::CorpsListClick, &TListBox::ClickInterrupted);
    // textChanged is also emitted when the program itself changes a text, so filling or clearing
    // these fields in CorpsListClick and ResetControls recalculates too. The two result fields are
    // left out, otherwise writing a result would start another calculation.
    for (QLineEdit *e : {CorpsCount, CorpsCost, Reward1Cost, Reward2Cost})
        BindHandler(e, &QLineEdit::textChanged, this, &TfrmMain::EditChange);
    for (TRadioButton *r : {Reward1, Reward2})
        BindHandler(r, &TRadioButton::Click, this, &TfrmMain::RewardClick);
    BindHandler(Calculate, &QPushButton::clicked, this, &TfrmMain::CalculateClick);
}

// Builds the menus and binds their commands. The handlers hang on triggered and not on toggled: Qt
// emits triggered for the user's choice but not for setChecked, so code can set a tick without
// running the command.
void TfrmMain::CreateMenu()
{
    MainMenu = menuBar();
    MainMenu->setObjectName(QStringLiteral("MainMenu"));

    const auto menu = [this](const char *name, const QString &caption) {
        QMenu *m = new TMenu(caption, MainMenu);
        MainMenu->addMenu(m);
        m->setObjectName(QLatin1String(name));
        m->menuAction()->setObjectName(QLatin1String(name));
        return m;
    };
    enum TItemKind { Command, AutoCheck };
    const auto item = [](QMenu *in, const char *name, const QString &caption, bool enabled,
                             TItemKind kind = Command, bool checked = false) {
        QAction *a = in->addAction(caption);
        a->setObjectName(QLatin1String(name));
        a->setEnabled(enabled);
        // Checkable has to be set first, since setChecked has no effect on an action that is not
        // checkable.
        a->setCheckable(kind == AutoCheck || checked);
        a->setChecked(checked);
        return a;
    };
    const auto separator = [](QMenu *in, const char *name) {
        QAction *a = in->addSeparator();
        a->setObjectName(QLatin1String(name));
        return a;
    };

    mFile = menu("mFile", QStringLiteral("&Файл"));
    mLoad = item(mFile, "mLoad", QStringLiteral("&Загрузить"), true);
    mSave = item(mFile, "mSave", QStringLiteral("&Сохранить"), true);
    N2 = separator(mFile, "N2");
    mExit = item(mFile, "mExit", QStringLiteral("&Выход"), true);

    mEdit = menu("mEdit", QStringLiteral("&Изменить"));
    mCorps = item(mEdit, "mCorps", QStringLiteral("&Плоды"), true);
    mRewards = item(mEdit, "mRewards", QStringLiteral("&Награда"), true);
    N1 = separator(mEdit, "N1");
    mAutoSave = item(mEdit, "mAutoSave", QStringLiteral("&Автосохранение"), true, AutoCheck);

    View1 = menu("View1", QStringLiteral("&Вид"));
    // The view ticks start from FView, so the menu agrees with what the list's delegate draws from
    // the first paint on.
    mLevel = item(View1, "mLevel", QStringLiteral("Уровень"), true, AutoCheck, FView.mLevel);
    mCost = item(View1, "mCost", QStringLiteral("Стоимость"), true, AutoCheck, FView.mCost);
    N3 = separator(View1, "N3");
    mCorpCost = item(View1, "mCorpCost", QStringLiteral("Стоимость семян"), false, AutoCheck);
    mTownSem = item(View1, "mTownSem", QStringLiteral("Города"), false, AutoCheck);
    mStyle = item(View1, "mStyle", QStringLiteral("Стиль"), true, AutoCheck, FView.mStyle);
    mCostColor = item(View1, "mCostColor", QStringLiteral("Цвет цен"), true, AutoCheck, FView.mCostColor);
    mNameColor = item(View1, "mNameColor", QStringLiteral("Цвет названий"), false, AutoCheck);
    N5 = separator(View1, "N5");
    mPlan = item(View1, "mPlan", QStringLiteral("План сдачи…"), true);
    mPlan->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    NOnTop = separator(View1, "NOnTop");
    mOnTop = item(View1, "mOnTop", QStringLiteral("Поверх всех окон"), true, AutoCheck);

    mSort = menu("mSort", QStringLiteral("&Сортировать"));
    // One of the four is checked: the order the list shows, file order at start.
    mSortFile = item(mSort, "mSortFile", QStringLiteral("Как в файле"), true, AutoCheck, true);
    mSortLevel = item(mSort, "mSortLevel", QStringLiteral("По уровню"), true, AutoCheck);
    mSortName = item(mSort, "mSortName", QStringLiteral("По названию"), true, AutoCheck);
    mSortCost = item(mSort, "mSortCost", QStringLiteral("По цене"), true, AutoCheck);
    NFind = separator(mSort, "NFind");
    mFind = item(mSort, "mFind", QStringLiteral("Найти…"), true);
    mFind->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    auto *sortItems = new QActionGroup(mSort);
    sortItems->setObjectName(QStringLiteral("mSortGroup"));
    // Checking one item unchecks the other three, which lets ShowSortOrder set a single tick and
    // mSortClick rely on finding just one.
    sortItems->setExclusive(true);

    mHelp = menu("mHelp", QStringLiteral("&Информация"));
    m1 = item(mHelp, "m1", QStringLiteral("&Общие сведения"), false);
    m2 = item(mHelp, "m2", QStringLiteral("&Лучшие места"), false);
    m3 = item(mHelp, "m3", QStringLiteral("&Лучшие монстры"), false);
    m4 = item(mHelp, "m4", QStringLiteral("&Как сдать плоды"), false);
    m5 = item(mHelp, "m5", QStringLiteral("&Закрытая информация"), false);
    N4 = separator(mHelp, "N4");
    mAbout = item(mHelp, "mAbout", QStringLiteral("&О программе"), true);

    BindHandler(mLoad, &QAction::triggered, this, &TfrmMain::mLoadClick);
    BindHandler(mSave, &QAction::triggered, this, &TfrmMain::mSaveClick);
    // Goes through close(), so leaving by the menu reaches closeEvent and writes the settings just
    // as the caption bar's button does.
    connect(mExit, &QAction::triggered, this, &QWidget::close);
    BindHandler(mCorps, &QAction::triggered, this, &TfrmMain::mCorpsClick);
    BindHandler(mRewards, &QAction::triggered, this, &TfrmMain::mRewardsClick);
    BindHandler(mAbout, &QAction::triggered, this, &TfrmMain::mAboutClick);
    BindHandler(mPlan, &QAction::triggered, this, &TfrmMain::mPlanClick);
    FAddToPlan = new QAction(QStringLiteral("Добавить в план"), this);
    FAddToPlan->setObjectName(QStringLiteral("FAddToPlan"));
    // Return and the keypad's Enter are different keys in Qt, so both need a sequence.
    FAddToPlan->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)});
    // A shortcut works only while its action belongs to a widget. This one is in no menu, so it is
    // added to the window itself.
    addAction(FAddToPlan);
    BindHandler(FAddToPlan, &QAction::triggered, this, &TfrmMain::AddToPlanClick);
    for (QAction *a : {mLevel, mCost, mCorpCost, mTownSem, mStyle, mCostColor, mNameColor})
        BindHandler(a, &QAction::triggered, this, &TfrmMain::mViewModeChange);
    // The one table linking menu items and sort orders. mSortClick reads it from item to order and
    // ShowSortOrder from order to item, so a new order needs an entry here.
    FSortItems = {{{mSortFile, TSortOrder::File},
                   {mSortLevel, TSortOrder::Level},
                   {mSortName, TSortOrder::Name},
                   {mSortCost, TSortOrder::Cost}}};
    for (const auto &[a, order] : FSortItems) {
        sortItems->addAction(a);
        BindHandler(a, &QAction::triggered, this, &TfrmMain::mSortClick);
    }
    BindHandler(mAutoSave, &QAction::triggered, this, &TfrmMain::mAutoSaveClick);
    BindHandler(mFind, &QAction::triggered, this, &TfrmMain::mFindClick);
    BindHandler(mOnTop, &QAction::triggered, this, &TfrmMain::mOnTopClick);
}

bool TfrmMain::eventFilter(QObject *watched, QEvent *event)
{
    // The anchored controls are laid out again at each resize of the client area. The event is not
    // consumed: it goes on to the base class and the widget.
    if (watched == centralWidget() && event->type() == QEvent::Resize)
        FAnchors.Apply(centralWidget()->size());
    return QMainWindow::eventFilter(watched, event);
}

// For dialogs that already exist. The QPointer becomes null when its dialog is destroyed, so the
// menu command then does nothing instead of using a dead pointer.
void TfrmMain::SetEditors(QDialog *corps, QDialog *rewards)
{
    SetEditors([corps = QPointer<QDialog>(corps)] { return corps.data(); },
               [rewards = QPointer<QDialog>(rewards)] { return rewards.data(); });
}

// The makers are only stored here and called each time the menu command is used. An empty maker,
// or one that returns null, leaves the command without effect.
void TfrmMain::SetEditors(TEditorMaker corps, TEditorMaker rewards)
{
    FCorpsEditor = std::move(corps);
    FRewardsEditor = std::move(rewards);
}

// Empties the list, the fields and the icons before a load or a refill. The crop count typed by
// the user goes too, so it is blank after an editor has been closed.
void TfrmMain::ResetControls()
{
    const TShownItemsNamed named(*this);
    const QColor colour = WindowColour();
    FCropList->Clear();
    CorpsCount->clear();
    CorpsCost->clear();
    Reward1->SetCaption(QString());
    Reward1->SetChecked(false);
    Reward2->SetCaption(QString());
    Reward2->SetChecked(false);
    ClearImage(*Reward1Icon, colour);
    ClearImage(*Reward2Icon, colour);
    ClearImage(*RewardIcon, colour);
    ClearImage(*CorpsIcon, colour);
    // Clearing the inputs may have written the data-error text; the results go last.
    Reward1Cost->clear();
    Reward2Cost->clear();
    RewardCount->clear();
    CorpsOptimal->clear();
    Leftover->Clear();
}

// Serves both the first load and the menu's load command, so each step must also work on a window
// that is already visible and filled.
void TfrmMain::FormCreate(QObject *)
{
    // Whatever stops this load before the catalogue is read, Save must not write the files.
    ForgetCatalogueFiles(FCatalogue, FFolder);
    ResetControls();
    // Icons from the previous load are dropped, so the crops read next do not get outdated
    // pictures from the cache.
    FIconCache.Reset();

    // The empty window is painted before any file is read.
    const bool firstShow = !isVisible();
    // Whether this is the first show was noted beforehand, because isVisible() is true from here
    // on.
    show();
    // Before anything is drawn: Qt's -qwindowgeometry sets the size as the window first shows.
    if (firstShow)
        KeepOnScreenAsItShows(*this);
    raise();
    activateWindow();
    // Delivers the pending paint events, but user input as well: handlers can run here while the
    // list is still empty, and must cope with no crop being shown.
    QCoreApplication::processEvents();

    FLinks.ReadLinks();

    // An empty result leaves the list empty. The finder's count is brought up to date in either
    // case.
    const std::vector<std::string> names = LoadCatalogue(FCatalogue, FFolder, *FProgress);
    if (!names.empty())
        FCropList->Fill();
    FFinder->ShowCount();
}

void TfrmMain::FormDestroy(QObject *)
{
    FIconCache.Reset();
    FLinks.Clear();
}

// Brings the window in line with the catalogue after an editor has changed it. The selection is
// kept by record position, not by name: if record 3 was deleted, the crop that moved up to
// position 3 is shown.
void TfrmMain::RefreshCorpsList()
{
    const TDrawingSuspended suspended(this);
    // The record at the selected row's position is selected again, whatever crop an editor
    // has put there; one the filter hides is shown all the same.
    const int record = FCropList->ShownRecord();
    // Clears the list and with it the selection, which is why the record number is taken before
    // this call.
    ResetControls();
    FCropList->Fill();
    FCropList->ShowRecord(record);
    FFinder->ShowCount();
    CorpsList->setFocus();
    // Called directly to refill the price, rewards and icons that ResetControls emptied. If no
    // crop is shown any more it returns at once and the fields stay blank.
    CorpsListClick(CorpsList);
    CorpsList->SelectionShown();
}

// Fills the window from the crop shown, replacing prices the user may have typed for the previous
// one. The count is not touched, so the same number can be tried on several crops.
void TfrmMain::CorpsListClick(QObject *)
{
    const TShownItemsNamed named(*this);
    const int index = FCropList->ShownCrop();
    // Without a crop the fields are left as they are; emptying them is the job of ResetControls.
    if (index < 0)
        return;
    // A copy: the handlers raised below must not see the record move under them.
    const TCorps crop = FCatalogue.CorpsData[static_cast<std::size_t>(index)];

    if (const QImage *icon = FIconCache.GetIcon(crop.Icon))
        CorpsIcon->SetPicture(*icon);
    else
        CorpsIcon->Clear();
    // A text that differs from the old one emits textChanged, so Recalculate already runs here,
    // while the reward fields still belong to the crop shown before.
    CorpsCost->setText(Decimal(crop.Cost));

    // The radio button of the reward the crop prefers is checked, and its icon is the result's.
    const TRewardSlot preferred = PreferredReward(crop);
    const bool shown1 = ShowReward(crop, TRewardSlot::First, preferred, Reward1Icon, Reward1Cost, Reward1);
    const bool shown2 = ShowReward(crop, TRewardSlot::Second, preferred, Reward2Icon, Reward2Cost, Reward2);
    // ShowReward sets the large result icon only for the preferred slot, and only when its reward
    // is found. If the crop prefers the first reward and that one is missing, the previous crop's
    // icon would otherwise remain.
    if (!(preferred == TRewardSlot::First ? shown1 : shown2))
        ClearImage(*RewardIcon, WindowColour());
}

// Fills one reward row and returns whether the crop's reward was found in the catalogue. If not,
// the row is blanked and its button unchecked, so that the price of an earlier crop cannot enter
// the calculation.
bool TfrmMain::ShowReward(const TCorps &crop, TRewardSlot slot, TRewardSlot preferredSlot, TImage *smallIcon,
                          QLineEdit *cost, TRadioButton *radio)
{
    const int index = FindCropReward(FCatalogue, crop, slot);
    if (index < 0) {
        ClearImage(*smallIcon, WindowColour());
        radio->SetCaption(QString());
        radio->SetChecked(false);
        cost->clear();
        return false;
    }
    const bool preferred = slot == preferredSlot;
    const TReward reward = FCatalogue.RewardData[static_cast<std::size_t>(index)];
    // The picture is scaled to the width of the small image, 14 pixels by design. Without an icon
    // an empty picture is set, which removes the former one.
    const std::optional<QImage> scaled = FIconCache.GetScaledIcon(reward.Icon, smallIcon->width());
    smallIcon->SetPicture(scaled ? *scaled : QImage());
    cost->setText(Decimal(reward.Cost));
    // The caption doubles as the lookup key: RewardClick and RewardOf pass it to FindReward with
    // its leading space. A change to its format affects both.
    radio->SetCaption(QLatin1Char(' ') + FromCp1251(RewardName(crop, slot)));
    // Sets the state in both directions, so a choice the user made for the previous crop does not
    // carry over.
    radio->SetChecked(preferred);
    if (preferred) {
        const QImage *icon = FIconCache.GetIcon(reward.Icon);
        RewardIcon->SetPicture(icon ? *icon : QImage());
    }
    return true;
}

// Updates the large icon and the results for the reward now chosen. The reward is found through
// the button's caption, so it need not be one that the selected crop still names.
void TfrmMain::RewardClick(QObject *Sender)
{
    const TShownItemsNamed named(*this);
    auto *sender = qobject_cast<TRadioButton *>(Sender);
    // A button with a blank caption stands for no reward and is not allowed to stay checked.
    if (sender && sender->Caption().trimmed().isEmpty())
        sender->SetChecked(false);

    // Stays -1 when neither button is checked or the name is not in the catalogue, and the large
    // icon is then cleared.
    int index = -1;
    if (Reward1->isChecked())
        index = FCatalogue.FindReward(ToCp1251(Reward1->Caption()));
    if (Reward2->isChecked())
        index = FCatalogue.FindReward(ToCp1251(Reward2->Caption()));

    const QImage *icon = nullptr;
    if (index >= 0)
        icon = FIconCache.GetIcon(FCatalogue.RewardData[static_cast<std::size_t>(index)].Icon);
    // Three cases: a reward with an icon shows it, a reward whose icon is not available gets an
    // empty image, and no reward at all gets the window colour.
    if (icon)
        RewardIcon->SetPicture(*icon);
    else if (index >= 0)
        RewardIcon->Clear();
    else
        ClearImage(*RewardIcon, WindowColour());
    Recalculate();
}

void TfrmMain::EditChange(QObject *)
{
    Recalculate();
}

void TfrmMain::CalculateClick(QObject *)
{
    Recalculate();
}

// Takes its input from the texts on screen, so typed prices count even where they differ from the
// catalogue. The texts are passed on unchecked; CalculateReward returns finished texts for both
// result fields.
void TfrmMain::Recalculate()
{
    const std::string count = ToCp1251(CorpsCount->text());
    const std::string cropPrice = ToCp1251(CorpsCost->text());
    // The second price is also used when neither button is checked.
    const std::string rewardPrice = ToCp1251(Reward1->isChecked() ? Reward1Cost->text() : Reward2Cost->text());
    const TCalcResult result = CalculateReward(count, cropPrice, rewardPrice);
    RewardCount->setText(FromCp1251(result.RewardCount));
    CorpsOptimal->setText(FromCp1251(result.CorpsOptimal));
    // Gets the same three texts as the calculation, so the line and the results describe the same
    // input.
    Leftover->ShowFor(count, cropPrice, rewardPrice);
}

// Copies the switches from the menu whichever item was clicked, then repaints the list. Only the
// drawing changes: rows and selection stay.
void TfrmMain::mViewModeChange(QObject *)
{
    FView.mLevel = mLevel->isChecked();
    FView.mCost = mCost->isChecked();
    FView.mStyle = mStyle->isChecked();
    FView.mCostColor = mCostColor->isChecked();
    CorpsList->viewport()->repaint();
}

// By the time triggered arrives the exclusive group has already moved the tick, so the checked
// item is the one just chosen.
void TfrmMain::mSortClick(QObject *)
{
    for (const auto &[item, order] : FSortItems)
        if (item->isChecked())
            SetSortOrder(order);
}

// Sets the order and the tick together, so a caller other than the menu also leaves the menu
// correct. The tick does not emit triggered, so this does not call itself again.
void TfrmMain::SetSortOrder(TSortOrder order)
{
    FCropList->SetSortOrder(order);
    ShowSortOrder();
}

void TfrmMain::ShowSortOrder()
{
    for (const auto &[item, order] : FSortItems)
        if (order == SortOrder())
            item->setChecked(true);
}

// The plan is told only after the new catalogue has been read, so that it looks up its crops in
// the new records.
void TfrmMain::mLoadClick(QObject *Sender)
{
    FormCreate(Sender);
    FPlan->CatalogueChanged();
}

void TfrmMain::mSaveClick(QObject *)
{
    FSaving->Save();
}

// Runs an editor modally, then refreshes whatever the dialog's result was: the editors change the
// catalogue in memory at once, so closing one does not undo anything.
void TfrmMain::ShowEditor(const TEditorMaker &maker)
{
    QDialog *editor = maker ? maker() : nullptr;
    if (!editor)
        return;
    editor->exec();
    RefreshCorpsList();
    FPlan->CatalogueChanged();
}

void TfrmMain::mCorpsClick(QObject *)
{
    ShowEditor(FCorpsEditor);
}

void TfrmMain::mRewardsClick(QObject *)
{
    ShowEditor(FRewardsEditor);
}

void TfrmMain::mAboutClick(QObject *)
{
    TfrmAbout about(FFolder, this);
    about.exec();
}

// Binds the clicks and double clicks that copy a link. Each handler passes the name of its own
// control, which CopyLink hands to FLinks together with the icon, the name and a number.
void TfrmMain::ConnectLinkTriggers()
{
    BindHandler(CorpsList, &TListBox::DblClick, this, &TfrmMain::CorpsListDblClick);
    BindHandler(CorpsIcon, &TImage::DblClick, this, &TfrmMain::CorpsIconDblClick);
    BindHandler(CorpsOptimalLabel, &TLabel::Click, this, &TfrmMain::CorpsOptimalLabelClick);
    BindHandler(Reward1, &TRadioButton::DblClick, this, &TfrmMain::Reward1DblClick);
    BindHandler(Reward2, &TRadioButton::DblClick, this, &TfrmMain::Reward2DblClick);
    BindHandler(Reward1Icon, &TImage::Click, this, &TfrmMain::Reward1IconClick);
    BindHandler(Reward2Icon, &TImage::Click, this, &TfrmMain::Reward2IconClick);
    BindHandler(RewardCountLabel, &TLabel::DblClick, this, &TfrmMain::RewardCountLabelDblClick);
    BindHandler(RewardIcon, &TImage::Click, this, &TfrmMain::RewardIconClick);
}

void TfrmMain::CopyLink(std::string_view controlName, std::string_view iconName, std::string_view itemName,
                        std::string_view count)
{
    FLinks.CopyLink(controlName, iconName, itemName, count);
}

// The crop the window shows, also while the filter hides its row.
void TfrmMain::CopyCropLink(std::string_view controlName, const QLineEdit *countField)
{
    const int index = FCropList->ShownCrop();
    if (index < 0)
        return;
    const TCorps &crop = FCatalogue.CorpsData[static_cast<std::size_t>(index)];
    // The field's text goes along as typed, without a check that it is a number, so it may be
    // empty.
    CopyLink(controlName, crop.Icon, crop.Name, ToCp1251(countField->text()));
}

// Finds the reward through the button's caption and copies nothing if the caption is blank or
// unknown. The name and icon come from the catalogue record, not from the caption.
void TfrmMain::CopyRewardLink(std::string_view controlName, const TRadioButton *reward,
                              const QLineEdit *countField)
{
    const int index = RewardOf(reward);
    if (index < 0)
        return;
    const TReward &record = FCatalogue.RewardData[static_cast<std::size_t>(index)];
    CopyLink(controlName, record.Icon, record.Name, ToCp1251(countField->text()));
}

void TfrmMain::CorpsListDblClick(QObject *)
{
    CopyCropLink("CorpsList", CorpsCount);
}

void TfrmMain::CorpsIconDblClick(QObject *)
{
    CopyCropLink("CorpsIcon", CorpsCount);
}

void TfrmMain::CorpsOptimalLabelClick(QObject *)
{
    // Passes the recommended number instead of the typed count that the list and the crop icon
    // use.
    CopyCropLink("CorpsOptimalLabel", CorpsOptimal);
}

void TfrmMain::Reward1DblClick(QObject *)
{
    // For the handlers of a single reward row, the text handed over as the count is that row's
    // price field.
    CopyRewardLink("Reward1", Reward1, Reward1Cost);
}

void TfrmMain::Reward2DblClick(QObject *)
{
    CopyRewardLink("Reward2", Reward2, Reward2Cost);
}

void TfrmMain::Reward1IconClick(QObject *)
{
    CopyRewardLink("Reward1Icon", Reward1, Reward1Cost);
}

void TfrmMain::Reward2IconClick(QObject *)
{
    CopyRewardLink("Reward2Icon", Reward2, Reward2Cost);
}

void TfrmMain::RewardCountLabelDblClick(QObject *)
{
    // The result's label and icon pass the calculated amount of material and the reward chosen at
    // the moment of the click.
    CopyRewardLink("RewardCountLabel", ChosenReward(), RewardCount);
}

void TfrmMain::RewardIconClick(QObject *)
{
    CopyRewardLink("RewardIcon", ChosenReward(), RewardCount);
}

// An empty caption names no reward, even where the catalogue holds a reward without a name.
int TfrmMain::RewardOf(const TRadioButton *reward) const
{
    const std::string caption = ToCp1251(reward->Caption());
    // The blank test uses the trimmed caption, but the lookup gets the caption as it stands. The
    // -1 tells CopyRewardLink to do nothing.
    return TrimBlanks(caption).empty() ? -1 : FCatalogue.FindReward(caption);
}

void TfrmMain::mAutoSaveClick(QObject *)
{
    // The settings are written at once, not only when the window closes.
    FSettings->Write();
}

void TfrmMain::mFindClick(QObject *)
{
    FilterBar->Open();
}

void TfrmMain::mOnTopClick(QObject *)
{
    // A checkable action has changed its state before triggered is emitted, so isChecked() is
    // already the new choice.
    SetStaysOnTop(*this, mOnTop->isChecked());
}

const QString &TfrmMain::SettingsPath() const
{
    return FSettings->Path();
}

TfrmPlan *TfrmMain::PlanWindow() const
{
    return FPlan->Window();
}

void TfrmMain::mPlanClick(QObject *)
{
    FPlan->Open();
}

// Needs a crop on show and a count of at least 1. Text that yields no number falls back to -1 and
// is refused just like 0, while 5 passes.
bool TfrmMain::CanAddToPlan() const
{
    return FCropList->ShownCrop() >= 0 && IntegerFromText(ToCp1251(CorpsCount->text()), -1) >= 1;
}

// The reward checked; with neither checked (the crop's preferred reward is not in the
// catalogue), the one the crop prefers.
void TfrmMain::AddToPlanClick(QObject *)
{
    // The shortcut reaches this method without asking first, so the check is repeated here. It
    // also guarantees that the index below is not negative.
    if (!CanAddToPlan())
        return;
    const TCorps &crop = FCatalogue.CorpsData[static_cast<std::size_t>(FCropList->ShownCrop())];
    const TRewardSlot slot = Reward1->isChecked()   ? TRewardSlot::First
                             : Reward2->isChecked() ? TRewardSlot::Second
                                                    : PreferredReward(crop);
    // A copy, so the name passed to the plan does not hang on the catalogue record while Add runs.
    const std::string name = crop.Name;
    FPlan->Add(name, IntegerFromText(ToCp1251(CorpsCount->text()), -1), slot);
}

// The settings are written before the base class handles the event, while the window is still open
// with its place and size intact.
void TfrmMain::closeEvent(QCloseEvent *event)
{
    FSettings->Write();
    QMainWindow::closeEvent(event);
}
