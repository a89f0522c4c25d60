/*
 * Collects letters to show beside the target, up to distractorsCount, in one of two ways. Without
 * a percentage the row's own instances are used, or neighbouring rows when it has none. With a
 * percentage RecordedDistractors comes first, and the pool of neighbours fills the places that are
 * left.
 */
#include "adaptation/distractors/LetterDistractorGenerator.h"

#include "adaptation/DebugLog.h"
#include "adaptation/distractors/DistractorPool.h"
#include "adaptation/generaldimension/GeneralDimension.h"
#include "player/records/LetterKnowledge.h"

#include <algorithm>

namespace WendraGame {

namespace {

bool IsAllowedBeside(const ContentData& row, const std::string& letter) {
    if (!ContainsIgnoringCase(row.forbiddenDistractors, letter)) return true;
    DebugLog("Skipped {} as distractor for {}", letter, row.content);
    return false;
}

// A row of letters has the letter itself as its name, so looking for the name tells whether the
// current contents include that letter.
bool HasRow(const ContentRows& rows, const std::string& name) {
    return std::ranges::any_of(rows, [&](const ContentData& row) { return Text::EqualsIgnoreCase(row.content, name); });
}

}

TrialItems LetterDistractorGenerator::GetDistractors(const ContentRows& rows, const TrialItem& target,
                                                     const ContentData& row) {
    RaiseDistractorCount(row.content, distractorsCount);
    std::vector<std::string> chosen;
    for (const std::string& instance : row.instances) {
        // Instances are taken in their written order, without any drawing.
        if (std::ssize(chosen) < distractorsCount && !Text::EqualsIgnoreCase(instance, target.RichText()))
            chosen.push_back(instance);
    }
    // A row with too few instances is not filled up from its neighbours; they are used just for a
    // row without any.
    if (row.instances.empty()) {
        DistractorPool pool(target.RichText());
        pool.AddNeighbours(rows);
        pool.Fill(chosen, distractorsCount);
    }
    return ItemsFromTexts(chosen);
}

TrialItems LetterDistractorGenerator::GetDistractors(const ContentRows& rows, const TrialItem& target,
                                                     const ContentData& row, float percentage) {
    RaiseDistractorCount(row.content, distractorsCount);
    std::vector<std::string> chosen = RecordedDistractors(rows, target, row, percentage);
    if (std::ssize(chosen) < distractorsCount) {
        DistractorPool pool(target.RichText());
        // The filter keeps the row's forbidden letters out of the pool, as RecordedDistractors
        // does for the recorded ones.
        pool.AddNeighbours(rows, [&](const ContentData& other) { return IsAllowedBeside(row, other.content); });
        pool.Fill(chosen, distractorsCount);
    }
    return ItemsFromTexts(chosen);
}

std::vector<std::string> LetterDistractorGenerator::RecordedDistractors(const ContentRows& rows,
                                                                        const TrialItem& target, const ContentData& row,
                                                                        float percentage) const {
    const bool doingWell = percentage >= generaldimension::TARGET_CORRECT_PERCENTAGE;
    std::vector<std::string> chosen;
    for (const auto& recorded : Analysis::LetterKnowledge::getHardDistractors(target.name, distractorsCount)) {
        const std::string letter = recorded.itemName.value_or("");
        const bool passedOver = doingWell ? recorded.knowledgePercent <= 0 : recorded.knowledgePercent >= 1;
        // Records can name letters that the current contents lack, so a letter without a row is
        // dropped.
        if (passedOver || !IsAllowedBeside(row, letter) || !HasRow(rows, letter)) continue;
        // Case is ignored, so "A" and "a" cannot both be chosen. The list may end up short or
        // empty, and the caller then fills it.
        if (!ContainsIgnoringCase(chosen, letter) && !Text::EqualsIgnoreCase(letter, target.RichText()))
            chosen.push_back(letter);
    }
    return chosen;
}

}
