#pragma once
// Which of a crop's two rewards is meant, and what that reward is worth. Every crop offers two
// rewards by name; the catalogue may or may not hold a record of either name.

#include "model/catalogue.h"

#include <cstdint>
#include <optional>
#include <string>

enum class TRewardSlot { First = 1, Second = 2 };

// The reward the crop prefers: RewardType false prefers Reward1, true Reward2.
TRewardSlot PreferredReward(const TCorps &crop);

// The crop's reward name in that slot, as the record spells it.
const std::string &RewardName(const TCorps &crop, TRewardSlot slot);

// Position of the reward record that the slot names (FindReward), or -1.
int FindCropReward(const TCatalogue &catalogue, const TCorps &crop, TRewardSlot slot);

// The price of one item of the slot's reward; nothing when the catalogue has no such reward.
std::optional<std::int32_t> RewardPrice(const TCatalogue &catalogue, const TCorps &crop, TRewardSlot slot);
