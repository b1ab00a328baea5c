/*
 * Builds the plan's chat text from three templates looked up in the link lines. Valid rows are
 * filled and appended first, then the totals, with the size limit checked before each append.
 */
#include "model/plan_text.h"

#include "model/link_template.h"

namespace {

std::string TemplateOr(const std::vector<std::string> &links, std::string_view key, std::string_view fallback)
{
    return LookUpLinkTemplate(links, key).value_or(std::string(fallback));
}

std::string Total(std::uint64_t value, bool saturated)
{
    // A saturated count is only a lower bound, so it is shown with ">" in front.
    return saturated ? ">" + std::to_string(value) : std::to_string(value);
}

} // namespace

std::string PlanChatText(const std::vector<std::string> &links, const TCatalogue &catalogue,
                         const std::vector<TRowFigures> &figures, const std::vector<TPlanTotal> &totals)
{
    const std::string rowTemplate = TemplateOr(links, "PlanRow", DefaultPlanRow);
    const std::string totalTemplate = TemplateOr(links, "PlanTotal", DefaultPlanTotal);
    const std::string join = TemplateOr(links, "PlanJoin", DefaultPlanJoin);

    std::string text;
    // A flag rather than a test for empty text: a first part that came out empty is still followed
    // by the join.
    bool first = true;
    const auto append = [&](const std::string &part) {
        const std::size_t more = (first ? 0 : join.size()) + part.size();
        // text never exceeds the limit, so the subtraction cannot wrap.
        if (more > kMaxLinkTextBytes - text.size())
            throw ELinkTooLong("the plan");
        if (!first)
            text += join;
        text += part;
        first = false;
    };
    for (const TRowFigures &row : figures) {
        if (row.Status != TRowStatus::Valid)
            continue;
        // The indexes are used unchecked; the catalogue must be the one the figures were evaluated
        // against, unchanged since.
        const TCorps &crop = catalogue.CorpsData[static_cast<std::size_t>(row.CropIndex)];
        const TReward &reward = catalogue.RewardData[static_cast<std::size_t>(row.RewardIndex)];
        // The temporary strings from to_string live until append returns, which keeps the
        // placeholders' views valid. Order matters: a crop name containing "%RewardName%" is
        // itself filled by the later pass.
        append(FillPlaceholders(rowTemplate, {{"%IconName%", crop.Icon},
                                              {"%ItemName%", crop.Name},
                                              {"%ItemCount%", std::to_string(row.Counts.CorpsOptimal)},
                                              {"%RewardName%", reward.Name},
                                              {"%RewardCount%", std::to_string(row.Counts.RewardCount)}}));
    }
    for (const TPlanTotal &total : totals) {
        const TReward &reward = catalogue.RewardData[static_cast<std::size_t>(total.RewardIndex)];
        append(FillPlaceholders(totalTemplate, {{"%RewardName%", reward.Name},
                                                {"%RewardCount%", Total(total.RewardCount, total.Saturated)},
                                                {"%ItemCount%", std::to_string(total.CorpsToHandIn)}}));
    }
    return text;
}
