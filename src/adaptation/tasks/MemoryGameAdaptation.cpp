/*
 * Draws words at random from a pool and makes two cards of each. Two counters work together:
 * dealing a board lowers trialsLeft, and finishing one raises currentPairs, so the boards grow
 * only if TrialFinished is called between two deals. SetupAdaptation has to fix the range of pairs
 * before SetContent measures the pool against it.
 */
#include "adaptation/tasks/MemoryGameAdaptation.h"

#include "engine/base/Log.h"

#include <algorithm>

namespace WendraGame {

void MemoryGameAdaptation::SetupAdaptation() {
    firstTrialPairs = std::clamp(ReadParam(AdaptationParams::firstTrialPairs, MIN_PAIRS), MIN_PAIRS, MAX_PAIRS);
    lastTrialPairs = std::clamp(ReadParam(AdaptationParams::lastTrialPairs, MAX_PAIRS), MIN_PAIRS, MAX_PAIRS);
    // A first size of 6 and a last of 3 are clamped to 5 and 3, then swapped to run from 3 to 5,
    // which makes 5 - 3 + 1 = 3 boards.
    if (lastTrialPairs < firstTrialPairs) std::swap(firstTrialPairs, lastTrialPairs);
    textCardHasSound = ReadParam(AdaptationParams::textCardHasSound, true);
    imageCardHasSound = ReadParam(AdaptationParams::imageCardHasSound, false);
    currentPairs = firstTrialPairs;
    trialsLeft = lastTrialPairs - firstTrialPairs + 1;
}

void MemoryGameAdaptation::SetContent(const std::vector<std::string>& content) {
    itemPool = ParseItemList(content);
    if (itemPool.empty()) {
        Log::Error("The memory game level {} has no words: it deals no cards", level->FullName());
    } else if (static_cast<int>(itemPool.size()) < lastTrialPairs) {
        Log::Warning("The memory game level {} has {} words for boards of up to {} pairs: the larger boards hold {}",
                     level->FullName(), itemPool.size(), lastTrialPairs, itemPool.size());
    }
}

int MemoryGameAdaptation::GetTrialsLeft(bool) const {
    return trialsLeft;
}

TrialPtr MemoryGameAdaptation::GetNextTrialInternal() {
    if (itemPool.empty() || trialsLeft <= 0) return nullptr;

    auto trial = std::make_shared<Trial>();
    trial->isMultipleChoice = true;
    const std::string& imageFolder = levelSettings().trialSettings.imageFolder;
    // Drawing from a copy keeps a pool entry from being dealt twice on one board, while the next
    // board may use it again.
    TrialItems words = itemPool;
    // A pool smaller than the board deals the pairs it has, as SetContent has warned.
    for (int pair = 0; pair < currentPairs && !words.empty(); ++pair) {
        const auto drawn = words.begin() + Random::Index(words.size());
        const TrialItemPtr item = *drawn;
        words.erase(drawn);

        // Both cards take their sound name from here, so the prefix in the word card's name does
        // not reach it.
        const std::string soundName = item->presetSoundName.value_or(item->name);
        auto picture =
            std::make_shared<TrialItem>(item->name, std::string{}, item->image.empty() ? item->name : item->image);
        picture->SetSoundFolder(item->SoundFolder());
        picture->FindImage(imageFolder);
        auto word = std::make_shared<TrialItem>(TEXT_CARD_PREFIX + item->name, item->RichText());
        word->SetSoundFolder(item->SoundFolder());
        for (const auto& [card, speaks] : {std::pair{word, textCardHasSound}, std::pair{picture, imageCardHasSound}}) {
            card->presetSoundName = speaks ? std::optional(soundName) : std::optional(std::string{});
            if (speaks) card->InitItemSound(true);
        }
        trial->AddItem(picture);
        trial->AddItem(word);
    }
    // The cards were added pair by pair and would otherwise lie next to their partners.
    Random::Shuffle(trial->items);
    trialsLeft--;
    return trial;
}

void MemoryGameAdaptation::TrialFinished(TrialResult, int) {
    // The result plays no part: a larger board follows a missed or canceled one too.
    currentPairs++;
}

}
