#pragma once

#include "adaptation/AdaptationBase.h"
#include "engine/base/Random.h"

namespace WendraGame {

/// A memory span test: every item is on the board, a sequence of them is spoken between two beeps, and the child taps
/// it back, backwards unless the level says otherwise. Sequences grow from 2 to 6 items over ten trials, two of each
/// length; the test stops when too many of one pair of trials are missed.
class MemorySpanTaskAdaptation : public AdaptationBase {
public:
    using AdaptationParams = MemorySpanTaskAdaptationParams;

    static constexpr int MAX_TRIALS = 10;
    static constexpr const char* BEEP_SOUND = "sound/effects/piip";

    int GetTrialsLeft(bool includePracticeTrials) const override;
    void TrialFinished(TrialResult result, int answerClickedTimes) override;
    /// More than half of the scored trials right on the first try.
    bool IsLevelPassed() const override;

protected:
    void SetupAdaptation() override;
    void SetContent(const std::vector<std::string>& content) override;
    TrialPtr GetNextTrialInternal() override;

private:
    TrialItems allItems;
    int trialsLeft = MAX_TRIALS;
    bool backwards = true;
    bool fixedOrderItems = true;
    int maxWrongAnswersLimit = 2;
    int errorCounter = 0;
    int twoCounter = 0;
    int playedTrialCounter = 0;
    int passedTrialCounter = 0;
    std::optional<RandomSound> instructionsEndedAudioClip;
    /// Seeded at setup, so that a level deals the same sequences on every run.
    RandomSource random{100};
};

}
