#pragma once

#include "adaptation/AdaptationBase.h"
#include "adaptation/TargetSelector.h"

namespace WendraGame {

/// The child hears a word and finds it among all of the level's pictures, until each has been found a few times.
///
/// A content line is a word, in quotes if it has blanks, with an optional `image="name"`.
class PictureMatchingAdaptation : public AdaptationBase {
public:
    using AdaptationParams = PictureMatchingAdaptationParams;

    /// The first-try successes that are still needed.
    int GetTrialsLeft(bool includePracticeTrials) const override;
    void TrialFinished(TrialResult result, int answerClickedTimes) override;

protected:
    void SetupAdaptation() override;
    void SetContent(const std::vector<std::string>& content) override;
    TrialPtr GetNextTrialInternal() override;
    TrialItems ParseItemList(const std::vector<std::string>& content) const override;

private:
    TrialItemPtr ParseLine(std::string line) const;

    TrialItems items;
    /// First-try successes by item name.
    std::map<std::string, int> correctCounts;
    int correctPerItemNeeded = 3;
    TrialItemPtr target;
    TargetSelector targetSelector;
    RandomSource random;
    ItemCase trialItemCase = ItemCase::Undefined;
};

}
