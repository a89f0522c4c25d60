#pragma once

#include "content/LevelSettings.h"
#include "engine/base/DateTime.h"
#include "engine/scene/Event.h"
#include "ingame/timing/ReadingSpeedAjuster.h"
#include "ingame/trial/BaseBehaviour.h"

namespace WendraGame {

enum class PauseCause : int32_t;

/// The clock of a level whose trials are limited in time. It runs in real time from a delay after the trial becomes
/// active, stands while the game is paused, and drives the hour glass.
class TrialTimeoutBehaviour : public BaseBehaviour {
public:
    /// Right after the component is added.
    void Init(const LevelSettings::TrialSettings& trialSettings);
    /// Starts the clock from zero, unless the trial has ended.
    void StartTimer();
    void SetTextAlpha(float alpha);

    /// The trial behaviour ends the trial on this.
    Event<> timeoutEvent;
    /// The answers' texts fade as the time runs out.
    bool fadingText = false;

private:
    void OnStart() override;
    void OnUpdate() override;
    void TrialActive();
    void TrialEnding();
    void TrialFinished();
    void PauseListener(bool paused, PauseCause cause);
    void TimeOut(float seconds);

    Stopwatch timer;
    /// The clock runs whenever the game does.
    bool timerWasRunning = false;
    bool trialEnded = false;
    float timeoutValue = 0;
    float timeoutDelay = 0;
    float remainingDelay = 0;
    /// Present when the limit follows the child's reading speed.
    std::optional<ReadingSpeedAjuster> timeoutAdjuster;
};

}
