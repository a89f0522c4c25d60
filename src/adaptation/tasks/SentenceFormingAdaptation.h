#pragma once

#include "adaptation/AdaptationBase.h"

#include <deque>

namespace WendraGame {

/// Each group of the content is a sentence for the child to build from its words, with a model item that speaks it
/// whole. With `replayWrongTrials` a sentence stays until it is built on the first try; once its tries are spent it
/// is shown with its answer highlighted (with `showCorrect`) or simply starts over.
class SentenceFormingAdaptation : public AdaptationBase {
public:
    using AdaptationParams = SentenceFormingAdaptationParams;

    int GetTrialsLeft(bool) const override { return static_cast<int>(groupedSets.size()); }
    void TrialFinished(TrialResult result, int answerClickedTimes) override;

    /// The name of a sentence's clip: without "?" and "!" (and, when asked, "," and "."), trimmed, each run of white
    /// space one space, and each space replaced by `spaceReplacement`.
    static std::string GetNormalizedSoundName(const std::string& text, const std::string& spaceReplacement,
                                              bool removePunctuation);

protected:
    void SetupAdaptation() override;
    void SetContent(const std::vector<std::string>& content) override;
    TrialPtr GetNextTrialInternal() override;

private:
    TrialItemPtr CreateModelItem(const std::string& modelText) const;
    void StartOver();

    /// The first is the current sentence.
    std::deque<TrialItems> groupedSets;
    bool fixedOrderItems = false;
    bool showCorrect = true;
    bool replayWrongTrials = false;
    int maxTries = 3;
    int triesLeft = 3;
    /// The number of the try now being made, from 1.
    int tries = 1;
};

}
