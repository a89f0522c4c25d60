/*
 * Scores the trials of one level, then judges the level, writes the outcome into the player's
 * history and pays for it. Bind has to come first, because settings and reward types are read
 * through the bound level and adaptation. Each answer updates the running trial's result,
 * CountTrial turns that result into the level's counts, and ResetTrial clears it for the next
 * trial. JudgeLevel then fills the shared LevelResultStats, which RecordPlayedLevel and PayReward
 * read, so both belong after it. QueueFollowingScreens looks at the player's history and therefore
 * belongs after the recording.
 */
#include "ingame/level/LevelJudge.h"

#include "adaptation/AdaptationBase.h"
#include "content/GameLevel.h"
#include "content/GameLevels.h"
#include "content/choosers/LevelChooser.h"
#include "core/run/ErrorLog.h"
#include "core/text/Language.h"
#include "engine/base/Log.h"
#include "ingame/GameHandler.h"
#include "ingame/LevelResultStats.h"
#include "ingame/screens/RewardScreen.h"
#include "ingame/screens/SpeedFeedbackScreen.h"
#include "player/ModuleTime.h"
#include "player/PlayerHandler.h"
#include "player/records/PlayerProgress.h"
#include "shell/WhereNext.h"
#include "shell/settings/GameSettings.h"
#include "shell/settings/LevelSelectionSettings.h"

