#pragma once

#include "data/TrialResult.h"
#include "ingame/trial/BaseBehaviour.h"

namespace WendraGame {

class GameLevel;
struct ProtoMiniLogTrial;

/// Knows how many trials the level has left. Most adaptations say so themselves; for the others it guesses how many
/// this child will answer in the level's time, from the child's recent trials in the same kind of game.
class TrialCountBehaviour : public BaseBehaviour {
public:
    static void Describe(Description<TrialCountBehaviour>& d);

    /// In seconds: the slowest trial that is still sampled, and the time assumed of a child who has no trials yet.
    static float maximumGuessedTrialTime(const GameLevel& level);
    static float FindDefaultExposureTime(const GameLevel& level);

    /// Once, when the game has its adaptation.
    void Initialize();
    /// A guessed count may go below zero.
    int GetTrialsLeft(bool includePracticeTrials) const;
    void EndTrial(TrialResult result);
    /// Lengthens a level whose count is guessed.
    void GiveExtraTrial(int count) { extraTrials += count; }

    /// In seconds.
    float GetExpectedAverageTrialSelectableTime();
    /// Extends the trend of the child's latest trials to the next one.
    float CalculateAnswersPerSecond(const std::string& levelName);

    bool TrialCountDebug = false;

private:
    int GuessTrialCount();
    /// Newest first.
    std::vector<ProtoMiniLogTrial> SampleRecentTrials(const GameLevel& level) const;
    float PredictTrialTime(const std::vector<float>& times) const;

    /// The adaptation's own count; 0 or less when it has none.
    int initialTrialCount = 0;
    int guessedTrialCount = 0;
    int extraTrials = 0;
    int trialsPlayed = 0;
    /// 0 until it has been estimated.
    float expectedAverageTrialActiveTime = 0;
    /// From 0 to 1.
    float averageWrongAnswerPercentage = 0;
    float averageWrongAnswerTime = 0;
};

}
