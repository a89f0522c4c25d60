// Following the trials: the counters, the level's clock and long pauses.
#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "engine/routine/Time.h"
#include "ingame/level/BaseTrialGame.h"
#include "ingame/scorebar/ScoreBarSystem.h"
#include "ingame/timing/HourGlass.h"
#include "ingame/timing/TrialTimeCounter.h"
#include "player/PlayerHandler.h"
#include "player/records/AnalysisData.h"
#include "shell/ModuleTime.h"
#include "shell/Tolvani.h"
#include "ui/objects/GameObjectExtensions.h"

namespace WendraGame {
namespace {

/// A trial that takes this many times the child's usual time is taken for a child who was distracted.
constexpr float SLOW_TRIAL_FACTOR = 3;

LogEventParameter PauseOverLimit(double seconds, float limit) {
    return {"pauseTime", Format::Composite("{0} > {1}", seconds, limit)};
}

}

void BaseTrialGame::OnUpdate() {
    if (Game::Exited() || Game::IsLoadingNextModule() || levelEnded()) return;
    HandleKeyboardInput();
    HandleAutomatedRepeat();

    const bool betweenTrials = !activeTrial || trialBehaviour->trialState() != TrialState::Active;
    if (betweenTrials && !Game::Paused() && Input::GetMouseButtonDown(0)) speedClicks.ClickedOutsideTrial();
    speedClicks.Update(Time::deltaTime);

    RunLevelClock();
    if (std::exchange(delayedAutoTrialCancel, false)) CarryOutDelayedCancel();
}

void BaseTrialGame::ResetTrialValues() {
    replayedStimuliWithSpeakerButtonCount = 0;
    replayedStimuli = false;
    autoRepeatTimer = 0;
    correctAnswerClickedTimesOnTrial = 0;
    wrongAnswerClickedTimesOnTrial = 0;
    result = resultBefore = TrialResult::Undetermined;
}

bool BaseTrialGame::IsCountedTrial() const {
    if (!activeTrial || activeTrial->practiceTrial) return false;
    return activeTrial->tryCount < 2 || levelSettings().adaptationSettings.CountOnlyCorrectTrialsForLevelEnding;
}

void BaseTrialGame::UpdateTrialCounters() {
    if (IsCountedTrial()) ++(result == TrialResult::CorrectOnFirst ? correctTrialsInLevel : wrongTrialsInLevel);
}

void BaseTrialGame::TrialActiveListener() {
    if (!replayButton || replayButton == scoreBarObj) return;
    if (!activeTrial) return Log::Warning("Active trial was null on TrialActiveListener");

    const LevelSettings& settings = levelSettings();
    const bool repeatsInstructions =
        settings.instructionSettings.repeatInstructionsEveryTrial && !adaptation->GetInstructionSound().empty();
    const bool hasSomethingToSay = activeTrial->HasInstructions() || repeatsInstructions;
    if (replayButton->ActiveSelf() || !hasSomethingToSay || settings.trialSettings.allowedSoundReplays <= 0) return;
    replayButton->SetActive(true);
    GameObjectExtensions::SetClickable(replayButton, true);
}

void BaseTrialGame::TrialEndingListener() {
    adaptation->TrialFinished(result, correctAnswerClickedTimesOnTrial);
    ForgiveSlowTrial();
    previousTimeOutTime = timeOutTimePrivate;
    UpdateScoreBar();
    UpdateTrialInfo();
}

void BaseTrialGame::TrialFinishedListener() {
    AnalysisData& analysis = *PlayerHandler::CurrentPlayer()->analysisData();
    analysis.IncreaseTrialTime(Math::RoundToInt(trialTimeCounter->trialTime().TotalMilliseconds()));
    analysis.IncreaseTrialSelectableTime(Math::RoundToInt(trialTimeCounter->trialSelectableTime().TotalMilliseconds()));
}

void BaseTrialGame::PostTrialFinishedListener() {
    activeTrial = nullptr;
    ++trialNumber;
    CheckLevelTimeOut();
}

void BaseTrialGame::UpdateScoreBar() {
    if (!scoreBar || !IsCountedTrial()) return;
    const BaseTrialBehaviour::Feedback& feedback = trialBehaviour->feedback;
    scoreBar->EndTrial(result, activeTrial->isMultipleChoice, feedback.correct, feedback.wrong,
                       trialCountBehaviour->GetTrialsLeft(true));
}

void BaseTrialGame::RunLevelClock() {
    if (!Game::Paused() && !pauseTimeOutTimer && activeTrial && !activeTrial->practiceTrial)
        timeOutTimePrivate += Time::unscaledDeltaTime;
    if (hourGlass && hourGlass->Type == HourGlass::HourGlassType::LevelTimeout)
        hourGlass->SetCurrentTime(timeOutTimePrivate);
}

void BaseTrialGame::ForgiveSlowTrial() {
    const LevelSettings& settings = levelSettings();
    if (settings.passSettings.levelTimeOut <= 0 || settings.passSettings.strictLevelTimeOut) return;
    if (settings.analysisSettings.levelIntention != LevelIntention::LEVEL) return;
    if (activeTrial->practiceTrial || levelEnded()) return;

    const float expected = trialCountBehaviour->GetExpectedAverageTrialSelectableTime();
    if (trialTimeCounter->trialSelectableTime().TotalSeconds() > SLOW_TRIAL_FACTOR * expected)
        timeOutTimePrivate = std::max(0.0f, previousTimeOutTime + expected);
}

bool BaseTrialGame::CheckLevelTimeOut() {
    const float limit = levelSettings().passSettings.levelTimeOut;
    if (levelEnded() || limit <= 0 || timeOutTimePrivate <= limit) return false;
    Log::Info("Level timeout");
    LevelTimeOutEvent.Raise();
    if (hourGlass) hourGlass->EndTrial();
    EndLevel();
    return true;
}

void BaseTrialGame::OnPause(bool value, PauseCause cause) {
    OnPauseInternal(value, cause);
    if (value || levelEnded()) return;

    const LevelSettings::PassSettings& limits = levelSettings().passSettings;
    const double pause = ModuleTime::instance()->latestPauseTime().TotalSeconds();
    if (limits.levelPauseTimeout > 0 && pause > limits.levelPauseTimeout) {
        Log::Info("Aborting level automatically, pause time {} is greater than limit of {}", pause,
                  limits.levelPauseTimeout);
        LogLevelEvent(GameLogEventType::AutoAbort, {PauseOverLimit(pause, limits.levelPauseTimeout)});
        AbortLevel(!Tolvani::TolvaniInstance()->ShouldExitAfterCurrentPause());
    } else if (limits.trialPauseTimeout > 0 && trialBehaviour->trialState() == TrialState::Active &&
               trialTimeCounter->pauseTime().TotalSeconds() > limits.trialPauseTimeout) {
        delayedAutoTrialCancel = true;
    }
}

bool BaseTrialGame::CanCancelTrial() const {
    return !levelAnimPlaying() && !trialBehaviour->trialAnimPlaying &&
           trialBehaviour->trialState() == TrialState::Active;
}

void BaseTrialGame::CarryOutDelayedCancel() {
    if (trialBehaviour->trialState() > TrialState::Active)
        Log::Info("Trial already ending/finished - canceling delayed cancel");
    else if (CanCancelTrial())
        CancelTrial();
}

void BaseTrialGame::CancelTrial() {
    const double pause = trialTimeCounter->pauseTime().TotalSeconds();
    const float limit = levelSettings().passSettings.trialPauseTimeout;
    Log::Info("Aborting trial automatically, pause time {} is greater than limit of {}", pause, limit);
    LogTrialEvent(GameLogEventType::AutoAbort, {PauseOverLimit(pause, limit)});
    SetTrialResult(TrialResult::Canceled);
    trialBehaviour->EndTrial();
}

}
