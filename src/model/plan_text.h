#pragma once
// The plan as one chat text (Windows-1251 bytes): a part for each valid row, then one for each
// total, joined. The parts come from three templates of the link file's [Links] section:
//   PlanRow   %IconName% %ItemName% (the crop), %ItemCount% (crops to hand in),
//             %RewardName%, %RewardCount%
//   PlanTotal %RewardName%, %RewardCount%, %ItemCount% (crops to hand in for that reward)
//   PlanJoin  between two parts
// filled as the other templates are (FillPlaceholders, in the order listed for PlanRow). A key
// missing from the section takes its default below; a key present with an empty value is empty.

#include "model/catalogue.h"
#include "model/plan.h"

#include <string>
#include <string_view>
#include <vector>

// "%ItemCount% x %ItemName% — %RewardCount% x %RewardName%"
inline constexpr std::string_view DefaultPlanRow = "%ItemCount% x %ItemName% \x97 %RewardCount% x %RewardName%";
// "Итого: %RewardCount% x %RewardName%"
inline constexpr std::string_view DefaultPlanTotal = "\xC8\xF2\xEE\xE3\xEE: %RewardCount% x %RewardName%";
inline constexpr std::string_view DefaultPlanJoin = "; ";

// `figures` are the plan's rows evaluated against `catalogue`, one for each row, and `totals`
// PlanTotals of them. Throws ELinkTooLong("PlanRow", ...) when the text would be longer than
// kMaxLinkTextBytes.
std::string PlanChatText(const std::vector<std::string> &links, const TCatalogue &catalogue,
                         const std::vector<TRowFigures> &figures, const std::vector<TPlanTotal> &totals);
