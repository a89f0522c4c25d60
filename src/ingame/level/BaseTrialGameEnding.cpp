// The ways in which a level ends: played out, skipped or aborted.
#include "adaptation/AdaptationBase.h"
#include "avatar/PlayerAvatar.h"
#include "content/params/ModuleParams.h"
#include "core/run/ErrorLog.h"
#include "core/sound/SoundEngine.h"
#include "engine/animation/Animator.h"
#include "engine/base/Log.h"
#include "engine/routine/Time.h"
#include "engine/tween/Tween.h"
#include "ingame/GameHandler.h"
#include "ingame/LevelResultStats.h"
#include "ingame/items/factories/BaseItemFactory.h"
#include "ingame/level/BaseTrialGame.h"
#include "ingame/levelsummary/LevelSummaryBase.h"
#include "ingame/logging/MiniLogger.h"
#include "ingame/scorebar/ScoreBarSystem.h"
#include "ingame/screens/LearnedLettersScreen.h"
#include "ingame/timing/HourGlass.h"
#include "ingame/trial/BaseItemBehaviour.h"
#include "ingame/trial/BaseTrialBehaviour.h"
#include "ingame/trial/TrialCountBehaviour.h"
#include "player/ModuleTime.h"
#include "player/PlayerHandler.h"
#include "player/logs/MiniLogs.h"
#include "player/records/PlayerProgress.h"
#include "player/stats/PlayerDataProcessor.h"
#include "shell/Tolvani.h"
#include "shell/WhereNext.h"
#include "shell/settings/GameSettings.h"
#include "shell/watchers/Watchers.h"
#include "ui/input/GInput.h"
#include "ui/menus/MenuManager.h"

