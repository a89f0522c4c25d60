#pragma once

#include "adaptation/AdaptationBase.h"

namespace WendraGame {

/// Asks every item of the level in turn among distractors drawn from the others. A run of first-try successes adds an
/// item to the trials and a miss takes one away.
class PseudoRandomAdaptation : public AdaptationBase {
public:
    using AdaptationParams = PseudoRandomAdaptationParams;

    int GetTrialsLeft(bool) const override { return static_cast<int>(trialItems.size()); }
    void PlayerSelectedAnswer(const PlayerAnswer& answer) override;
    void TrialFinished(TrialResult result, int answerClickedTimes) override;

protected:
    void SetupAdaptation() override;
    void SetContent(const std::vector<std::string>& content) override;
    TrialPtr GetNextTrialInternal() override;

    /// Copies of up to `count` of the level's items, drawn from those not named like the target.
    TrialItems DistractorsFor(const TrialItem& target, int count) const;

    /// The targets still to ask.
    TrialItems trialItems;
    /// Every item of the level.
    TrialItems distractors;
    /// How many targets there were at the start.
    int numberOfTrials = 0;
    bool needRedoPreviousTarget = false;

private:
    int WithinLimits(int itemCount, int available) const;
    TrialItemPtr TakeTarget();
    void AdjustItemCount(bool correct);

    TrialItemPtr previousTarget;
    /// The items of a trial, its target included.
    int currentNumberOfItems = 0;
    int increaseItemsNeededCount = 2;
    int increaseItemsCounter = 0;
    bool fixedOrder = false;
    bool redoWrongAnswers = false;
    bool redoingDoesntReduceCount = true;
};

}
