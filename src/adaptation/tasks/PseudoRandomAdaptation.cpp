/*
 * Draws targets from a shrinking list and sets each among copies of the level's other items, with
 * a trial size that follows the answers. TakeTarget removes the target when the trial is built, so
 * the count of trials left falls then and not when the trial finishes. TrialFinished sets
 * needRedoPreviousTarget, which the next TakeTarget reads to bring the item back and
 * PlayerSelectedAnswer reads to discount a repeated answer.
 */
#include "adaptation/tasks/PseudoRandomAdaptation.h"

#include "adaptation/PlayerKnowledge.h"
#include "engine/base/Log.h"
#include "player/records/LetterKnowledge.h"

namespace WendraGame {

void PseudoRandomAdaptation::SetupAdaptation() {
    fixedOrder = ReadParam(AdaptationParams::fixedOrder, false);
    redoWrongAnswers = ReadParam(AdaptationParams::redoWrongAnswers, false);
    redoingDoesntReduceCount = ReadParam(AdaptationParams::redoingDoesntReduceCount, true);
    increaseItemsNeededCount = ReadParam(AdaptationParams::increaseItemsNeededCount, 2);
    // The number of items is left out of the limits here, with the largest int standing for no
    // bound; GetNextTrialInternal applies it later.
    currentNumberOfItems =
        WithinLimits(ReadParam(AdaptationParams::startItemCount, 0), std::numeric_limits<int>::max());
    itemMultiplier = std::max(1, levelSettings().adaptationSettings.itemCountMultiplier);
}

/// Where the level's limits contradict each other, the lower limit wins.
int PseudoRandomAdaptation::WithinLimits(int itemCount, int available) const {
    const LevelSettings::AdaptationSettings& limits = levelSettings().adaptationSettings;
    // With limits 2 to 5, a count of 0 becomes 2. With a minimum of 4 and a maximum of 3 it is 4,
    // though never more than the items available.
    return std::min(std::max(std::min(itemCount, limits.maxItems), limits.minItems), available);
}

void PseudoRandomAdaptation::SetContent(const std::vector<std::string>& content) {
    const int itemOccurs = ReadParam(AdaptationParams::itemOccurs, 1);
    distractors = ParseItemList(content);
    for (const auto& item : distractors) {
        // Repeats of an item lie next to each other: with itemOccurs 2, items a and b give a, a,
        // b, b, the order in which fixedOrder asks them.
        if (item->itemType != ItemType::DISTRACTOR) trialItems.insert(trialItems.end(), std::max(0, itemOccurs), item);
    }
    numberOfTrials = static_cast<int>(trialItems.size());
}

TrialPtr PseudoRandomAdaptation::GetNextTrialInternal() {
    if (trialItems.empty()) return nullptr;
    if (trialsShown > 0)
        currentNumberOfItems = WithinLimits(currentNumberOfItems, static_cast<int>(distractors.size()));

    // The clone takes the target flag and the sound, so the level's own item stays as parsed.
    previousTarget = TakeTarget()->Clone();
    previousTarget->InitItemSound(true);
    previousTarget->SetTarget(true);
    previousTarget->canClick = true;

    // One place goes to the target; DistractorsFor brings a count that is too high or below zero
    // into range.
    TrialItems shown = DistractorsFor(*previousTarget, currentNumberOfItems - 1);
    shown.push_back(previousTarget);

    auto trial = std::make_shared<Trial>();
    trial->isMultipleChoice = itemMultiplier > 1;
    for (int copy = 0; copy < itemMultiplier; copy++)
        trial->AddItems(shown);
    Random::Shuffle(trial->items);
    return trial;
}

TrialItemPtr PseudoRandomAdaptation::TakeTarget() {
    auto chosen = trialItems.end();
    if (needRedoPreviousTarget && previousTarget) {
        // Putting the target back before it is taken again keeps the total: with 2 left, the list
        // grows to 3 and returns to 2. Otherwise a repeat uses up another entry of the same name,
        // or an ordinary draw if there is none.
        if (redoingDoesntReduceCount) trialItems.push_back(previousTarget);
        chosen = std::ranges::find(trialItems, previousTarget->name, &TrialItem::name);
    }
    if (chosen == trialItems.end()) chosen = trialItems.begin() + (fixedOrder ? 0 : Random::Index(trialItems.size()));

    // The pointer is copied out first, because erasing invalidates the iterator.
    const TrialItemPtr target = *chosen;
    trialItems.erase(chosen);
    return target;
}

TrialItems PseudoRandomAdaptation::DistractorsFor(const TrialItem& target, int count) const {
    TrialItems chosen = distractors;
    // Comparing names rather than pointers is needed because the target is a clone, and it also
    // removes other items of the same name.
    std::erase_if(chosen, [&](const TrialItemPtr& item) { return item->name == target.name; });
    Random::Shuffle(chosen);
    chosen.resize(std::clamp(count, 0, static_cast<int>(chosen.size())));
    for (TrialItemPtr& item : chosen) {
        item = item->Clone();
        item->SetTarget(false);
        item->canClick = true;
    }
    return chosen;
}

void PseudoRandomAdaptation::PlayerSelectedAnswer(const PlayerAnswer& answer) {
    selectionLogicIsWorking = true;
    // The flag still describes the trial being answered, since TrialFinished sets it for the next
    // one only later. A repeat therefore starts from a reliability of zero.
    const float reliability = AdjustReliability(needRedoPreviousTarget ? 0 : answer.reliabilityMultiplier,
                                                answer.reactionTime, answer.hinted);
    const float change = CalculateKnowledgeChange(answer.correct, reliability, answer.correctAnswersVisible.size(),
                                                  answer.wrongAnswersVisible.size());
    for (const std::string& target : answer.correctAnswersVisible)
        PlayerKnowledge::ChangeKnowledge(target, change);
    // After a miss, the item picked by mistake gets the same change as the targets.
    if (!answer.correct) PlayerKnowledge::ChangeKnowledge(answer.selectedItem, change);

    const bool teachesLetters = levelSettings().analysisSettings.contentType == ContentType::Letters;
    if (teachesLetters && answer.correctAnswersVisible.size() == 1 && !distractors.empty())
        Analysis::LetterKnowledge::addItemKnowledge(answer.correctAnswersVisible[0], answer.selectedItem,
                                                    answer.wrongAnswersVisible);
}

void PseudoRandomAdaptation::TrialFinished(TrialResult result, int) {
    if (result == TrialResult::Canceled) {
        // A canceled trial is asked again even when redoWrongAnswers is off, and the trial size
        // stays as it was.
        needRedoPreviousTarget = true;
        return;
    }
    if (result != TrialResult::Skipped && !selectionLogicIsWorking) Log::Error("{}", NO_ANSWER_REPORTED);

    const bool correct = result == TrialResult::CorrectOnFirst;
    needRedoPreviousTarget = redoWrongAnswers && !correct;
    if (activeTrial && !activeTrial->practiceTrial) AdjustItemCount(correct);
}

void PseudoRandomAdaptation::AdjustItemCount(bool correct) {
    // With 2 successes needed, the first raises the counter to 1 and returns, and the second adds
    // an item. A miss skips the increment, clears the run and takes an item away at once.
    if (correct && ++increaseItemsCounter < increaseItemsNeededCount) return;
    increaseItemsCounter = 0;
    // The result may leave the level's limits here; GetNextTrialInternal brings it back before
    // use.
    currentNumberOfItems += correct ? 1 : -1;
}

}
