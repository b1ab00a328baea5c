/*
 * Builds the main window's keyboard menus and accessible copy actions out of the window's own
 * click handlers, so each way of copying runs the same code. The constructor makes the items,
 * arranges them per control, and hands each list to TLinkMenus while keeping a copy in FItems,
 * which AddTrailing extends later. The window's controls must exist beforehand, as their pointers
 * are read here.
 */
#include "ui/main_copy_menus.h"

#include "ui/application.h"
#include "ui/frm_main.h"

#include <QPushButton>

#include <algorithm>
#include <utility>

namespace {

// A menu item that runs `trigger`, the handler of `control`'s own copy.
TLinkCopy Copy(TfrmMain &w, const char *caption, void (TfrmMain::*trigger)(QObject *), QObject *control,
               std::function<bool()> available)
{
    // The handler receives the control the copy belongs to, not the one whose menu is open. An
    // empty caption gives the bare text; "всход" gives "Копировать ссылку: всход".
    return TLinkCopy{caption[0] ? QStringLiteral("Копировать ссылку: ") + QString::fromUtf8(caption)
                                : QStringLiteral("Копировать ссылку"),
                     std::move(available), [&w, trigger, control] { RunHandler([&] { (w.*trigger)(control); }); }};
}

} // namespace

TMainCopyMenus::TMainCopyMenus(TfrmMain &w) : FMenus(new TLinkMenus(&w))
{
    // These conditions are evaluated when a menu opens, not here; a negative index disables the
    // item.
    const auto crop = [&w] { return w.CropList().ShownCrop() >= 0; };
    const auto reward1 = [&w] { return w.RewardOf(w.Reward1) >= 0; };
    const auto reward2 = [&w] { return w.RewardOf(w.Reward2) >= 0; };
    const auto chosen = [&w] { return w.RewardOf(w.ChosenReward()) >= 0; };

    // The same copy comes in two wordings: bare for the control's own menu, named for the menus of
    // its neighbours.
    const TLinkCopy corpsListOwn = Copy(w, "", &TfrmMain::CorpsListDblClick, w.CorpsList, crop);
    const TLinkCopy corpsList = Copy(w, "всход", &TfrmMain::CorpsListDblClick, w.CorpsList, crop);
    const TLinkCopy corpsIcon = Copy(w, "значок всхода", &TfrmMain::CorpsIconDblClick, w.CorpsIcon, crop);
    const TLinkCopy corpsOptimal =
        Copy(w, "рекомендуемое количество", &TfrmMain::CorpsOptimalLabelClick, w.CorpsOptimalLabel, crop);
    const TLinkCopy reward1Own = Copy(w, "", &TfrmMain::Reward1DblClick, w.Reward1, reward1);
    const TLinkCopy reward1Item = Copy(w, "награда", &TfrmMain::Reward1DblClick, w.Reward1, reward1);
    const TLinkCopy reward1Icon = Copy(w, "значок награды", &TfrmMain::Reward1IconClick, w.Reward1Icon, reward1);
    const TLinkCopy reward2Own = Copy(w, "", &TfrmMain::Reward2DblClick, w.Reward2, reward2);
    const TLinkCopy reward2Item = Copy(w, "награда", &TfrmMain::Reward2DblClick, w.Reward2, reward2);
    const TLinkCopy reward2Icon = Copy(w, "значок награды", &TfrmMain::Reward2IconClick, w.Reward2Icon, reward2);
    const TLinkCopy rewardCount =
        Copy(w, "количество материала", &TfrmMain::RewardCountLabelDblClick, w.RewardCountLabel, chosen);
    const TLinkCopy rewardIcon = Copy(w, "значок материала", &TfrmMain::RewardIconClick, w.RewardIcon, chosen);

    // The order here is the menu order, and the first enabled item gets the highlight. With
    // reward1 false and chosen true, the menu of Reward1 opens on its third item, rewardIcon.
    const std::pair<QWidget *, std::vector<TLinkCopy>> table[] = {
        {w.CorpsList, {corpsListOwn, corpsIcon, corpsOptimal}},
        {w.CorpsCount, {corpsList, corpsIcon, corpsOptimal}},
        {w.CorpsCost, {corpsList, corpsIcon, corpsOptimal}},
        {w.Reward1, {reward1Own, reward1Icon, rewardIcon, rewardCount}},
        {w.Reward2, {reward2Own, reward2Icon, rewardIcon, rewardCount}},
        {w.Reward1Cost, {reward1Item, reward1Icon}},
        {w.Reward2Cost, {reward2Item, reward2Icon}},
        {w.RewardCount, {rewardCount, rewardIcon}},
        {w.CorpsOptimal, {corpsOptimal, corpsIcon}},
        {w.Calculate, {rewardCount, rewardIcon, corpsOptimal, corpsIcon}},
    };
    for (const auto &[control, items] : table) {
        FItems[control] = items;
        FMenus->SetMenu(control, items);
    }

    // Their names (what they show) are set with the rest of the window's names.
    SetAccessibleCopy(w.CorpsIcon, corpsIcon.Make);
    // Only Make is handed over, so Available is not consulted on this path and the handler also
    // runs when nothing is chosen.
    SetAccessibleCopy(w.Reward1Icon, reward1Icon.Make);
    SetAccessibleCopy(w.Reward2Icon, reward2Icon.Make);
    SetAccessibleCopy(w.RewardIcon, rewardIcon.Make);
    SetAccessibleCopy(w.Reward1, reward1Own.Make);
    SetAccessibleCopy(w.Reward2, reward2Own.Make);
    SetAccessibleCopy(w.CorpsOptimalLabel, corpsOptimal.Make);
    SetAccessibleCopy(w.RewardCountLabel, rewardCount.Make);
}

void TMainCopyMenus::AddTrailing(std::initializer_list<QWidget *> controls, const TLinkCopy &item)
{
    for (QWidget *control : controls) {
        const auto found = FItems.find(control);
        // A control without a menu is skipped rather than given a new one.
        if (found == FItems.end())
            continue;
        std::vector<TLinkCopy> &items = found->second;
        // Only the first trailing item brings a separator: the three items of CorpsList become
        // five entries after one call and six after a second. This relies on the constructor's
        // lists having no empty caption.
        if (std::none_of(items.begin(), items.end(), [](const TLinkCopy &c) { return c.Caption.isEmpty(); }))
            items.push_back(TLinkCopy{}); // the separator
        items.push_back(item);
        // TLinkMenus holds its own copy of the list, so the longer one has to be registered again.
        FMenus->SetMenu(control, items);
    }
}
