// Passing or failing a level, recording it, and what it pays.
#include "content/GameLevels.h"
#include "content/choosers/LevelChooser.h"
#include "content/choosers/LevelSelectionSettings.h"
#include "core/text/Language.h"
#include "engine/base/Log.h"
#include "ingame/GameHandler.h"
#include "ingame/LevelResultStats.h"
#include "ingame/level/BaseTrialGame.h"
#include "ingame/screens/RewardScreen.h"
#include "ingame/screens/SpeedFeedbackScreen.h"
#include "levelselector/BaseLevelSelector.h"
#include "player/PlayerHandler.h"
#include "player/records/PlayerProgress.h"
#include "shell/ErrorLog.h"
#include "shell/ModuleTime.h"
#include "shell/settings/GameSettings.h"
#include "ui/front/title/Credits.h"

namespace WendraGame {
namespace {

// Like Played, dereferences the current player unchecked, so it may be called only while there is
// one.
PlayerProgress& Progress() {
    return *PlayerHandler::CurrentPlayer()->progress();
}

PlayedLevels& Played() {
    return *PlayerHandler::CurrentPlayer()->playedLevels();
}

/// Renews the ration of other activities, and notes when an assessment was last taken.
void NoteLevelInProgress(const GameLevel& level) {
    // The time is set and not added to, so seconds left over from earlier levels do not pile up. A
    // limit of zero or less leaves the remaining time alone.
    if (const float seconds = GameSettings::generalSettings.limitExtraActivitySecondsPerLevel; seconds > 0)
        Progress().SetSetting(ProgressID::extraActivityTimeRemaining, seconds,
                              DataChangeImportance::DoesNotTriggerSaveToServer);
    // The check for an empty name keeps a level without a stream name from counting as an
    // assessment. What is stored is the number of tries over all levels, not a time of day.
    const std::string& assessments = GameSettings::levelSelection->assessmentStreamName;
    if (!assessments.empty() && assessments == level.StreamName())
        Progress().SetSetting(ProgressID::lastAssessment, Played().GetTimesTriedAllLevels());
}

bool HasJustFinishedGame() {
    return Progress().GetSetting(ProgressID::gameFinished, 0) < 1 &&
           Played().GetPassedPercentage(GameLevels::Instance()) >= 1;
}

}

// A level that has to fail skips CheckPassCriteria, so its result stats keep what they held
// before. NeedTrainingLevel comes after the pass rule because it needs the verdict and can still
// turn a pass into a failure. levelResult is written only for a pass.
void BaseTrialGame::JudgeLevel() {
    if (!levelNeedsToFail) CheckPassCriteria();
    if (NeedTrainingLevel(resultStats->levelPassed)) resultStats->levelPassed = false;
    if (resultStats->levelPassed) levelResult = LevelResult::Passed;
    ErrorLog::LogWithoutConsole(Format::Composite("Passed: {0}, Correct answers: {1} Wrong answers: {2}",
                                                  resultStats->levelPassed, correctTrialsInLevel, wrongTrialsInLevel));
}

// levelPassed has to be set before the coins are worked out, since a failed level may pay
// differently. For CollectCoins the calculation returns rewardCoins itself, so the collected sum
// survives the assignment.
void BaseTrialGame::CheckPassCriteria() {
    resultStats->answersCorrect = correctTrialsInLevel;
    resultStats->answersWrong = wrongTrialsInLevel;
    resultStats->levelPassed = MeetsPassRule();
    resultStats->rewardCoins = CalculateCoinScore(resultStats->levelPassed);
}

// Besides giving the verdict, fills levelResultParams with the numbers behind it and sets
// failReason where an answer rule is missed.
bool BaseTrialGame::MeetsPassRule() {
    const LevelSettings::PassSettings& pass = levelSettings().passSettings;
    const int parameter = pass.levelPassParameter;
    const auto logValue = [&](auto value) {
        levelResultParams.emplace_back("PassParameter", parameter);
        levelResultParams.emplace_back("PassValue", value);
    };
    // The check per item runs only when the main rule is met, so its reasons never overwrite the
    // one set here.
    const auto judgeAnswers = [&](bool goodEnough, const char* reasonKey) {
        if (!goodEnough) resultStats->failReason = Language::Get(reasonKey);
        return goodEnough && !CheckMaxMistakesPerItem(pass.maxMistakesPerItem);
    };

    levelResultParams.emplace_back("LevelPassType", pass.levelPassType);
    switch (pass.levelPassType) {
    case LevelPassType::AdaptationDetermines: return adaptation->IsLevelPassed();
    case LevelPassType::CorrectAnswersCount:
    case LevelPassType::CorrectAnswersCountAtEnd:
        logValue(correctTrialsInLevel);
        return judgeAnswers(correctTrialsInLevel >= parameter, "failedCorrectAnswers");
    case LevelPassType::CorrectPercentage: {
        const int trials = correctTrialsInLevel + wrongTrialsInLevel;
        // A level without trials counts as 0 percent, which avoids a division by zero. Seven right
        // and three wrong give 70, which passes with a parameter of 70 but not 71.
        const float percentage = trials > 0 ? correctTrialsInLevel * 100.0f / trials : 0;
        logValue(percentage);
        return judgeAnswers(percentage >= parameter, "failedCorrectPercentage");
    }
    case LevelPassType::MaxMistakes:
        logValue(wrongTrialsInLevel);
        levelResultParams.emplace_back("PerItemLimit", pass.maxMistakesPerItem);
        // The limit is inclusive: with a parameter of 3, three wrong answers still pass and a
        // fourth fails.
        return judgeAnswers(wrongTrialsInLevel <= parameter, "failedWrongAnswers");
    case LevelPassType::AfterTries: {
        const int earlierTries = Played().GetTimesTried(currentLevel->FullName());
        logValue(earlierTries);
        // The try being judged is added as one, so it must not have been recorded yet. With a
        // parameter of 3 and two earlier tries, 2 + 1 reaches it and the level passes.
        return earlierTries + 1 >= parameter;
    }
    case LevelPassType::NeverPass: return false;
    default: return true;
    }
}

// Returns true when the limit is broken, so true speaks against passing. With a limit of 2, an
// item with two mistakes is fine and one with three is reported. Each such item adds its own log
// value and its own line to failReason; a limit below 1 turns the check off.
bool BaseTrialGame::CheckMaxMistakesPerItem(int limit) {
    if (limit < 1) return false;
    std::vector<std::string> reasons;
    for (const auto& [item, mistakes] : itemMistakes) {
        if (mistakes <= limit) continue;
        levelResultParams.emplace_back("PerItemValue", mistakes);
        reasons.push_back(Format::Composite(Language::Get("failedMistakesOnItem"), item));
    }
    if (!reasons.empty()) resultStats->failReason = Text::Join("\n", reasons);
    return !reasons.empty();
}

// Without a decision from the adaptation, training is needed when it is enabled and the level was
// failed. NO_TRAINING_LEVEL rules it out, and any other name is put in the level queue, even after
// a pass. Because of that queueing, a second call could add the level again.
bool BaseTrialGame::NeedTrainingLevel(bool passedLevel) {
    const std::optional<std::string> training = adaptation->GetScheduleTrainingLevel();
    if (!training) return trainingEnabled && !passedLevel;
    if (*training == AdaptationBase::NO_TRAINING_LEVEL) return false;

    Progress().AddToList(ProgressID::levelQueue, *training, false);
    if (Game::IsDebugBuild) Log::Info("Queued training level {}.", *training);
    return true;
}

void BaseTrialGame::RecordPlayedLevel() {
    const std::string& name = currentLevel->FullName();
    const bool passed = resultStats->levelPassed;
    // Answers are recorded only when there were some, but the try below counts even for a level
    // without a single answer.
    if (correctTrialsInLevel + wrongTrialsInLevel > 0)
        Played().LevelPlayed(name, correctTrialsInLevel, wrongTrialsInLevel,
                             ModuleTime::instance()->currentModuleStartTimeUnix);
    Played().AddTimes(name, 1, passed ? 1 : 0);
    Log::Info("{} level {}", passed ? "Passed" : "Did not pass", name);
    // Has to follow AddTimes, because the skip limit is compared with a number of tries that
    // includes this one.
    if (!passed) HandleSkipping();
}

void BaseTrialGame::HandleSkipping() {
    const std::string& name = currentLevel->FullName();
    const int limit = levelSettings().passSettings.skipLevelAfterTries;
    const int tries = Played().GetTimesTried(name);
    // With a limit of 3 the skip comes at the third recorded try. A limit below 1 turns skipping
    // off, and a level passed before needs none.
    if (Played().IsPassed(name) || limit < 1 || tries < limit) return;
    if (!GameSettings::levelSelection->levelChooser->CanSkipLevelsAfterTries()) return;

    levelResultParams.emplace_back("SkipLimit", limit);
    // The skip is booked as one further try that was passed.
    Played().AddTimes(name, 1, 1);
    Log::Info("Skipped level {} after {} tries.", name, tries);
}

int BaseTrialGame::CalculateCoinScore(bool levelPassed) const {
    const bool failedReward = !levelPassed && GameSettings::rewardSettings.separatePassedAndFailedRewards;
    switch (failedReward ? adaptation->FailedLevelRewardType() : adaptation->GetRewardType()) {
    case RewardType::None:
    case RewardType::Story: return 0;
    case RewardType::ConstantCoins: {
        const LevelSettings::RewardSettings& reward = levelSettings().rewardSettings;
        // A failed level uses its own amount only when one is given, and otherwise the normal one.
        // Text that is not a number falls back on the general constant amount.
        const bool ownAmount = failedReward && !reward.failedRewardParameter.empty();
        return Format::TryParseInt(ownAmount ? reward.failedRewardParameter : reward.rewardParameter)
            .value_or(GameSettings::rewardSettings.constantCoinsRewardAmount);
    }
    case RewardType::CollectCoins: return resultStats->rewardCoins;
    // Zero and negative sums bypass the conversion, which would raise them to 1.
    default: return coinsGiven < 1 ? coinsGiven : ConvertRewardCoins(coinsGiven);
    }
}

// Rounds to the nearest whole coin but never pays less than one: 5 coins at 1.5 make 7.5 and
// become 8, while 3 at 0.1 make 0.3 and become 1.
int BaseTrialGame::ConvertRewardCoins(int originalReward) {
    const float coins = GameSettings::rewardSettings.rewardCoinMultiplier * static_cast<float>(originalReward);
    return std::max(1, static_cast<int>(std::lround(coins)));
}

// Returns the scene that presents the reward, or none when the coins are only added to
// pendingCoins or nothing is paid.
SceneName BaseTrialGame::PayReward() {
    NoteLevelInProgress(*currentLevel);
    switch (adaptation->GetRewardType()) {
    case RewardType::Coins:
    case RewardType::CollectCoins:
    case RewardType::ConstantCoins:
        if (resultStats->rewardCoins >= 1) Progress().ChangeCounter(ProgressID::pendingCoins, resultStats->rewardCoins);
        return SceneName::none;
    case RewardType::StickerBook: {
        // The coins are worked out afresh from the final verdict. The lower bound is needed
        // because the calculation passes negative sums through.
        const int coins = std::max(0, CalculateCoinScore(resultStats->levelPassed));
        if (coins > 0) Progress().ChangeCounter(ProgressID::pendingCoins, coins);
        // The reward screen gets its numbers through static members, so they are filled in before
        // its scene name is returned.
        RewardScreen::coins = coins;
        RewardScreen::levelWasPassed = resultStats->levelPassed;
        RewardScreen::correctCount = correctTrialsInLevel;
        RewardScreen::wrongCount = wrongTrialsInLevel;
        return SceneName::RewardScreen;
    }
    default: return SceneName::none;
    }
}

void BaseTrialGame::QueueFollowingScreens() {
    GameHandler& handler = GameHandler::Instance();
    if (levelSettings().moduleSettings.showSpeedFeedback && SpeedFeedbackScreen::CanShow())
        handler.QueueModule(SceneName::SpeedFeedbackScreen);
    if (!GameSettings::rewardSettings.showFireworksReward || !HasJustFinishedGame()) return;

    Log::Info("Game finished for the first time!");
    // Setting the flag makes HasJustFinishedGame false from now on, so the fireworks and credits
    // are queued only once for a player.
    Progress().SetSetting(ProgressID::gameFinished, 1);
    handler.QueueModule(SceneName::FireworksReward);
    Credits::PreviousModuleType = BaseLevelSelector::DefaultLevelSelectorType();
    handler.QueueModule(SceneName::Credits);
}

void BaseTrialGame::AddLevelFeedback(LevelFeedback feedback) {
    resultStats->feedback.push_back(std::move(feedback));
}

bool BaseTrialGame::HasFeedback(LevelFeedbackID type) const {
    return resultStats->HasFeedback(type);
}

}
