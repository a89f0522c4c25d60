#pragma once

#include "adaptation/AdaptationBase.h"
#include "adaptation/tasks/AnswerDemands.h"

#include <deque>

namespace WendraGame {

/// Plays hand-written trials: each group of the level's content is one, in order or shuffled.
class GroupedSetsAdaptation : public AdaptationBase {
public:
    using AdaptationParams = GroupedSetsAdaptationParams;

    int GetTrialsLeft(bool includePracticeTrials) const override;
    void TrialFinished(TrialResult result, int answerClickedTimes) override;
    bool IsLevelPassed() const override { return demands.AreMet(); }
    bool TooManyWrongAnswersInRow() const { return demands.TooManyWrongAnswersInRow(); }

protected:
    void SetupAdaptation() override;
    void SetContent(const std::vector<std::string>& content) override;
    TrialPtr GetNextTrialInternal() override;

private:
    void PrepareGroup(const TrialItems& group);
    TrialPtr BuildTrial(TrialItems group);

    std::deque<TrialItems> groupedSets;
    /// The last trial built from a group.
    TrialPtr previousTrial;
    /// A copy of it that waits to be given again.
    TrialPtr forcedNextTrial;
    AnswerDemands demands;
    /// Seeded by the level when it must play the same way every time.
    RandomSource random;
    bool fixedOrderItems = false;
    bool repeatFailedPracticeTrials = false;
    bool repeatFailedTrials = false;
    bool noItemSounds = false;
};

}
