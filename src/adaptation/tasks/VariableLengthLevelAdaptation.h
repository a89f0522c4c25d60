#pragma once

#include "adaptation/TargetSelector.h"
#include "adaptation/tasks/PseudoRandomAdaptation.h"

namespace WendraGame {

/// A pseudo-random level that lasts until the child has as many first-try successes as there were targets. What is
/// missing when the targets run out is made up with practice trials that get easier after every miss.
class VariableLengthLevelAdaptation : public PseudoRandomAdaptation {
public:
    /// The successes that are still missing.
    int GetTrialsLeft(bool) const override { return std::max(0, numberOfTrials - correctAnswersCount); }
    void TrialFinished(TrialResult result, int answerClickedTimes) override;

protected:
    TrialPtr GetNextTrialInternal() override;

private:
    /// How much help an easy trial gives.
    static constexpr int TARGET_ALONE = 0;
    static constexpr int ANSWER_HIGHLIGHTED = 1;
    static constexpr int UNAIDED = 2;

    TrialPtr BuildEasyTrial();
    TrialItems NewEasyItems();

    int correctAnswersCount = 0;
    bool easyStarted = false;
    int easyLevel = UNAIDED;
    /// The last easy trial, held until it is solved.
    TrialPtr nextEasyTrial;
    TargetSelector targetSelector;
    RandomSource random;
};

}
