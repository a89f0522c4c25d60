#pragma once

#include "adaptation/AdaptationBase.h"

namespace WendraGame {

/// A test of a fixed number of trials: each asks an item drawn at random from the content, the same one possibly
/// again, among others drawn from the rest. The answers change nothing but the count of trials.
class RandomTestAdaptation : public AdaptationBase {
public:
    int GetTrialsLeft(bool includePracticeTrials) const override;
    void TrialFinished(TrialResult result, int answerClickedTimes) override;

protected:
    void SetupAdaptation() override;
    /// Throws when there are lines but fewer than the level's `minItems`.
    void SetContent(const std::vector<std::string>& content) override;
    TrialPtr GetNextTrialInternal() override;

private:
    /// The items that may be asked: all but those typed as distractors.
    TrialItems targets;
    /// Every item, the same objects as in `targets`.
    TrialItems distractors;
    /// Items of a trial, the target included.
    int trialItemCount = 0;
    int totalTrialCount = 0;
    int practiceTrialCount = 0;
    /// Trials finished so far.
    int currentTrial = 0;
};

}
