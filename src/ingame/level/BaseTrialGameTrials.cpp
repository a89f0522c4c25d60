// Following the trials: the counters, the level's clock and long pauses.
#include "adaptation/AdaptationBase.h"
#include "content/params/ModuleParams.h"
#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "engine/routine/Time.h"
#include "ingame/items/factories/BaseItemFactory.h"
#include "ingame/level/BaseTrialGame.h"
#include "ingame/scorebar/ScoreBarSystem.h"
#include "ingame/timing/HourGlass.h"
#include "ingame/timing/TrialTimeCounter.h"
#include "ingame/trial/BaseItemBehaviour.h"
#include "ingame/trial/BaseTrialBehaviour.h"
#include "ingame/trial/TrialCountBehaviour.h"
#include "player/ModuleTime.h"
#include "player/PlayerHandler.h"
#include "player/records/AnalysisData.h"
#include "shell/Tolvani.h"
#include "ui/objects/GameObjectExtensions.h"

namespace WendraGame {
namespace {

// Gives the log both numbers in one text: a pause of 75 against a limit of 60 reads "75 > 60".
LogEventParameter PauseOverLimit(double seconds, float limit) {
    return {"pauseTime", Format::Composite("{0} > {1}", seconds, limit)};
}

}

// Input, the clock and delayed cancels stop once the level has ended or the game is leaving, but
// UpdateGame still runs on every update.
void BaseTrialGame::OnUpdate() {
    if (!Game::Exited() && !Game::IsLoadingNextModule() && !levelEnded()) {
        HandleKeyboardInput();
        instructions.HandleAutomatedRepeat();

        // A click counts as outside a trial when there is no trial or it is not active. Clicks
        // during a pause are left out.
        const bool betweenTrials = !trial || trialStateMachine->trialState() != TrialState::Active;
        if (betweenTrials && !Game::Paused() && Input::GetMouseButtonDown(0)) judge.speedClicks().ClickedOutsideTrial();
        judge.speedClicks().Update(Time::deltaTime);

        RunLevelClock();
        // Picks up the request that OnPause leaves with the clock, so a trial is canceled during
        // an update and not inside the pause handling.
        if (clock.TakeTrialCancel()) CarryOutDelayedCancel();
    }
    UpdateGame();
}

void BaseTrialGame::ResetTrialValues() {
    instructions.ResetTrial();
    judge.ResetTrial();
}

void BaseTrialGame::TrialActiveListener() {
    instructions.ShowReplayButton();
}

// The adaptation has to learn the result before its feedback is taken. The trial is still set at
// this point, and both ForgiveSlowTrial and UpdateScoreBar read it; PostTrialFinishedListener
// clears it later.
void BaseTrialGame::TrialEndingListener() {
    levelAdaptation->TrialFinished(judge.trialResult(), judge.correctAnswerClickedTimesOnTrial());
    TakeAdaptationFeedback();
    ForgiveSlowTrial();
    UpdateScoreBar();
    UpdateTrialInfo();
}

void BaseTrialGame::TrialFinishedListener() {
    AnalysisData& analysis = *PlayerHandler::CurrentPlayer()->analysisData();
    // Both times are added to the player's analysis data in whole milliseconds.
    analysis.IncreaseTrialTime(Math::RoundToInt(trialTimes->trialTime().TotalMilliseconds()));
    analysis.IncreaseTrialSelectableTime(Math::RoundToInt(trialTimes->trialSelectableTime().TotalMilliseconds()));
}

void BaseTrialGame::PostTrialFinishedListener() {
    // Cleared first, which also stops the level clock until the next trial. The time-out is then
    // checked between trials, so this check does not cut off one in progress.
    trial = nullptr;
    ++trialsFinished;
    CheckLevelTimeOut();
}

void BaseTrialGame::UpdateScoreBar() {
    if (!levelScoreBar || !IsCountedTrial()) return;
    const BaseTrialBehaviour::Feedback& feedback = trialStateMachine->feedback;
    levelScoreBar->EndTrial(judge.trialResult(), trial->isMultipleChoice, feedback.correct, feedback.wrong,
                            countBehaviour->GetTrialsLeft(true));
}

// Time counts only during a trial that is not practice, and not while paused. The unscaled delta
// keeps the clock on real time when the time scale is changed.
void BaseTrialGame::RunLevelClock() {
    clock.Tick(!Game::Paused() && trial && !trial->practiceTrial, Time::unscaledDeltaTime);
}

// Forgiving needs a time limit that is not strict, an ordinary level that has not ended and a
// trial that is not practice. The clock hears of the trial's end in either case, but the expected
// average is worked out only when it may be used.
void BaseTrialGame::ForgiveSlowTrial() {
    const LevelSettings& settings = levelSettings();
    const bool mayForgive = settings.passSettings.levelTimeOut > 0 && !settings.passSettings.strictLevelTimeOut &&
                            settings.analysisSettings.levelIntention == LevelIntention::LEVEL &&
                            !trial->practiceTrial && !levelEnded();
    clock.EndTrial(mayForgive, trialTimes->trialSelectableTime().TotalSeconds(),
                   mayForgive ? countBehaviour->GetExpectedAverageTrialSelectableTime() : 0);
}

// Returns true only when this call ends the level. The check of levelEnded keeps a level that is
// already over from being ended again.
bool BaseTrialGame::CheckLevelTimeOut() {
    if (levelEnded() || !clock.IsPast(levelSettings().passSettings.levelTimeOut)) return false;
    Log::Info("Level timeout");
    levelTimeOutEvent.Raise();
    if (HourGlass* glass = clock.hourGlass()) glass->EndTrial();
    EndLevel();
    return true;
}

void BaseTrialGame::OnPause(bool value, PauseCause cause) {
    OnPauseInternal(value, cause);
    // The limits are checked on resuming, when the length of the pause is known. The level's limit
    // goes first, as aborting the level makes canceling the trial pointless. A limit of 0 is off,
    // and a pause exactly as long as the limit is still allowed.
    if (value || levelEnded()) return;

    const LevelSettings::PassSettings& limits = levelSettings().passSettings;
    const double pause = ModuleTime::instance()->latestPauseTime().TotalSeconds();
    if (limits.levelPauseTimeout > 0 && pause > limits.levelPauseTimeout) {
        Log::Info("Aborting level automatically, pause time {} is greater than limit of {}", pause,
                  limits.levelPauseTimeout);
        LogLevelEvent(GameLogEventType::AutoAbort, {PauseOverLimit(pause, limits.levelPauseTimeout)});
        AbortLevel(!Tolvani::TolvaniInstance()->ShouldExitAfterCurrentPause());
    } else if (limits.trialPauseTimeout > 0 && trialStateMachine->trialState() == TrialState::Active &&
               trialTimes->pauseTime().TotalSeconds() > limits.trialPauseTimeout) {
        clock.RequestTrialCancel();
    }
}

bool BaseTrialGame::CanCancelTrial() const {
    return !levelAnimPlaying() && !trialStateMachine->trialAnimPlaying &&
           trialStateMachine->trialState() == TrialState::Active;
}

void BaseTrialGame::CarryOutDelayedCancel() {
    // Relies on the order of TrialState: the values after Active belong to trials that are ending
    // or finished, which need no cancel.
    if (trialStateMachine->trialState() > TrialState::Active)
        Log::Info("Trial already ending/finished - canceling delayed cancel");
    else if (CanCancelTrial())
        CancelTrial();
}

void BaseTrialGame::CancelTrial() {
    const double pause = trialTimes->pauseTime().TotalSeconds();
    const float limit = levelSettings().passSettings.trialPauseTimeout;
    Log::Info("Aborting trial automatically, pause time {} is greater than limit of {}", pause, limit);
    LogTrialEvent(GameLogEventType::AutoAbort, {PauseOverLimit(pause, limit)});
    // The result is set before the trial ends, so that whatever handles the end finds it canceled.
    SetTrialResult(TrialResult::Canceled);
    trialStateMachine->EndTrial();
}

}
