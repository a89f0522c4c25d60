/*
 * Keeps a map from trial name to found words as one setting of the current player's progress. Each
 * operation loads the whole map, and the changing ones store it back whole, so nothing is cached
 * here and a change of player takes effect at once. A current player with progress must exist
 * before any call.
 */
#include "content/FreeStyleItemKnownChecker.h"

#include "engine/base/Log.h"
#include "player/Player.h"
#include "player/PlayerHandler.h"
#include "player/records/PlayerProgress.h"

namespace WendraGame {

namespace {

using Words = std::vector<std::string>;
using WordsByTrial = OrderedMap<std::string, Words>;

WordsByTrial LoadKnownWords() {
    return PlayerHandler::CurrentPlayer()->progress()->GetSetting<WordsByTrial>(ProgressID::FreestyleFormingProgress);
}

void StoreKnownWords(const WordsByTrial& known) {
    PlayerHandler::CurrentPlayer()->progress()->SetSetting(ProgressID::FreestyleFormingProgress, known);
}

}

bool FreeStyleItemKnownChecker::IsKnown(const std::string& trialName, const std::string& word) const {
    const WordsByTrial known = LoadKnownWords();
    const Words* words = known.TryGet(trialName);
    return words && std::ranges::count(*words, word) > 0;
}

void FreeStyleItemKnownChecker::SetKnown(const std::string& trialName, const std::string& word, bool known) const {
    // Saves a needless store and keeps a word from being listed twice.
    if (IsKnown(trialName, word) == known) return;
    WordsByTrial trials = LoadKnownWords();
    if (known) {
        trials[trialName].push_back(word);
    } else {
        // Past the check above, the trial is sure to be in the map. Its list may end up empty,
        // which IsKnown treats like a missing trial.
        std::erase(trials[trialName], word);
    }
    StoreKnownWords(trials);
}

bool FreeStyleItemKnownChecker::ClearKnowledge(const std::string& trialName) const {
    WordsByTrial trials = LoadKnownWords();
    if (trials.erase(trialName) == 0) return false;
    StoreKnownWords(trials);
    Log::Info("Cleared FreestyleForming knowledge for: {}", trialName);
    return true;
}

}
