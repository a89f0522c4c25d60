#pragma once

#include "adaptation/AdaptationBase.h"
#include "adaptation/tasks/AnswerDemands.h"

#include <deque>

namespace WendraGame {

/// Each group of the level's content is a word for the child to build from its parts. A word stays until it is built
/// or its tries are spent; then its answer is shown in a practice trial.
class WordFormingAdaptation : public AdaptationBase {
public:
    using AdaptationParams = WordFormingAdaptationParams;

    int GetTrialsLeft(bool) const override { return static_cast<int>(groupedSets.size()); }
    void TrialFinished(TrialResult result, int answerClickedTimes) override;
    bool IsLevelPassed() const override { return demands.AreMet(); }
    bool TooManyWrongAnswersInRow() const { return demands.TooManyWrongAnswersInRow(); }

protected:
    void SetupAdaptation() override;
    void SetContent(const std::vector<std::string>& content) override;
    TrialPtr GetNextTrialInternal() override;

private:
    TrialPtr BuildTrial(const TrialItems& group) const;
    static void ShuffleOutOfOrder(TrialItems& items);

    /// The first is the current word.
    std::deque<TrialItems> groupedSets;
    AnswerDemands demands;
    int maxTries = 3;
    /// The number of the try now being made, from 1.
    int tries = 1;
    bool fixedOrderItems = false;
    bool dontShowCorrect = false;
    bool dontReplayWrongTrials = false;
};

}
