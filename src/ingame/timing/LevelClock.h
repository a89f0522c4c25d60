#pragma once

#include <memory>

namespace WendraGame {

class HourGlass;
class LevelSettings;

/// The level's own clock, which its time-out is measured against. It counts only while a counted trial is active and
/// the game runs, and a trial in which the child plainly stopped listening adds no more than a usual one would.
class LevelClock {
public:
    LevelClock();
    ~LevelClock();

    /// Notes the real time at which the level began.
    void Start();
    double RealSecondsSinceStart() const;

    /// The glass of the trials' time-out, or else of the level's, when the level shows one; hidden at first.
    void CreateHourGlass(const LevelSettings& settings);
    /// Empty in a level that shows no glass.
    HourGlass* hourGlass() const { return glass.get(); }

    /// Seconds of the level's time used so far.
    float Seconds() const { return timeOutTimePrivate; }
    bool IsPast(float limit) const { return limit > 0 && timeOutTimePrivate > limit; }
    /// Held while the level's instructions are spoken.
    bool held() const { return isHeld; }
    void SetHeld(bool value) { isHeld = value; }
    /// Every frame. `counting` says whether this frame belongs to a counted trial of a game that is not paused.
    void Tick(bool counting, float unscaledDeltaTime);
    /// As a trial ends. A trial that gave the child more than three times the `expectedSeconds` adds only those, when
    /// the level `mayForgive`.
    void EndTrial(bool mayForgive, double selectableSeconds, float expectedSeconds);

    /// A trial that was paused for longer than its limit is cancelled at the next frame.
    void RequestTrialCancel() { delayedAutoTrialCancel = true; }
    bool TakeTrialCancel();

private:
    std::unique_ptr<HourGlass> glass;
    double levelStartedTime = 0;
    float timeOutTimePrivate = 0;
    /// The clock at the end of the previous trial.
    float previousTimeOutTime = 0;
    bool isHeld = false;
    bool delayedAutoTrialCancel = false;
};

}
