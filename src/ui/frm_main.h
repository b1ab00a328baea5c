#pragma once
// The main window. The catalogue files (corps.cfg, rewards.cfg in the program's folder) are
// read by FormCreate into the program's TCatalogue, and the crop names become the rows of
// CorpsList, in the order the Sort menu chooses (file order at start; the catalogue itself
// stays in file order; ui/crop_list_view.h). Picking a row shows that crop's price, its two
// rewards with their prices and icons, and checks the reward the crop prefers. The four input
// edits and the checked reward are the inputs of Recalculate, which writes the two results,
// and the line of what they leave over, after every change. The window owns the icon store,
// the View marks that every list row reads when it is drawn, and the link service; the editor
// dialogs reach them, with the catalogue, through Context(). Save writes the catalogue back,
// asking before it replaces a file that something else has changed since; Load throws away
// every change and reads the files again. The gauge shows the progress of both. With Edit ->
// Автосохранение checked, each change an editor makes is saved at once, as Save saves it. The
// View marks, the crop order, Autosave and the window's place are kept between runs in the
// settings file beside the program (storage/settings.h). Clicks and double-clicks on nine
// controls fill that control's template from the link file's [Links] section (read before the
// catalogue; ui/link_service.h) with the shown item's icon name, name and a count, and put the
// text on the clipboard (CopyLink). The keyboard reaches the same copies through a menu on the
// focused control (the context-menu key or Shift+F10), and an assistive technology through the
// controls' accessible actions (ui/main_copy_menus.h).
//
// What the window shows is its state: the selected crop is the selected row of CorpsList, the
// chosen reward the checked radio button, the inputs and results the texts of the edits.

#include "model/reward_choice.h"
#include "model/sort_order.h"
#include "model/view_settings.h"
#include "render/icon_store.h"
#include "render/row_delegate.h"
#include "storage/catalogue_files.h"
#include "storage/settings.h"
#include "ui/clipboard.h"
#include "ui/controls.h"
#include "ui/crop_list_view.h"
#include "ui/filter_bar.h"
#include "ui/gauge.h"
#include "ui/gauge_progress.h"
#include "ui/image_box.h"
#include "ui/leftover_text.h"
#include "ui/link_service.h"
#include "ui/program_context.h"

#include <QMainWindow>
#include <QPointer>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class QAction;
class QDialog;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class TCatalogue;
class TCatalogueSaving;
class TMainCopyMenus;
class TCropFinder;
class TMainSettings;
class TPlanService;
class TfrmPlan;

class TfrmMain : public QMainWindow {
    Q_OBJECT
public:
    // `catalogue` is the program's and outlives the window; `programFolder` holds the
    // catalogue files and the icon folders. The window shows itself and loads the catalogue
    // (FormCreate) before the constructor returns.
    TfrmMain(TCatalogue &catalogue, const QString &programFolder, QWidget *parent = nullptr);
    ~TfrmMain() override;

    // The editor dialogs shown by the Edit menu. The window does not own them; either may be
    // null, and its menu item then does nothing.
    void SetEditors(QDialog *corps, QDialog *rewards);
    // The same, made when the menu first asks for them: a maker returns the editor, the same one
    // each time, or null for none.
    using TEditorMaker = std::function<QDialog *()>;
    void SetEditors(TEditorMaker corps, TEditorMaker rewards);

    // What the editor dialogs reach through the window: the folder, the catalogue, the icon
    // store and the View marks.
    TProgramContext &Context() { return FContext; }
    // The View menu marks, which every row drawing reads, and the colour of a cleared image.
    const TViewSettings &ViewSettings() const { return FView; }
    QColor WindowColour() const;

    // The order of CorpsList's rows, a view of the catalogue's file order (File at start).
    // Setting it checks its Sort item and lists the crops anew, keeping the selected crop
    // selected and what the window shows of it.
    void SetSortOrder(TSortOrder order);
    TSortOrder SortOrder() const { return FCropList->SortOrder(); }
    // CorpsList's rows as a view of the catalogue, and which crop the window shows.
    const TCropListView &CropList() const { return *FCropList; }

    // Handlers; the sender is the control that raised the event.
    void FormCreate(QObject *Sender);
    void FormDestroy(QObject *Sender);
    void RefreshCorpsList();
    void CorpsListClick(QObject *Sender);
    void RewardClick(QObject *Sender);
    void EditChange(QObject *Sender);
    void CalculateClick(QObject *Sender);
    void Recalculate();
    void mViewModeChange(QObject *Sender);
    void mSortClick(QObject *Sender);
    void mLoadClick(QObject *Sender);
    void mSaveClick(QObject *Sender);
    void mCorpsClick(QObject *Sender);
    void mRewardsClick(QObject *Sender);
    void mAboutClick(QObject *Sender);
    void mAutoSaveClick(QObject *Sender);
    void mFindClick(QObject *Sender);
    void mOnTopClick(QObject *Sender);
    // View -> "План сдачи…": shows the plan window, or brings it to the front.
    void mPlanClick(QObject *Sender);
    // "Добавить в план" (Ctrl+Enter, and the copy menus' last item): the crop shown, the count
    // typed and the reward checked, as one row of the plan. Does nothing unless CanAddToPlan.
    void AddToPlanClick(QObject *Sender);
    bool CanAddToPlan() const;
    // The plan window, made when first needed; null until then.
    TfrmPlan *PlanWindow() const;

