#pragma once

#include "adaptation/AdaptationBase.h"

#include <deque>

namespace WendraGame {

/// Scripts the join demonstration: each word of the content is one trial, its pieces in order, the spoken lines of
/// the script as the trial's instruction, and last the whole word as a model for the pieces to join into. A word
/// comes again until it is seen through to the end.
///
/// A line holds words apart by "|" or by spaces; a word's pieces are apart by "," or are its characters. `$name`
/// is a spoken line (`$one,two` plays one of them), `a[ah]` gives a piece its own sound and `ta{tak}` names the
/// whole word's sound.
class JoinDemoAdaptation : public AdaptationBase {
public:
    int GetTrialsLeft(bool) const override { return static_cast<int>(demoTrials.size()); }
    void TrialFinished(TrialResult result, int answerClickedTimes) override;

protected:
    void SetupAdaptation() override { demoTrials.clear(); }
    void SetContent(const std::vector<std::string>& content) override;
    TrialPtr GetNextTrialInternal() override { return demoTrials.empty() ? nullptr : demoTrials.front(); }

private:
    TrialPtr MakeTrial(const std::string& word) const;
    void AddSpokenLine(Trial& trial, const std::string& names) const;

    std::deque<TrialPtr> demoTrials;
};

}
