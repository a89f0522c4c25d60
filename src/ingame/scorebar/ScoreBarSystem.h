#pragma once

#include "content/params/ModuleParams.h"
#include "data/TrialResult.h"
#include "shell/settings/SettingsEnums.h"

namespace WendraGame {

/// What a trial game tells its score bar. A bar only shows progress; it decides nothing.
class ScoreBarSystem {
public:
    virtual ~ScoreBarSystem() = default;

    virtual void Initialize(ScoreMeterType scoreMeterType, int trialCount, ScoreMeterProgressType progressType) = 0;
    /// `trialsLeft` does not count the trial that ended.
    virtual void EndTrial(TrialResult result, bool isMultipleChoiseTrial, TrialCorrectFeedback correctFeedback,
                          TrialWrongFeedback wrongFeedback, int trialsLeft) = 0;
    virtual void CorrectClick(TrialResult trialResultBefore, TrialResult trialResultAfter,
                              bool isMultipleChoiseTrial) = 0;
    virtual void WrongClick(TrialResult trialResultBefore, TrialResult trialResultAfter,
                            bool isMultipleChoiseTrial) = 0;
    /// An answer of which the child is not told whether it was right.
    virtual void UndeterminedTrial() = 0;
    virtual void LevelFinished() = 0;
    virtual bool scoreBarActsAsReplayButton() const { return false; }
    virtual void PlayVictorySequence() {}
};

}
