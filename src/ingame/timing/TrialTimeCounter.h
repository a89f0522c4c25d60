#pragma once

#include "engine/base/DateTime.h"
#include "engine/scene/Object.h"

namespace WendraGame {

enum class PauseCause : int32_t;

/// Measures each trial of the scene's trial game in real time. The times stay until the next trial starts.
class TrialTimeCounter : public Object {
public:
    /// Throws in a scene without a trial game.
    TrialTimeCounter();

    /// From the trial's start to its finish, without its pauses.
    TimeSpan trialTime() const { return trialTimeWatch.Elapsed(); }
    /// The part of that in which its items could be clicked.
    TimeSpan trialSelectableTime() const { return trialSelectableTimeWatch.Elapsed(); }
    TimeSpan pauseTime() const { return pauseWatch.Elapsed(); }

private:
    void TrialStarting();
    void TrialItemsClickable(bool value);
    void TrialFinished();
    void PauseEvent(bool value, PauseCause cause);
    void RunWatches();

    Stopwatch trialTimeWatch;
    Stopwatch trialSelectableTimeWatch;
    Stopwatch pauseWatch;
    bool calculatingTrialTime = false;
    bool calculatingActiveTime = false;
    bool paused = false;
};

}
