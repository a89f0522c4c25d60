#pragma once

#include "adaptation/AdaptationBase.h"

#include <deque>

namespace WendraGame {

/// Each content line is a sentence, given whole as the one item of its trial, marks and tags as written, for the game
/// to read. With `repeatWrongTrials` a sentence missed on the first try stays until its tries are spent, and is then
/// shown once more, as practice, with its answer highlighted.
class SentenceAdaptation : public AdaptationBase {
public:
    using AdaptationParams = SentenceAdaptationParams;

    /// Retries do not shorten it: it falls only as sentences are done with.
    int GetTrialsLeft(bool) const override { return static_cast<int>(sentences.size()); }
    void TrialFinished(TrialResult result, int answerClickedTimes) override;

protected:
    void SetupAdaptation() override;
    void SetContent(const std::vector<std::string>& content) override;
    TrialPtr GetNextTrialInternal() override;

private:
    void NextSentence();

    /// The first is the one being asked.
    std::deque<std::string> sentences;
    bool playItemSounds = false;
    bool repeatWrongTrials = false;
    int maxTries = 3;
    int triesLeft = 3;
    /// The number of the try now being made, from 1.
    int tries = 1;
};

}
