/*
 * Collects up to 51 trials for each cased letter and hands the result to the player. Begin opens a
 * window per letter, trials go to their target's window until it is full, and End moves the
 * knowledge out, so another run must start with Begin.
 */
#include "player/stats/CurrentPlayerKnowledge.h"

#include "data/LearningRecords.h"
#include "engine/base/Text.h"
#include "player/Player.h"

namespace WendraGame {
namespace {

constexpr int TRIALS_PER_LETTER = 51;

}

void CurrentPlayerKnowledge::OnPlayerDataProcessBegin(Player&) {
    knowledge = {};
    gathering.clear();
    for (const bool upper : {false, true}) {
        for (const std::string& letter : letters) {
            const std::string cased = upper ? Text::ToUpper(letter) : Text::ToLower(letter);
            knowledge.letterPerf[cased] = {};
            gathering.insert(cased);
        }
    }
}

bool CurrentPlayerKnowledge::OnPlayerDataProcessTrial(Player&, const ProtoMiniLogTrial& trial, const ProtoMiniLog&) {
    if (trial.answer && trial.target && gathering.contains(*trial.target)) {
        LetterPerformance& performance = knowledge.letterPerf[*trial.target];
        if (trial.answerWasCorrect)
            performance.AddCorrect();
        else if (trial.answer != trial.target)
            performance.AddInCorrect(*trial.answer);
        // The 51st trial closes the window. A trial marked wrong whose answer equals its target
        // counts here too, though it adds neither a right nor a wrong answer.
        if (++performance.trialCount == TRIALS_PER_LETTER) gathering.erase(*trial.target);
    }
    return !gathering.empty();
}

void CurrentPlayerKnowledge::OnPlayerDataProcessEnd(Player& player) {
    player.SetCurrentPlayerKnowledge(std::make_shared<stats::PlayerKnowledge>(std::move(knowledge)));
}

}
