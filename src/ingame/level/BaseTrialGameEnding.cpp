// The ways in which a level ends: played out, skipped or aborted.
#include "avatar/PlayerAvatar.h"
#include "core/sound/SoundEngine.h"
#include "engine/animation/Animator.h"
#include "engine/base/Log.h"
#include "engine/routine/Time.h"
#include "engine/tween/Tween.h"
#include "ingame/GameHandler.h"
#include "ingame/LevelResultStats.h"
#include "ingame/level/BaseTrialGame.h"
#include "ingame/levelsummary/LevelSummaryBase.h"
#include "ingame/scorebar/ScoreBarSystem.h"
#include "ingame/timing/HourGlass.h"
#include "levelselector/BaseLevelSelector.h"
#include "player/PlayerHandler.h"
#include "player/logs/MiniLogger.h"
#include "player/logs/MiniLogs.h"
#include "player/stats/PlayerDataProcessor.h"
#include "shell/ErrorLog.h"
#include "shell/ModuleTime.h"
#include "shell/Tolvani.h"
#include "shell/settings/GameSettings.h"
#include "shell/watchers/Watchers.h"
#include "ui/input/GInput.h"
#include "ui/menus/MenuManager.h"

namespace WendraGame {
namespace {

/// Outweighs any number of small changes when two devices disagree about the player.
constexpr int PROGRESS_POINTS_PER_LEVEL = 5000;
constexpr int SUPER_SKIP_CORRECT_ANSWERS = 10;

void ReportPlayedLevel(const GameLevel& level, float trialTime) {
    const Shared<Player> player = PlayerHandler::CurrentPlayer();
    if (!player || player->IsTestPlayer()) return;
    AnalyticsHelper::CustomEvent("playedLevel", {{"levelCount", Format::Number(player->MiniLogs()->miniLogs().size())},
                                                 {"levelName", level.FullName()},
                                                 {"levelTime", Format::Number(trialTime)}});
}

}

void BaseTrialGame::CheckToEndLevel() {
    if (levelEnded()) return;
    const LevelSettings::PassSettings& pass = levelSettings().passSettings;
    if (trialCountBehaviour->GetTrialsLeft(true) < 1) {
        Log::Info("Ran out of trials.");
        EndLevel();
    } else if (pass.levelPassType == LevelPassType::CorrectAnswersCount &&
               correctTrialsInLevel >= pass.levelPassParameter) {
        EndLevel();
    }
}

void BaseTrialGame::EndLevel(float) {
    ErrorLog::LogWithoutConsole("End level");
    if (levelEnded()) return Log::Error("Level already ended");
    SetLevelState(LevelState::Ending);
    resultStats->levelPassed = false;
    if (ProcessLevelEnding()) StartRoutine(EndLevelInternal());
}

void BaseTrialGame::EndAndFailLevel() {
    levelNeedsToFail = true;
    MenuManager::Instance()->CloseAllMenus();
    EndLevel();
}

void BaseTrialGame::SkipLevel(bool playAnimations) {
    if (!playAnimations) levelWasSkipped = true;
    StopSounds();
    if (activeTrial) SetTrialResult(TrialResult::Skipped);
    levelResult = LevelResult::Cheated;
    EndLevel();
}

bool BaseTrialGame::ProcessLevelEnding() {
    ErrorLog::LogWithoutConsole(fmt::format("Level took {:.2f} seconds.", Time::realTime - levelStartedTime));
    if (trialBehaviour->trialState() == TrialState::Active) trialBehaviour->EndTrial();

    float trialTime = 0;
    if (minilogger) {
        trialTime = minilogger->miniLog.GetLevelTrialTime();
        resultStats->medianAnswerTime = minilogger->miniLog.GetMedianAnswerTime();
        resultStats->log = minilogger->miniLog.GetMiniLog();
        ErrorLog::LogWithoutConsole(fmt::format("Minilog time {}", trialTime));
    }
    if (hourGlass) hourGlass->SetVisible(false);
    if (scoreBar) scoreBar->LevelFinished();
    PlayerHandler::CurrentPlayer()->ChangeWendraPointsCount(PROGRESS_POINTS_PER_LEVEL);
    if (levelWasSkipped) {
        ProcessSkipping();
        return false;
    }

    levelResultParams.emplace_back("LevelEndType", LevelEndType::Finished);
    JudgeLevel();
    RecordPlayedLevel();
    EndAdaptation();
    AnnounceResult();
    ReportPlayedLevel(*currentLevel, trialTime);
    return true;
}

void BaseTrialGame::ProcessSkipping() {
    StopAllRoutines();
    trialBehaviour->StopAllRoutines();
    itemBehaviour->StopAllRoutines();
    StopAllTweens();

    levelResult = LevelResult::Cheated;
    levelResultParams.emplace_back("LevelEndType", LevelEndType::Cheated);
    AnnounceResult();

    resultStats->levelPassed = true;
    PlayedLevels& played = *PlayerHandler::CurrentPlayer()->playedLevels();
    played.AddTimes(currentLevel->FullName(), 1, 1);
    if (superSkip)
        played.LevelPlayed(currentLevel->FullName(), SUPER_SKIP_CORRECT_ANSWERS, 0,
                           ModuleTime::instance()->currentModuleStartTimeUnix);
    EndAdaptation();
    resultStats->rewardCoins = CalculateCoinScore(true);
    StartReward();
}

void BaseTrialGame::AnnounceResult() {
    LevelResultEvent.Raise(levelResult, levelResultParams);
    LevelEndedEvent.Raise();
}

void BaseTrialGame::EndAdaptation() {
    adaptation->EndAdaptation(minilogger ? minilogger->miniLog.GetMiniLog().get() : nullptr, levelResult);
}

Routine BaseTrialGame::EndLevelInternal() {
    // Each is a routine of its own, so that the child still gets away from the level if one of them fails.
    co_await StartRoutine(PlayEndingAnimationRoutine());
    if (const auto& processor = GameSettings::PlayerDataProcessor())
        processor->ProcessPlayerData(*PlayerHandler::CurrentPlayer());
    co_await StartRoutine(ShowLevelSummaryRoutine());

    const Ref<SoundEngine> sounds = SoundEngine::Instance();
    sounds->SetPaused(false);
    while (sounds->IsPlaying())
        co_await Seconds(0.2);
    sounds->StopAllSounds(false);
    StopAllTweens();
    StartReward();
}

Routine BaseTrialGame::PlayEndingAnimationRoutine() {
    const Ref<PlayerAvatar> avatar = playerAvatar();
    if (levelWasSkipped || !avatar) co_return;
    PlayVictorySequence(true, avatar->GetComponentInChildren<Animator>(), "Dance", true);
    co_await Seconds(3);
}

void BaseTrialGame::PlayVictorySequence(bool playMusic, Ref<Animator> avatarAnimator,
                                        const std::string& animationTriggerName, bool) {
    constexpr float MUSIC_VOLUME = 0.3f;
    if (playMusic && levelSounds.victoryMusic) SoundEngine::Instance()->Play(levelSounds.victoryMusic, MUSIC_VOLUME);
    if (avatarAnimator && !animationTriggerName.empty()) {
        avatarAnimator->ResetTrigger(animationTriggerName);
        avatarAnimator->SetTrigger(animationTriggerName);
    }
    if (scoreBar) scoreBar->PlayVictorySequence();
}

Routine BaseTrialGame::ShowLevelSummaryRoutine() {
    if (!showLevelSummary || GameSettings::rewardSettings.levelSummary == LevelSummaryType::None) co_return;
    if (levelSettings().analysisSettings.levelIntention == LevelIntention::DEMO) co_return;

    co_await Until([this] { return levelSummary || levelSummaryError; });
    if (!levelSummary) co_return;
    levelSummary->sceneObject->SetActive(true);
    co_await levelSummary->ShowSummaryRoutine(currentLevel, resultStats);
}

void BaseTrialGame::StartReward() {
    if (state == LevelState::StartingReward)
        Log::Info("LevelState is already StartingReward");
    else
        SetLevelState(LevelState::StartingReward);
    SetEnabled(false);
    if (std::exchange(rewardGiven, true)) return;

    const SceneName rewardScene = PayReward();
    QueueFollowingScreens();
    GameHandler::Instance().LevelFinished(rewardScene);
}

void BaseTrialGame::ForceLevelEnd() {
    if (!levelEnded()) return Log::Error("Level not ended, cannot force yet");
    Log::Info("Forcing level end");
    StopPlay();
    StartReward();
}

void BaseTrialGame::StopSounds() {
    trialSoundEngine->StopAllSounds(false);
    SoundEngine::Instance()->StopAllSounds(false);
}

void BaseTrialGame::StopPlay() {
    StopSounds();
    StopAllTweens();
    StopAllRoutines();
}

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

void BaseTrialGame::AbortLevel(bool startLevelSelector) {
    Log::Info("Aborting level");
    if (state == LevelState::StartingReward) return Log::Info("Level already ending!");
    if (state == LevelState::Aborted) return Log::Info("Level already aborted!");
    if (state == LevelState::Ending) {
        if (!startLevelSelector) return Log::Info("Level already ending, ignoring abort");
        Log::Info("Level already ending on abort, starting level selector");
        return BaseLevelSelector::StartLevelSelector();
    }

    Quit();
    if (!startLevelSelector) return Log::Info("Level aborted, waiting for module change");
    Log::Info("Level aborted, starting level selector");
    BaseLevelSelector::StartLevelSelector();
}

void BaseTrialGame::Quit() {
    StopPlay();
    SetLevelState(LevelState::Aborted);
    SetEnabled(false);
    trialBehaviour->AbortLevel();
    itemBehaviour->StopAllRoutines();
    GInput::inputEnabled = false;
    if (Tolvani::TolvaniInstance()->testRobotActive()) Tolvani::TolvaniInstance()->SetTestRobotActive(false);
    BaseLevelSelector::LevelCanceled();
    Destroy(scoreBarObj);
    Game::SetPaused(false, PauseCause::game);

    levelResult = LevelResult::Quit;
    levelResultParams.emplace_back("LevelEndType", LevelEndType::Aborted);
    AnnounceResult();
    EndAdaptation();
    activeTrial = nullptr;
    GameHandler::Instance().CancelLevel();
    DisableGUIButtons();
}

}
