/*
 * Puts the row's instances and extra distractors into a pool, weighted by how the child is doing,
 * and fills the list from it.
 */
#include "adaptation/distractors/GeneralDistractorGenerator.h"

#include "adaptation/distractors/DistractorPool.h"
#include "adaptation/generaldimension/GeneralDimension.h"

namespace WendraGame {

TrialItems GeneralDistractorGenerator::GetDistractors(const ContentRows&, const TrialItem& target,
                                                      const ContentData& row, float percentage) {
    using generaldimension::GeneralDimension;
    const bool easy = percentage < generaldimension::TARGET_CORRECT_PERCENTAGE;
    const std::string firstCharacter = Text::Truncate(target.RichText(), 1);
    // A struggling child gets no extra weight on lookalikes.
    const auto isLookalike = [&](const std::string& text) { return !easy && text.starts_with(firstCharacter); };

    DistractorPool pool(target.RichText());
    for (const std::string& instance : row.instances) {
        const bool suitsMode = GeneralDimension::isKnown(instance) == easy;
        // For a child doing well, an unknown instance that begins like the target weighs 1 + 3 + 3
        // = 7, and a known one that begins otherwise weighs 1.
        pool.Add(instance, 1 + (suitsMode ? 3 : 0) + (isLookalike(instance) ? 3 : 0));
    }
    // Extra distractors are weighted by their first character alone.
    for (const std::string& extra : row.distractors)
        pool.Add(extra, isLookalike(extra) ? 3 : 1);

    std::vector<std::string> chosen;
    pool.Fill(chosen, DistractorCount(row.content, forceDistractors));
    return ItemsFromTexts(chosen);
}

int GeneralDistractorGenerator::GetMaxDistractors() const {
    return forceDistractors >= 1 ? forceDistractors : DEFAULT_MAX_DISTRACTORS;
}

}
