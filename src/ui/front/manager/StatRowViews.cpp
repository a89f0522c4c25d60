/*
 * Fills the rows of the expanded card that come from templates. ItemMistakeRowBehaviour takes an
 * ItemInfo out of the row's parameters, writes the item's totals, and then clones one entry from
 * mistakeModel for each wrong answer, with the tail of a long list folded into a last entry. The
 * tooltip of the row as a whole is set apart from this, through SetTooltip of the base class.
 */
#include "ui/front/manager/StatRowViews.h"

#include "engine/base/Exceptions.h"
#include "engine/base/Format.h"
#include "engine/canvas/Image.h"
#include "engine/scene/Description.h"
#include "engine/text/Label.h"
#include "player/stats/ItemInfo.h"
#include "ui/controls/Tooltip.h"

#include <fmt/format.h>

namespace WendraGame {

// The base class isn't registered: it is abstract, and its fields reach this row through d.Base.
WENDRA_COMPONENT(ItemMistakeRowBehaviour);

void CustomStatRowBehaviour::Describe(Description<CustomStatRowBehaviour>& d) {
    d.Base<Component>();
    d.Field("tooltip", &CustomStatRowBehaviour::tooltip);
}

void CustomStatRowBehaviour::SetTooltip(const std::string& tip) {
    // A template may do without a tooltip; the text is then dropped.
    if (!tooltip) return;
    tooltip->sceneObject->SetActive(!tip.empty());
    tooltip->tooltipText = tip;
}

void ItemMistakeRowBehaviour::Describe(Description<ItemMistakeRowBehaviour>& d) {
    d.Base<CustomStatRowBehaviour>();
    d.Field("itemText", &ItemMistakeRowBehaviour::itemText);
    d.Field("itemAttempts", &ItemMistakeRowBehaviour::itemAttempts);
    d.Field("itemPercentage", &ItemMistakeRowBehaviour::itemPercentage);
    d.Field("itemTooltip", &ItemMistakeRowBehaviour::itemTooltip);
    d.Field("mistakeModel", &ItemMistakeRowBehaviour::mistakeModel);
    d.Field("mistakesHolder", &ItemMistakeRowBehaviour::mistakesHolder);
    d.Field("mistakeHighColor", &ItemMistakeRowBehaviour::mistakeHighColor);
    d.Field("mistakeLowColor", &ItemMistakeRowBehaviour::mistakeLowColor);
}

void ItemMistakeRowBehaviour::PopulateWithData(const CustomStatRow& statRow) {
    const auto found = statRow.customParameters.find("item");
    // The pointer form of any_cast gives null for another type instead of throwing, so a missing
    // "item" and a wrong one end in the same exception, before any label is changed.
    const ItemInfo* item = found == statRow.customParameters.end() ? nullptr : std::any_cast<ItemInfo>(&found->second);
    if (!item) throw InvalidOperationException("Stat row should have 'item' param that is of ItemInfo type!");

    itemText->text = item->target;
    if (itemTooltip) itemTooltip->tooltipText = item->target;
    // 3 correct and 5 wrong attempts show "x8". WrongPercentage is a fraction, so 0.25 shows as
    // "25 %".
    itemAttempts->text = fmt::format("x{}", item->correctCount + item->wrongCount);
    itemPercentage->text = Format::Composite("{0:0} %", item->WrongPercentage() * 100);

    // A copy, because the item is const and the list is shortened below.
    std::vector<std::pair<std::string, int>> entries = item->mistakesSorted;
    std::string grouped;
    // Counts 9, 7, 4, 3, 2, 1 keep the first four; the last two become "…" with 2 + 1 = 3, and
    // their answers, joined by commas, go into its tooltip.
    if (entries.size() > GROUP_MISTAKES_AFTER) {
        int count = 0;
        for (size_t i = GROUP_MISTAKES_AFTER; i < entries.size(); ++i) {
            grouped += (grouped.empty() ? "" : ", ") + entries[i].first;
            count += entries[i].second;
        }
        entries.resize(GROUP_MISTAKES_AFTER);
        entries.emplace_back("…", count);
    }
    for (size_t i = 0; i < entries.size(); ++i) {
        const auto& [answer, count] = entries[i];
        const Ref<SceneObject> entry = Clone(mistakeModel, mistakesHolder);
        entry->SetActive(true);
        entry->Child(0)->GetComponentInChildren<Label>()->text = answer;
        entry->Child(1)->GetComponentInChildren<Label>()->text = fmt::format("x{}", count);
        // Index 4 exists only when answers were grouped, since an ungrouped list has at most four
        // entries.
        const bool group = i == GROUP_MISTAKES_AFTER;
        // The colour moves from low to high with the count: 3 gives the middle, and 6 or more the
        // full high colour. The group's count is a sum over several answers, so it gets a plain
        // grey.
        if (const Ref<Image> image = entry->GetComponent<Image>())
            image->color = group ? Color{0.85f, 0.85f, 0.85f, 1}
                                 : Color::Lerp(mistakeLowColor, mistakeHighColor,
                                               std::clamp(static_cast<float>(count) / 6, 0.0f, 1.0f));
        if (const Ref<TouchTooltipTrigger> tip = entry->GetComponentInChildren<TouchTooltipTrigger>(Inactive::Include))
            tip->tooltipText = group ? grouped : answer;
    }
    // Destroyed after the loop, which clones every entry from it.
    DestroyNow(mistakeModel);
    mistakeModel = nullptr;
}

}