namespace WendraGame {
namespace {

PlayerProgress& Progress() {
    return *PlayerHandler::CurrentPlayer()->progress();
}

PlayedLevels& Played() {
    return *PlayerHandler::CurrentPlayer()->playedLevels();
}

/// Renews the ration of other activities, and notes when an assessment was last taken.
void NoteLevelInProgress(const GameLevel& level) {
    // The ration is set back to its full amount, not added to what is left. A limit of zero or
    // less leaves the stored value alone.
    if (const float seconds = GameSettings::generalSettings.limitExtraActivitySecondsPerLevel; seconds > 0)
        Progress().SetSetting(ProgressID::extraActivityTimeRemaining, seconds,
                              DataChangeImportance::DoesNotTriggerSaveToServer);
    const std::string& assessments = GameSettings::levelSelection->assessmentStreamName;
    // The note is a position in the player's history, the number of tries over all levels, rather
    // than a time of day.
    if (!assessments.empty() && assessments == level.StreamName())
        Progress().SetSetting(ProgressID::lastAssessment, Played().GetTimesTriedAllLevels());
}

// The passed percentage is a share here, so 1 means everything. The stored flag keeps this from
// being true again once QueueFollowingScreens has set it.
bool HasJustFinishedGame() {
    return Progress().GetSetting(ProgressID::gameFinished, 0) < 1 &&
           Played().GetPassedPercentage(GameLevels::Instance()) >= 1;
}

/// Above this speed-click score the level grows by a few trials, up to a limit.
constexpr float EXTRA_TRIALS_SCORE = 1.2f;
constexpr int EXTRA_TRIALS_AT_A_TIME = 2;
// Reached after eight grants of two trials.
constexpr int MAX_EXTRA_TRIALS = 16;

bool PaysByTheAnswer(RewardType reward) {
    return reward == RewardType::Coins || reward == RewardType::StickerBook;
}

}

LevelJudge::LevelJudge() : stats(std::make_shared<LevelResultStats>()) {}

LevelJudge::~LevelJudge() = default;

// Every method that reads settings or asks the adaptation dereferences these two without a check,
// so neither may be null when such a method runs.
void LevelJudge::Bind(Shared<GameLevel> playedLevel, Shared<AdaptationBase> levelAdaptation) {
    level = std::move(playedLevel);
    adaptation = std::move(levelAdaptation);
}

const LevelSettings& LevelJudge::Settings() const {
    return *level->settings;
}

// The old result moves to resultBefore even when the value is the same. GiveCoinsForAnswer relies
// on this to tell a first answer from a later one.
void LevelJudge::SetTrialResult(TrialResult value) {
    resultBefore = std::exchange(result, value);
}

// Wrong sticks until ResetTrial: a right answer after it passes the old result on unchanged. A
// wrong answer after a right one still turns CorrectOnFirst into Wrong.
void LevelJudge::UpdateTrialResult(bool answerWasCorrect) {
    if (!answerWasCorrect)
        SetTrialResult(TrialResult::Wrong);
    else
        SetTrialResult(result == TrialResult::Undetermined ? TrialResult::CorrectOnFirst : result);
}

void LevelJudge::ResetTrial() {
    correctClicks = 0;
    wrongClicks = 0;
    result = resultBefore = TrialResult::Undetermined;
}

bool LevelJudge::IsCountedTrial(const Trial* trial) const {
    if (!trial || trial->practiceTrial) return false;
    // The first try counts in any case. With CountOnlyCorrectTrialsForLevelEnding set, repeated
    // tries count as well.
    return trial->tryCount < 2 || Settings().adaptationSettings.CountOnlyCorrectTrialsForLevelEnding;
}

// Needs the trial's final result, so it must run before ResetTrial. A trial that ends without an
// answer is still Undetermined and lands among the wrong ones.
void LevelJudge::CountTrial(const Trial* trial) {
    if (IsCountedTrial(trial)) ++(result == TrialResult::CorrectOnFirst ? correctTrials : wrongTrials);
}

void LevelJudge::GiveCoinsForAnswer(int coinCount) {
    const bool pays =
        PaysByTheAnswer(adaptation->GetRewardType()) || PaysByTheAnswer(adaptation->FailedLevelRewardType());
    // Expects the answer to have gone through UpdateTrialResult already. After the first answer
    // resultBefore is still Undetermined; after the second it holds the first one's result and
    // nothing more is paid. Called before the update, it would pay for the second answer too.
    if (pays && resultBefore == TrialResult::Undetermined) answerCoins += coinCount;
}

// The running total is kept over the whole level, so the limit holds however often the child is
// caught.
int LevelJudge::ExtraTrialsForSpeedClicking(float score) {
    if (score <= EXTRA_TRIALS_SCORE || extraTrialsForSpeedClickersGiven >= MAX_EXTRA_TRIALS) return 0;
    extraTrialsForSpeedClickersGiven += EXTRA_TRIALS_AT_A_TIME;
    return EXTRA_TRIALS_AT_A_TIME;
}

void LevelJudge::EnableTraining() {
    trainingEnabled = !Settings().trainingLevels.empty() &&
                      !PlayerHandler::CurrentPlayer()->playedLevels()->IsPassed(level->FullName());
}

// A forced failure skips the pass rule, and with it the counts and coins that CheckPassCriteria
// writes into the stats. The training check still runs, since it may queue a level, and it can
// turn a pass into a failure. The verdict is only ever raised to Passed here; otherwise it keeps
// the value it had.
void LevelJudge::JudgeLevel() {
    if (!levelNeedsToFail) CheckPassCriteria();
    if (NeedTrainingLevel(stats->levelPassed)) stats->levelPassed = false;
    if (stats->levelPassed) verdict = LevelResult::Passed;
    ErrorLog::LogWithoutConsole(Format::Composite("Passed: {0}, Correct answers: {1} Wrong answers: {2}",
                                                  stats->levelPassed, correctTrials, wrongTrials));
}

void LevelJudge::CheckPassCriteria() {
    stats->answersCorrect = correctTrials;
    stats->answersWrong = wrongTrials;
    stats->levelPassed = MeetsPassRule();
    // The coins depend on whether the level was passed, so the rule has to be applied first.
    stats->rewardCoins = CalculateCoinScore(stats->levelPassed);
}

// Logs the rule, its parameter and the measured value while it decides, so that the level's log
// can explain the result. It appends to resultParams, so a second call would add the same entries
// again.
bool LevelJudge::MeetsPassRule() {
    const LevelSettings::PassSettings& pass = Settings().passSettings;
    const int parameter = pass.levelPassParameter;
    const auto logValue = [&](auto value) {
        resultParams.emplace_back("PassParameter", parameter);
        resultParams.emplace_back("PassValue", value);
    };
    // The limit per item is only looked at when the main rule is met, so a reason set here is not
    // overwritten by the one for items.
    const auto judgeAnswers = [&](bool goodEnough, const char* reasonKey) {
        if (!goodEnough) stats->failReason = Language::Get(reasonKey);
        return goodEnough && !CheckMaxMistakesPerItem(pass.maxMistakesPerItem);
    };

    resultParams.emplace_back("LevelPassType", pass.levelPassType);
    switch (pass.levelPassType) {
    case LevelPassType::AdaptationDetermines: return adaptation->IsLevelPassed();
    case LevelPassType::CorrectAnswersCount:
    case LevelPassType::CorrectAnswersCountAtEnd:
        logValue(correctTrials);
        return judgeAnswers(correctTrials >= parameter, "failedCorrectAnswers");
    case LevelPassType::CorrectPercentage: {
        const int trials = correctTrials + wrongTrials;
        // The share is compared without rounding: 7 right of 9 gives 77.8, which fails a parameter
        // of 78. A level without counted trials has 0 percent.
        const float percentage = trials > 0 ? correctTrials * 100.0f / trials : 0;
        logValue(percentage);
        return judgeAnswers(percentage >= parameter, "failedCorrectPercentage");
    }
    case LevelPassType::MaxMistakes:
        logValue(wrongTrials);
        resultParams.emplace_back("PerItemLimit", pass.maxMistakesPerItem);
        return judgeAnswers(wrongTrials <= parameter, "failedWrongAnswers");
    case LevelPassType::AfterTries: {
        const int earlierTries = Played().GetTimesTried(level->FullName());
        logValue(earlierTries);
        // The present try is added to the history only later, by RecordPlayedLevel, hence the 1.
        // With a parameter of 3, two earlier tries are enough to pass.
        return earlierTries + 1 >= parameter;
    }
    case LevelPassType::NeverPass: return false;
    default: return true;
    }
}

// Returns true when the limit is broken, so callers negate it. Exactly as many mistakes as the
// limit are allowed, and a limit below 1 switches the check off. Each item over the limit gets its
// own line in the reason shown to the player.
bool LevelJudge::CheckMaxMistakesPerItem(int limit) {
    if (limit < 1) return false;
    std::vector<std::string> reasons;
    for (const auto& [item, mistakes] : mistakes) {
        if (mistakes <= limit) continue;
        resultParams.emplace_back("PerItemValue", mistakes);
        reasons.push_back(Format::Composite(Language::Get("failedMistakesOnItem"), item));
    }
    if (!reasons.empty()) stats->failReason = Text::Join("\n", reasons);
    return !reasons.empty();
}

// Has a side effect: a level named by the adaptation goes into the player's queue. Without a word
// from the adaptation, only a failed level with training enabled needs training; NO_TRAINING_LEVEL
// rules it out even then.
bool LevelJudge::NeedTrainingLevel(bool passedLevel) {
    const std::optional<std::string> training = adaptation->GetScheduleTrainingLevel();
    if (!training) return trainingEnabled && !passedLevel;
    if (*training == AdaptationBase::NO_TRAINING_LEVEL) return false;

    Progress().AddToList(ProgressID::levelQueue, *training, false);
    if (Game::IsDebugBuild) Log::Info("Queued training level {}.", *training);
    return true;
}

void LevelJudge::RecordPlayedLevel() {
    const std::string& name = level->FullName();
    const bool passed = stats->levelPassed;
    // A level left before any trial counted adds no scores, but it is still noted as tried below.
    if (correctTrials + wrongTrials > 0)
        Played().LevelPlayed(name, correctTrials, wrongTrials, ModuleTime::instance()->currentModuleStartTimeUnix);
    Played().AddTimes(name, 1, passed ? 1 : 0);
    Log::Info("{} level {}", passed ? "Passed" : "Did not pass", name);
    if (!passed) HandleSkipping();
}

// Lets a child who keeps failing move on. It runs after this try has been added to the history,
// and marks the level passed there with one more entry. The stats stay failed, so the result shown
// and the reward do not change.
void LevelJudge::HandleSkipping() {
    const std::string& name = level->FullName();
    const int limit = Settings().passSettings.skipLevelAfterTries;
    const int tries = Played().GetTimesTried(name);
    if (Played().IsPassed(name) || limit < 1 || tries < limit) return;
    if (!GameSettings::levelSelection->levelChooser->CanSkipLevelsAfterTries()) return;

    resultParams.emplace_back("SkipLimit", limit);
    Played().AddTimes(name, 1, 1);
    Log::Info("Skipped level {} after {} tries.", name, tries);
}

int LevelJudge::CalculateCoinScore(bool levelPassed) const {
    // Only with separate rewards does a failed level use its own reward type; otherwise it is paid
    // like a passed one.
    const bool failedReward = !levelPassed && GameSettings::rewardSettings.separatePassedAndFailedRewards;
    switch (failedReward ? adaptation->FailedLevelRewardType() : adaptation->GetRewardType()) {
    case RewardType::None:
    case RewardType::Story: return 0;
    case RewardType::ConstantCoins: {
        const LevelSettings::RewardSettings& reward = Settings().rewardSettings;
        const bool ownAmount = failedReward && !reward.failedRewardParameter.empty();
        // A parameter that is not a number falls back to the general constant amount.
        return Format::TryParseInt(ownAmount ? reward.failedRewardParameter : reward.rewardParameter)
            .value_or(GameSettings::rewardSettings.constantCoinsRewardAmount);
    }
    // These coins are already in the stats, so CheckPassCriteria writes the same number back.
    case RewardType::CollectCoins: return stats->rewardCoins;
    default: return answerCoins < 1 ? answerCoins : ConvertRewardCoins(answerCoins);
    }
}

int LevelJudge::ConvertRewardCoins(int originalReward) {
    const float coins = GameSettings::rewardSettings.rewardCoinMultiplier * static_cast<float>(originalReward);
    // With a multiplier of 0.5, 5 coins make 2.5 and round to 3. With 0.1, 3 coins would round to
    // 0 and are raised to 1.
    return std::max(1, static_cast<int>(std::lround(coins)));
}

// Adds to the pending coins on each call; TakeReward is what tells a caller whether the level has
// been paid before.
SceneName LevelJudge::PayReward() {
    NoteLevelInProgress(*level);
    switch (adaptation->GetRewardType()) {
    case RewardType::Coins:
    case RewardType::CollectCoins:
    case RewardType::ConstantCoins:
        if (stats->rewardCoins >= 1) Progress().ChangeCounter(ProgressID::pendingCoins, stats->rewardCoins);
        return SceneName::none;
    case RewardType::StickerBook: {
        // Worked out afresh from the final levelPassed, which a training level may have changed
        // since CheckPassCriteria.
        const int coins = std::max(0, CalculateCoinScore(stats->levelPassed));
        if (coins > 0) Progress().ChangeCounter(ProgressID::pendingCoins, coins);
        // The reward screen takes its numbers from these static fields, so they are set before its
        // name is returned.
        RewardScreen::coins = coins;
        RewardScreen::levelWasPassed = stats->levelPassed;
        RewardScreen::correctCount = correctTrials;
        RewardScreen::wrongCount = wrongTrials;
        return SceneName::RewardScreen;
    }
    default: return SceneName::none;
    }
}

void LevelJudge::QueueFollowingScreens() {
    GameHandler& handler = GameHandler::Instance();
    if (Settings().moduleSettings.showSpeedFeedback && SpeedFeedbackScreen::CanShow())
        handler.QueueModule(SceneName::SpeedFeedbackScreen);
    // With fireworks switched off the finished flag is not set, so the celebration can still come
    // after a later level.
    if (!GameSettings::rewardSettings.showFireworksReward || !HasJustFinishedGame()) return;

    Log::Info("Game finished for the first time!");
    Progress().SetSetting(ProgressID::gameFinished, 1);
    handler.QueueModule(SceneName::FireworksReward);
    // Tells the credits to lead back to the level selector.
    WhereNext::afterCredits = WhereNext::SceneOf(WhereNext::Place::levelSelector);
    handler.QueueModule(WhereNext::SceneOf(WhereNext::Place::credits));
}

}