    // Link templates. Nine controls copy their template from the Links section of the link
    // file (read by FormCreate into the link service), filled with an item's icon name, name
    // and a count field's text, to the clipboard. Each trigger does nothing while it has no
    // item. The clipboard is the system's unless a test puts a stand-in here; `sink` must
    // outlive the window.
    void SetClipboard(TClipboardSink &sink) { FLinks.SetClipboard(sink); }
    // The link service's CopyLink: throws EClipboardException when the clipboard cannot be
    // taken, and ELinkTooLong, without touching the clipboard, when the filled text would be
    // too long.
    void CopyLink(std::string_view controlName, std::string_view iconName, std::string_view itemName,
                  std::string_view count);
    void CorpsListDblClick(QObject *Sender);
    void CorpsIconDblClick(QObject *Sender);
    void CorpsOptimalLabelClick(QObject *Sender);
    void Reward1DblClick(QObject *Sender);
    void Reward2DblClick(QObject *Sender);
    void Reward1IconClick(QObject *Sender);
    void Reward2IconClick(QObject *Sender);
    void RewardCountLabelDblClick(QObject *Sender);
    void RewardIconClick(QObject *Sender);
    // The keyboard's copy menus (ui/main_copy_menus.h), where other features add their items.
    TMainCopyMenus &CopyMenus() { return *FCopyMenus; }
    // The catalogue position of the reward `reward`'s caption names; -1 for none.
    int RewardOf(const TRadioButton *reward) const;
    // The reward the count and its image refer to: Reward1 when it is checked, otherwise
    // Reward2, checked or not.
    TRadioButton *ChosenReward() const { return Reward1->isChecked() ? Reward1 : Reward2; }

    // The gauge, as the progress sink of LoadCatalogue and SaveCatalogue.
    TProgressSink &Progress() { return *FProgress; }

    // Controls, in reading order.
    TListBox *CorpsList;
    TRowDelegate *CorpsListDrawItem;   // draws the rows of CorpsList
    TFilterBar *FilterBar;             // at the bottom of the list's area while it is open
    TLabel *Label1;
    QLineEdit *CorpsCount;
    TLabel *Label3;
    QLineEdit *CorpsCost;
    TLabel *Label2;
    TLabel *Label4;
    TBevel *reward1bevel;
    TImage *Reward1Icon;
    TRadioButton *Reward1;
    QLineEdit *Reward1Cost;
    TBevel *reward2bevel;
    TImage *Reward2Icon;
    TRadioButton *Reward2;
    QLineEdit *Reward2Cost;
    TLabel *RewardCountLabel;
    TBevel *rewardcountbewel;
    TImage *RewardIcon;
    QLineEdit *RewardCount;
    TLabel *CorpsOptimalLabel;
    TBevel *corpsimgbevel;
    TImage *CorpsIcon;
    QLineEdit *CorpsOptimal;
    QPushButton *Calculate;
    TBevel *Bevel1;
    TGauge *Gauge;
    // Where the gauge is while it is hidden: what the two results imply (the crops left over,
    // and how many more buy one more reward item); empty while they show no result.
    TLeftoverLine *Leftover;

    // The menu bar and its items, in menu order.
    QMenuBar *MainMenu;
    QMenu *mFile;
    QAction *mLoad, *mSave, *N2, *mExit;
    QMenu *mEdit;
    QAction *mCorps, *mRewards, *N1, *mAutoSave;
    QMenu *View1;
    QAction *mLevel, *mCost, *N3, *mCorpCost, *mTownSem, *mStyle, *mCostColor, *mNameColor, *N5, *mPlan,
        *NOnTop, *mOnTop;
    QMenu *mSort;
    QAction *mSortFile, *mSortLevel, *mSortName, *mSortCost, *NFind, *mFind;
    QMenu *mHelp;
    QAction *m1, *m2, *m3, *m4, *m5, *N4, *mAbout;

    // The settings file beside the program: read once as the window is made, written when a
    // setting changes and when the window closes (ui/main_settings.h).
    const QString &SettingsPath() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void CreateControls();
    void CreateMenu();
    void ShowSortOrder();
    void ResetControls();
    // Shows the crop's reward in `slot` on its radio button, icon and price, checked where it is
    // the preferred one; false, with the three cleared, when the catalogue has no such reward.
    bool ShowReward(const TCorps &crop, TRewardSlot slot, TRewardSlot preferredSlot, TImage *smallIcon,
                    QLineEdit *cost, TRadioButton *radio);
    void ShowEditor(const TEditorMaker &maker);
    void ConnectLinkTriggers();
    void CopyCropLink(std::string_view controlName, const QLineEdit *countField);
    void CopyRewardLink(std::string_view controlName, const TRadioButton *reward, const QLineEdit *countField);

    TCatalogue &FCatalogue;
    QString FFolder;
    TIconStore FIconCache;
    TViewSettings FView;
    TLinkService FLinks;
    TProgramContext FContext;
    TAnchors FAnchors;
    TEditorMaker FCorpsEditor;
    TEditorMaker FRewardsEditor;
    std::unique_ptr<TMainSettings> FSettings;
    std::unique_ptr<TCatalogueSaving> FSaving;
    std::unique_ptr<TMainCopyMenus> FCopyMenus;
    std::optional<TCropListView> FCropList; // CorpsList's rows; made with CorpsList
    std::optional<TGaugeProgress> FProgress; // the gauge in the leftover line's place
    std::array<std::pair<QAction *, TSortOrder>, 4> FSortItems{}; // the Sort items and their orders
    TCropFinder *FFinder = nullptr;          // the filter bar joined to the list; made with it
    std::unique_ptr<TPlanService> FPlan;
    QAction *FAddToPlan = nullptr;
};