namespace WendraGame {
namespace {

/// Outweighs any number of small changes when two devices disagree about the player.
constexpr int PROGRESS_POINTS_PER_LEVEL = 5000;
constexpr int SUPER_SKIP_CORRECT_ANSWERS = 10;

// Test players are left out so that they don't distort the figures. The time is 0 if the level ran
// without a logger.
void ReportPlayedLevel(const GameLevel& level, float trialTime) {
    const Shared<Player> player = PlayerHandler::CurrentPlayer();
    if (!player || player->IsTestPlayer()) return;
    AnalyticsHelper::CustomEvent("playedLevel", {{"levelCount", Format::Number(player->MiniLogs()->miniLogs().size())},
                                                 {"levelName", level.FullName()},
                                                 {"levelTime", Format::Number(trialTime)}});
}

}

// Ends the level on the first condition that holds: no trials left, enough correct trials where
// the level is passed by their count, or game over. With a pass parameter of 10, the tenth correct
// trial ends it even if trials remain.
void BaseTrialGame::CheckToEndLevel() {
    if (levelEnded()) return;
    const LevelSettings::PassSettings& pass = levelSettings().passSettings;
    if (countBehaviour->GetTrialsLeft(true) < 1) {
        Log::Info("Ran out of trials.");
        EndLevel();
    } else if (pass.levelPassType == LevelPassType::CorrectAnswersCount &&
               judge.correctTrialsInLevel() >= pass.levelPassParameter) {
        EndLevel();
    } else if (IsGameOver()) {
        EndLevel();
    }
}

// The state changes before anything else runs, so a second call during the ending is turned away
// by the check above it. The level counts as not passed until it has been judged or skipped. The
// float is ignored.
void BaseTrialGame::EndLevel(float) {
    ErrorLog::LogWithoutConsole("End level");
    if (levelEnded()) return Log::Error("Level already ended");
    SetLevelState(LevelState::Ending);
    judge.resultStats()->levelPassed = false;
    if (ProcessLevelEnding()) StartRoutine(EndLevelInternal());
}

// The judge must be told before EndLevel, which judges the level in the same call.
void BaseTrialGame::EndAndFailLevel() {
    judge.FailWhateverHappens();
    MenuManager::Instance()->CloseAllMenus();
    EndLevel();
}

// Without animations the flag has to be set before EndLevel, since ProcessLevelEnding reads it to
// choose the short way out.
void BaseTrialGame::SkipLevel(bool playAnimations) {
    if (!playAnimations) skippedAtOnce = true;
    StopSounds();
    if (trial) SetTrialResult(TrialResult::Skipped);
    judge.SetLevelResult(LevelResult::Cheated);
    EndLevel();
}

// Returns whether the ending routine should still run. It is false after a skip at once, because
// ProcessSkipping has by then started the reward itself.
bool BaseTrialGame::ProcessLevelEnding() {
    ErrorLog::LogWithoutConsole(fmt::format("Level took {:.2f} seconds.", clock.RealSecondsSinceStart()));
    // A running trial is closed before the log's times and median are read below.
    if (trialStateMachine->trialState() == TrialState::Active) trialStateMachine->EndTrial();

    float trialTime = 0;
    if (miniLogger) {
        trialTime = miniLogger->miniLog.GetLevelTrialTime();
        judge.resultStats()->medianAnswerTime = miniLogger->miniLog.GetMedianAnswerTime();
        judge.resultStats()->log = miniLogger->miniLog.GetMiniLog();
        ErrorLog::LogWithoutConsole(fmt::format("Minilog time {}", trialTime));
    }
    if (HourGlass* glass = clock.hourGlass()) glass->SetVisible(false);
    if (levelScoreBar) levelScoreBar->LevelFinished();
    // Given for skipped levels too, since this comes before the skip branch.
    PlayerHandler::CurrentPlayer()->ChangeWendraPointsCount(PROGRESS_POINTS_PER_LEVEL);
    if (skippedAtOnce) {
        ProcessSkipping();
        return false;
    }

    judge.levelResultParams().emplace_back("LevelEndType", LevelEndType::Finished);
    // Judging comes first because the steps after it, EndAdaptation and AnnounceResult among them,
    // use the level result.
    judge.JudgeLevel();
    judge.RecordPlayedLevel();
    EndAdaptation();
    AnnounceResult();
    ReportPlayedLevel(*level, trialTime);
    return true;
}

// The short way out: no judging, no animation and no summary. It sets the result by hand, records
// the skip and goes straight to StartReward.
void BaseTrialGame::ProcessSkipping() {
    // Routines on all three objects are stopped first, so that none wakes up later and acts on a
    // level that has already moved on to its reward.
    StopAllRoutines();
    trialStateMachine->StopAllRoutines();
    answerHandler->StopAllRoutines();
    StopAllTweens();

    judge.SetLevelResult(LevelResult::Cheated);
    judge.levelResultParams().emplace_back("LevelEndType", LevelEndType::Cheated);
    AnnounceResult();

    // EndLevel cleared this flag and nothing is judged on this path, so it is set here.
    judge.resultStats()->levelPassed = true;
    PlayedLevels& played = *PlayerHandler::CurrentPlayer()->playedLevels();
    played.AddTimes(level->FullName(), 1, 1);
    // Only a super skip is also entered as a played level, with ten correct answers.
    if (superSkip)
        played.LevelPlayed(level->FullName(), SUPER_SKIP_CORRECT_ANSWERS, 0,
                           ModuleTime::instance()->currentModuleStartTimeUnix);
    EndAdaptation();
    judge.resultStats()->rewardCoins = judge.CalculateCoinScore(true);
    StartReward();
}

void BaseTrialGame::AnnounceResult() {
    levelResultEvent.Raise(judge.levelResult(), judge.levelResultParams());
    levelEndedEvent.Raise();
}

// The level result must be set before this is called, as it is handed to the adaptation. Feedback
// is collected afterwards, so that what the adaptation adds while ending reaches the result stats
// before the summary is shown.
void BaseTrialGame::EndAdaptation() {
    levelAdaptation->EndAdaptation(miniLogger ? miniLogger->miniLog.GetMiniLog().get() : nullptr, judge.levelResult());
    TakeAdaptationFeedback();
    if (levelAdaptation->chosenLetterCase) LearnedLettersScreen::letterCaseSetting = *levelAdaptation->chosenLetterCase;
    // The list is emptied as it is read, so a second call can't announce the same letters twice.
    const std::vector<std::string> learned = std::exchange(levelAdaptation->learnedLetters, {});
    if (learned.empty()) return;
    std::ranges::copy(learned, std::back_inserter(LearnedLettersScreen::newLetters));
    // The letters are collected either way; the screen is queued only if the settings name letters
    // for it.
    if (!GameSettings::generalSettings.letterScreenLetters.empty())
        GameHandler::Instance().QueueModule(SceneName::LearnedLettersScreen);
}

Routine BaseTrialGame::EndLevelInternal() {
    // Each is a routine of its own, so that the child still gets away from the level if one of them fails.
    co_await StartRoutine(PlayEndingAnimationRoutine());
    if (const auto& processor = GameSettings::PlayerDataProcessor())
        processor->ProcessPlayerData(*PlayerHandler::CurrentPlayer());
    co_await StartRoutine(ShowLevelSummaryRoutine());

    // Sound is unpaused before the wait, so that paused sound doesn't hold up the ending. The loop
    // lets the last sounds finish, checking every 0.2 seconds, and only then is the reward
    // started.
    const Ref<SoundEngine> sounds = SoundEngine::Instance();
    sounds->SetPaused(false);
    while (sounds->IsPlaying())
        co_await Seconds(0.2);
    sounds->StopAllSounds(false);
    StopAllTweens();
    StartReward();
}

// Without an avatar the whole sequence is dropped, music and score bar included, and so is the
// three-second wait.
Routine BaseTrialGame::PlayEndingAnimationRoutine() {
    const Ref<PlayerAvatar> avatar = playerAvatar();
    if (skippedAtOnce || !avatar) co_return;
    PlayVictorySequence(true, avatar->GetComponentInChildren<Animator>(), "Dance", true);
    co_await Seconds(3);
}

void BaseTrialGame::PlayVictorySequence(bool playMusic, Ref<Animator> avatarAnimator,
                                        const std::string& animationTriggerName, bool) {
    constexpr float MUSIC_VOLUME = 0.3f;
    if (playMusic && sounds.victoryMusic) SoundEngine::Instance()->Play(sounds.victoryMusic, MUSIC_VOLUME);
    if (avatarAnimator && !animationTriggerName.empty()) {
        // Clearing the trigger first drops a request left over from earlier, so the animation is
        // asked for once.
        avatarAnimator->ResetTrigger(animationTriggerName);
        avatarAnimator->SetTrigger(animationTriggerName);
    }
    if (levelScoreBar) levelScoreBar->PlayVictorySequence();
}

Routine BaseTrialGame::ShowLevelSummaryRoutine() {
    if (!showLevelSummary || GameSettings::rewardSettings.levelSummary == LevelSummaryType::None) co_return;
    if (levelSettings().analysisSettings.levelIntention == LevelIntention::DEMO) co_return;

    // The summary may still be loading, so this waits until it has either arrived or failed. One
    // of the two must happen, as there is no time limit. After a failure the level goes on without
    // a summary.
    co_await Until([this] { return levelSummary || levelSummaryError; });
    if (!levelSummary) co_return;
    levelSummary->sceneObject->SetActive(true);
    co_await levelSummary->ShowSummaryRoutine(level, judge.resultStats());
}

// Can be reached more than once, for example through ForceLevelEnd after the normal ending. The
// state is then left as it is, and TakeReward decides whether there is still a reward to pay.
void BaseTrialGame::StartReward() {
    if (state == LevelState::StartingReward)
        Log::Info("LevelState is already StartingReward");
    else
        SetLevelState(LevelState::StartingReward);
    SetEnabled(false);
    if (!judge.TakeReward()) return;

    // The reward is paid and the following screens are queued before the handler is told that the
    // level is finished, since control passes to it there.
    const SceneName rewardScene = judge.PayReward();
    judge.QueueFollowingScreens();
    GameHandler::Instance().LevelFinished(rewardScene);
}

// Cuts short an ending that is already under way. StopPlay also stops the ending routine, which
// would otherwise have led to the reward, so StartReward is called directly.
void BaseTrialGame::ForceLevelEnd() {
    if (!levelEnded()) return Log::Error("Level not ended, cannot force yet");
    Log::Info("Forcing level end");
    StopPlay();
    StartReward();
}

void BaseTrialGame::StopSounds() {
    speechEngine->StopAllSounds(false);
    SoundEngine::Instance()->StopAllSounds(false);
}

void BaseTrialGame::StopPlay() {
    StopSounds();
    StopAllTweens();
    StopAllRoutines();
}

// Returns true on every path. What a request to leave does depends on the moment: it is swallowed
// while the level is ending or aborted, lifts a pause after which the app should exit, forces the
// end during the reward, aborts from within a menu, and otherwise opens the pause menu.
bool BaseTrialGame::ExitModule() {
    if (state == LevelState::Ending || state == LevelState::Aborted) return true;

    if (Game::Paused() && Tolvani::TolvaniInstance()->ShouldExitAfterCurrentPause()) {
        Game::SetPaused(false, PauseCause::manual);
    } else if (state == LevelState::StartingReward) {
        Log::Info("Force level end");
        ForceLevelEnd();
    } else if (MenuManager::Instance()->InMenus()) {
        AbortLevel(true);
    } else {
        Game::SetPaused(true, PauseCause::manual);
        MenuManager::Instance()->SwitchMenu(MenuManager::PAUSE_MENU);
    }
    return true;
}

// Only a level that is neither ending nor aborted goes through Quit. With startLevelSelector false
// the caller is expected to change the module itself.
void BaseTrialGame::AbortLevel(bool startLevelSelector) {
    Log::Info("Aborting level");
    if (state == LevelState::StartingReward) return Log::Info("Level already ending!");
    if (state == LevelState::Aborted) return Log::Info("Level already aborted!");
    // An ending level has already been judged, so it is not quit again; the most that happens is
    // the move to the level selector.
    if (state == LevelState::Ending) {
        if (!startLevelSelector) return Log::Info("Level already ending, ignoring abort");
        Log::Info("Level already ending on abort, starting level selector");
        return WhereNext::Go(WhereNext::Place::levelSelector);
    }

    Quit();
    if (!startLevelSelector) return Log::Info("Level aborted, waiting for module change");
    Log::Info("Level aborted, starting level selector");
    WhereNext::Go(WhereNext::Place::levelSelector);
}

// Play is stopped before the state changes and the result goes out, so no routine or tween of the
// level acts on it afterwards. The result is set before AnnounceResult and EndAdaptation, which
// both read it.
void BaseTrialGame::Quit() {
    StopPlay();
    SetLevelState(LevelState::Aborted);
    SetEnabled(false);
    trialStateMachine->AbortLevel();
    answerHandler->StopAllRoutines();
    GInput::inputEnabled = false;
    // The robot is switched off as well, so it doesn't play on after the level was left.
    if (Tolvani::TolvaniInstance()->testRobotActive()) Tolvani::TolvaniInstance()->SetTestRobotActive(false);
    // A level that was to leave the queue once played stays in it.
    const Shared<Player>& player = PlayerHandler::CurrentPlayer();
    if (PlayerProgress* progress = player ? player->progress().get() : nullptr;
        progress && progress->FindSetting(ProgressID::LevelToBeRemovedFromQueue))
        progress->RemoveSetting(ProgressID::LevelToBeRemovedFromQueue);
    Destroy(levelScoreBarObject);
    Game::SetPaused(false, PauseCause::game);

    judge.SetLevelResult(LevelResult::Quit);
    judge.levelResultParams().emplace_back("LevelEndType", LevelEndType::Aborted);
    AnnounceResult();
    EndAdaptation();
    // Dropped only after the listeners and the adaptation have had their turn.
    trial = nullptr;
    GameHandler::Instance().CancelLevel();
    DisableGUIButtons();
}

void BaseTrialGame::AddLevelFeedback(LevelFeedback feedback) {
    judge.resultStats()->feedback.push_back(std::move(feedback));
}

void BaseTrialGame::TakeAdaptationFeedback() {
    for (LevelFeedback& feedback : levelAdaptation->TakeLevelFeedback())
        AddLevelFeedback(std::move(feedback));
}

bool BaseTrialGame::HasFeedback(LevelFeedbackID type) const {
    return judge.resultStats()->HasFeedback(type);
}

}
