/*
 * Resolves a crop's reward slot to a name, then to a catalogue record and its price.
 */
#include "model/reward_choice.h"

TRewardSlot PreferredReward(const TCorps &crop)
{
    return crop.RewardType ? TRewardSlot::Second : TRewardSlot::First;
}

const std::string &RewardName(const TCorps &crop, TRewardSlot slot)
{
    return slot == TRewardSlot::First ? crop.Reward1 : crop.Reward2;
}

int FindCropReward(const TCatalogue &catalogue, const TCorps &crop, TRewardSlot slot)
{
    return catalogue.FindReward(RewardName(crop, slot));
}

// An absent reward gives no value, which keeps it distinct from a reward whose price is 0.
std::optional<std::int32_t> RewardPrice(const TCatalogue &catalogue, const TCorps &crop, TRewardSlot slot)
{
    const int index = FindCropReward(catalogue, crop, slot);
    if (index < 0)
        return std::nullopt;
    return catalogue.RewardData[static_cast<std::size_t>(index)].Cost;
}
