/*
 * Builds each test trial from clones of the parsed items, so target flags set for one trial do not
 * carry over to the next. SetContent fixes the trial size and fills two lists that share their
 * items; GetNextTrialInternal draws the target from one and the rest from the other. Targets are
 * not used up, so only currentTrial brings the test to its end.
 */
#include "adaptation/tasks/RandomTestAdaptation.h"

namespace WendraGame {

void RandomTestAdaptation::SetupAdaptation() {
    totalTrialCount = levelSettings().adaptationSettings.trialCount;
    practiceTrialCount = levelSettings().adaptationSettings.practiceTrialsInBeginning;
}

void RandomTestAdaptation::SetContent(const std::vector<std::string>& content) {
    targets.clear();
    distractors.clear();
    trialItemCount = 0;
    // With no lines the targets stay empty, and GetNextTrialInternal then returns null.
    if (content.empty()) return;
    const LevelSettings::AdaptationSettings& settings = levelSettings().adaptationSettings;
    if (std::ssize(content) < settings.minItems)
        throw InvalidOperationException(fmt::format("Unable to create a trial with ({} to {} items) with content: {}",
                                                    settings.minItems, settings.maxItems, Text::Join(",", content)));
    trialItemCount = std::min(static_cast<int>(content.size()), settings.maxItems);
    for (const TrialItemPtr& item : ParseItemList(content)) {
        item->InitItemSound(true);
        distractors.push_back(item);
        if (item->itemType != ItemType::DISTRACTOR) targets.push_back(item);
    }
}

int RandomTestAdaptation::GetTrialsLeft(bool includePracticeTrials) const {
    if (includePracticeTrials) return totalTrialCount - currentTrial;
    // Practice trials are part of the total. With 10 trials, 3 of them practice, the answer is 7
    // until the third is finished, and 5 after five.
    return std::max(0, totalTrialCount - std::max(currentTrial, practiceTrialCount));
}

TrialPtr RandomTestAdaptation::GetNextTrialInternal() {
    if (targets.empty()) return nullptr;
    auto trial = std::make_shared<Trial>();
    const TrialItemPtr target = targets[Random::Range(0, static_cast<int>(targets.size()))]->Clone();
    target->SetTarget(true);
    target->canClick = true;
    trial->AddItem(target);
    trial->AddSoundInstruction(target->itemSounds);

    TrialItems candidates;
    for (const TrialItemPtr& item : distractors)
        if (item->name != target->name) candidates.push_back(item);
    // Counting starts at 1 for the target: a size of 4 adds three distractors, or fewer when the
    // candidates run out.
    for (int added = 1; added < trialItemCount && !candidates.empty(); ++added) {
        const auto chosen = candidates.begin() + Random::Index(candidates.size());
        const TrialItemPtr distractor = (*chosen)->Clone();
        distractor->SetTarget(false);
        distractor->canClick = true;
        trial->AddItem(distractor);
        // Removing the chosen candidate keeps it from being drawn twice in one trial.
        candidates.erase(chosen);
    }
    Random::Shuffle(trial->items);
    return trial;
}

void RandomTestAdaptation::TrialFinished(TrialResult, int) {
    // The result is not looked at, so a canceled trial uses up a place too.
    ++currentTrial;
}

}
