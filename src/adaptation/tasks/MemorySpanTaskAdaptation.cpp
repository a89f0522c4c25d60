/*
 * Puts copies of all items on each trial and numbers a random few of them with their place in the
 * tapping order. trialsLeft steers the course: it gives the length of the sequence, falls with
 * every trial dealt, and is set to zero by TrialFinished to stop the test early. The played and
 * passed counts, reset at setup, decide at the end whether the level is passed.
 */
#include "adaptation/tasks/MemorySpanTaskAdaptation.h"

#include "engine/base/Log.h"

namespace WendraGame {

void MemorySpanTaskAdaptation::SetupAdaptation() {
    errorCounter = twoCounter = playedTrialCounter = passedTrialCounter = 0;
    trialsLeft = MAX_TRIALS;
    instructionsEndedAudioClip = TrialItem::FindItemSound(BEEP_SOUND);
    backwards = ReadParam(AdaptationParams::backwards, true);
    fixedOrderItems = ReadParam(AdaptationParams::fixedOrderItems, true);
    maxWrongAnswersLimit = ReadParam(AdaptationParams::maxWrongAnswers, 2);
    random = RandomSource(100);
}

void MemorySpanTaskAdaptation::SetContent(const std::vector<std::string>& content) {
    allItems = ParseItemList(content);
    for (const TrialItemPtr& item : allItems)
        item->InitItemSound(true);
    if (allItems.empty()) Log::Error("The memory span level {} has no items: it gives no trial", level->FullName());
}

int MemorySpanTaskAdaptation::GetTrialsLeft(bool) const {
    return trialsLeft;
}

TrialPtr MemorySpanTaskAdaptation::GetNextTrialInternal() {
    if (allItems.empty() || trialsLeft <= 0) return nullptr;

    auto trial = std::make_shared<Trial>();
    trial->AddSoundInstruction(instructionsEndedAudioClip);
    std::vector<std::shared_ptr<TrialItemWithOrder>> candidates;
    for (auto item = allItems.rbegin(); item != allItems.rend(); ++item) {
        auto copy = std::make_shared<TrialItemWithOrder>(**item);
        if (!copy->image.empty()) copy->itemType = ItemType::TEXT;
        trial->AddItem(copy);
        candidates.push_back(copy);
    }

    // With fewer items than the sequence is long, the sequence holds them all and is numbered by its own length, so
    // that every tapping position belongs to an item.
    const int wanted = (MAX_TRIALS - trialsLeft) / 2 + 2;
    // The wanted length grows by one every second trial: with 10 or 9 trials left it is 2, with
    // the last one (10 - 1) / 2 + 2 = 6.
    const int length = std::min(wanted, static_cast<int>(candidates.size()));
    // The items are spoken in the order drawn. Backwards, a sequence of three gets the orders 2,
    // 1, 0, so the item spoken last is tapped first. Erasing the drawn candidate keeps it from
    // being spoken twice.
    for (int i = 0; i < length; ++i) {
        const auto drawn = candidates.begin() + random.Range(0, static_cast<int>(candidates.size()));
        (*drawn)->correctOrder = backwards ? length - 1 - i : i;
        trial->AddSoundInstruction((*drawn)->itemSounds);
        candidates.erase(drawn);
    }

    if (!fixedOrderItems) {
        // This moves the items on the board only; each carries its tapping order with it.
        for (size_t left = trial->items.size(); left > 1; --left)
            std::swap(trial->items[left - 1], trial->items[random.Range(0, static_cast<int>(left))]);
    }
    trial->AddSoundInstruction(instructionsEndedAudioClip);
    trialsLeft--;
    return trial;
}

void MemorySpanTaskAdaptation::TrialFinished(TrialResult result, int) {
    if (result == TrialResult::Canceled || (activeTrial && activeTrial->practiceTrial)) return;

    playedTrialCounter++;
    if (result == TrialResult::CorrectOnFirst) {
        passedTrialCounter++;
    } else if (++errorCounter == maxWrongAnswersLimit) {
        trialsLeft = 0;
    }
    // Misses are counted within a pair of scored trials and forgotten after it. A limit of 2
    // therefore needs both of a pair missed, and a higher limit is never reached.
    if (++twoCounter == 2) twoCounter = errorCounter = 0;
}

bool MemorySpanTaskAdaptation::IsLevelPassed() const {
    // Half is not enough: 3 of 6 fails and 4 of 6 passes. With nothing played the level is not
    // passed.
    return passedTrialCounter * 2 > playedTrialCounter;
}

}
