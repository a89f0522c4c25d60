/*
 * Serves the base class's trials while trialItems lasts, then easy practice trials until
 * correctAnswersCount reaches numberOfTrials. TrialFinished steers the help: a miss lowers
 * easyLevel and keeps the items for another go, while a first-try success raises it and clears
 * them.
 */
#include "adaptation/tasks/VariableLengthLevelAdaptation.h"

namespace WendraGame {

TrialPtr VariableLengthLevelAdaptation::GetNextTrialInternal() {
    if (correctAnswersCount >= numberOfTrials) return nullptr;
    if (!trialItems.empty()) return PseudoRandomAdaptation::GetNextTrialInternal();

    easyStarted = true;
    // A redo repeats the held trial with its help unchanged; otherwise it is rebuilt, with the
    // same items if it was missed.
    if (!needRedoPreviousTarget || !nextEasyTrial) nextEasyTrial = BuildEasyTrial();
    return nextEasyTrial->Clone();
}

TrialPtr VariableLengthLevelAdaptation::BuildEasyTrial() {
    auto trial = std::make_shared<Trial>();
    trial->practiceTrial = true;
    trial->highLightCorrect = easyLevel == ANSWER_HIGHLIGHTED;
    trial->items = nextEasyTrial ? nextEasyTrial->items : NewEasyItems();
    if (easyLevel == TARGET_ALONE) trial->items = trial->GetTargets();
    Random::Shuffle(trial->items);
    return trial;
}

TrialItems VariableLengthLevelAdaptation::NewEasyItems() {
    const TrialItemPtr target = targetSelector.GetTarget(distractors, random)->Clone();
    target->InitItemSound(true);
    target->SetTarget(true);

    TrialItems items = DistractorsFor(*target, 1);
    items.push_back(target);
    return items;
}

void VariableLengthLevelAdaptation::TrialFinished(TrialResult result, int answerClickedTimes) {
    if (result == TrialResult::CorrectOnFirst) {
        correctAnswersCount++;
        nextEasyTrial = nullptr;
        easyLevel = std::min(easyLevel + 1, UNAIDED);
    } else if (easyStarted && result != TrialResult::Canceled) {
        // Misses before the easy trials begin leave the level at UNAIDED.
        easyLevel = std::max(easyLevel - 1, TARGET_ALONE);
    }
    PseudoRandomAdaptation::TrialFinished(result, answerClickedTimes);
}

}
