/*
 * Puts the row's instances and its extra distractors into one pool without weights, then fills the
 * list from it up to the count for the row.
 */
#include "adaptation/distractors/RandomDistractorGenerator.h"

#include "adaptation/distractors/DistractorPool.h"

namespace WendraGame {

TrialItems RandomDistractorGenerator::GetDistractors(const ContentRows&, const TrialItem& target,
                                                     const ContentData& row) {
    DistractorPool pool(target.RichText());
    for (const std::string& instance : row.instances)
        pool.Add(instance);
    for (const std::string& extra : row.distractors)
        pool.Add(extra);

    std::vector<std::string> chosen;
    pool.Fill(chosen, DistractorCount(row.content, forceDistractors));
    return ItemsFromTexts(chosen);
}

// A forced count below 1 means that none is set.
int RandomDistractorGenerator::GetMaxDistractors() const {
    return forceDistractors >= 1 ? forceDistractors : DEFAULT_MAX_DISTRACTORS;
}

}
