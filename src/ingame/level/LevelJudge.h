#pragma once

#include "data/TrialResult.h"
#include "engine/base/OrderedMap.h"
#include "engine/base/Shared.h"
#include "ingame/level/SpeedClicking.h"
#include "player/logs/LogEventParameter.h"

#include <memory>
#include <string>
#include <utility>

namespace WendraGame {

class AdaptationBase;
class GameLevel;
class LevelSettings;
class Trial;
struct LevelResultStats;
enum class SceneName : int32_t;

/// Keeps the score of one level: the result of the running trial, the level's counts of trials, mistakes and coins,
/// and at the end the verdict, the record of the level in the player's history and what it pays.
class LevelJudge {
public:
    LevelJudge();
    ~LevelJudge();

    void Bind(Shared<GameLevel> level, Shared<AdaptationBase> adaptation);

    // The running trial.

    TrialResult trialResult() const { return result; }
    TrialResult trialResultBefore() const { return resultBefore; }
    void SetTrialResult(TrialResult value);
    /// A right answer never undoes a wrong one.
    void UpdateTrialResult(bool answerWasCorrect);
    int correctAnswerClickedTimesOnTrial() const { return correctClicks; }
    int wrongAnswerClickedTimesOnTrial() const { return wrongClicks; }
    void CountAnswer(bool correct) { ++(correct ? correctClicks : wrongClicks); }
    void ResetTrial();
    /// Whether the trial counts towards the level's result and moves the score bar: practice and repeats do not.
    bool IsCountedTrial(const Trial* trial) const;
    /// As a trial finishes.
    void CountTrial(const Trial* trial);
    /// Only a trial's first answer earns them, and only in a level that pays by the answer.
    void GiveCoinsForAnswer(int coinCount);

    // The level.

    int correctTrialsInLevel() const { return correctTrials; }
    int wrongTrialsInLevel() const { return wrongTrials; }
    const OrderedMap<std::string, int>& itemMistakes() const { return mistakes; }
    void CountMistake(const std::string& loggingName) { ++mistakes[loggingName]; }
    int coinsGiven() const { return answerCoins; }
    SpeedClickDetector& speedClicks() { return speedClickDetector; }
    /// Grows the level by a few trials for a child who clicks without listening, up to a limit; returns how many.
    int ExtraTrialsForSpeedClicking(float score);

    LevelResult levelResult() const { return verdict; }
    void SetLevelResult(LevelResult value) { verdict = value; }
    /// Says in the level's log how the result came about.
    LogEventParameters& levelResultParams() { return resultParams; }
    const std::shared_ptr<LevelResultStats>& resultStats() const { return stats; }
    /// A failed level that has training levels sends the child to those first, until it has once been passed.
    void EnableTraining();
    void FailWhateverHappens() { levelNeedsToFail = true; }

    /// Passes or fails the level by its rule.
    void JudgeLevel();
    void RecordPlayedLevel();
    int CalculateCoinScore(bool levelPassed) const;
    /// Applies the edition's multiplier; at least 1.
    static int ConvertRewardCoins(int originalReward);
    /// True only the first time: a level pays once, however often its reward is started.
    bool TakeReward() { return !std::exchange(rewardGiven, true); }
    /// Credits the coins and returns the screen that shows them, or none.
    SceneName PayReward();
    void QueueFollowingScreens();

private:
    const LevelSettings& Settings() const;
    void CheckPassCriteria();
    bool MeetsPassRule();
    bool CheckMaxMistakesPerItem(int limit);
    bool NeedTrainingLevel(bool passedLevel);
    void HandleSkipping();

    Shared<GameLevel> level;
    Shared<AdaptationBase> adaptation;

    TrialResult result = TrialResult::Undetermined;
    TrialResult resultBefore = TrialResult::Undetermined;
    int correctClicks = 0;
    int wrongClicks = 0;

    /// Counted trials that were right at the first try, and all the others.
    int correctTrials = 0;
    int wrongTrials = 0;
    /// By the target's logging name.
    OrderedMap<std::string, int> mistakes;
    int answerCoins = 0;
    SpeedClickDetector speedClickDetector;
    int extraTrialsForSpeedClickersGiven = 0;

    LevelResult verdict = LevelResult::Failed;
    LogEventParameters resultParams;
    std::shared_ptr<LevelResultStats> stats;
    bool trainingEnabled = false;
    bool levelNeedsToFail = false;
    bool rewardGiven = false;
};

}
