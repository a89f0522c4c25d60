/*
 * Turns one answer of the player into changes of the knowledge kept for the items on screen.
 * RecordLetterKnowledge lowers the reliability of an answer that was hinted or came at an unusual
 * speed, derives the size of the change from the right and wrong answers visible, and applies it
 * through ChangeKnowledge. The usual speed comes from logged trials of the same game module and is
 * kept in guessedAnswerSpeedLimits after the first use.
 */
#include "adaptation/AdaptationBase.h"

#include "adaptation/PlayerKnowledge.h"
#include "content/GameLevels.h"
#include "player/Player.h"
#include "player/logs/MiniLogs.h"
#include "player/records/LetterKnowledge.h"

#include <cmath>
#include <numeric>

namespace WendraGame {

namespace {

constexpr int TRIALS_NEEDED_FOR_SPEED_DEVIATION = 50;

/// The player's first correct answer times in that kind of game, just enough of them to judge a new one by.
std::vector<float> SampleAnswerTimes(IngameModule gameModule) {
    std::vector<float> times;
    for (const auto& log : PlayerKnowledge::Learner().MiniLogs()->miniLogs()) {
        const auto level = GameLevels::Instance().GetLevel(log->levelName.value_or(""), false);
        if (!level || !level->settings || level->moduleSettings().gameModule != gameModule) continue;
        for (auto trial = log->trials.rbegin(); trial != log->trials.rend(); ++trial) {
            if (trial->answerWasCorrect) times.push_back(trial->trialSelectableTime);
            if (times.size() > TRIALS_NEEDED_FOR_SPEED_DEVIATION) return times;
        }
    }
    return times;
}

bool WasNeverMissed(const std::string& item) {
    const auto record = Analysis::LetterKnowledge::GetItemKnowledge(item);
    // An item that was never a target has 0 right of 0, so the first test is needed to keep it
    // out.
    return record->timesAppearedAsTarget >= 1 && record->timesAppearedAsTarget == record->timesCorrectAsTarget;
}

}

float AdaptationBase::CalculateKnowledgeChange(bool correct, float reliability, size_t correctVisible,
                                               size_t wrongVisible) {
    // With no wrong answer visible the penalty below would divide by zero.
    if (correctVisible == 0 || wrongVisible == 0) return 0;
    const auto visible = static_cast<float>(correctVisible + wrongVisible);
    // One right and three wrong visible at reliability 1 give -(1 / 0.75) * 3 = -4.
    if (!correct) return -(1 / (static_cast<float>(wrongVisible) / visible)) * reliability * 3;

    const float guessChance = static_cast<float>(correctVisible) / visible;
    // At reliability 1, one right of four gives 0.1 / 0.29 * 3, about 1.03, and one of two about
    // 0.56: the easier the guess, the smaller the gain.
    return guessChance >= 0.99f ? 0 : 0.1f / (guessChance + 0.04f) * reliability * 3;
}

float AdaptationBase::RecordLetterKnowledge(const PlayerAnswer& answer) {
    const float reliability = AdjustReliability(answer.reliabilityMultiplier, answer.reactionTime, answer.hinted);
    const bool isIntroduction =
        answer.wrongAnswersVisible.empty() && PlayerKnowledge::GetItemKnowledge(answer.selectedItem) < 1;
    float change = isIntroduction
                       ? 1
                       : CalculateKnowledgeChange(answer.correct, reliability, answer.correctAnswersVisible.size(),
                                                  answer.wrongAnswersVisible.size());
    if (answer.correct && WasNeverMissed(answer.selectedItem)) change += 1;

    for (const std::string& target : answer.correctAnswersVisible)
        ChangeKnowledge(target, change);
    // When the targets get -4, the item picked by mistake gets -2.
    if (!answer.correct) ChangeKnowledge(answer.selectedItem, change / 2);
    return reliability;
}

void AdaptationBase::ChangeKnowledge(const std::string& item, float change) {
    const float knowledge = PlayerKnowledge::GetItemKnowledge(item);
    // A loss stops at 1 for an item above it: at knowledge 3 a change of -4 is cut to -2.
    PlayerKnowledge::ChangeKnowledge(item, knowledge > 1 ? std::max(change, 1 - knowledge) : change);
}

float AdaptationBase::AdjustReliability(float reliability, float reactionTime, bool hinted) {
    if (!guessedAnswerSpeedLimits) guessedAnswerSpeedLimits = GuessAnswerSpeed();
    const GuessedAnswerSpeed& usual = *guessedAnswerSpeedLimits;
    // With mean 4 and deviation 2, a time of 10 is 3 deviations off and divides the reliability by
    // 3; within one deviation nothing changes.
    if (usual.resultCount >= TRIALS_NEEDED_FOR_SPEED_DEVIATION)
        reliability /= std::max(1.0f, std::abs(reactionTime - usual.mean) / usual.deviation);
    return hinted ? std::min(reliability, 0.05f) : reliability;
}

AdaptationBase::GuessedAnswerSpeed AdaptationBase::GuessAnswerSpeed() const {
    const std::vector<float> times = SampleAnswerTimes(levelSettings().moduleSettings.gameModule);
    if (times.empty()) return {};

    const auto count = static_cast<float>(times.size());
    const float mean = std::accumulate(times.begin(), times.end(), 0.0f) / count;
    float squares = 0;
    for (float time : times)
        squares += (time - mean) * (time - mean);
    // The floor of 1 keeps AdjustReliability from dividing by zero when all times are equal.
    return {mean, std::max(1.0f, std::sqrt(squares / count)), static_cast<int>(times.size())};
}

}
