#pragma once

#include "adaptation/AdaptationBase.h"

#include <deque>

namespace WendraGame {

/// Each content line is a sentence, given whole as the one item of its trial, marks and tags as written, for the game
/// to read. With `repeatWrongTrials` a sentence missed stays until its tries are spent, and is then shown once more
/// with the right answer highlighted, as practice.
class SentenceAdaptation : public AdaptationBase {
public:
    using AdaptationParams = SentenceAdaptationParams;

    int GetTrialsLeft(bool) const override { return static_cast<int>(sentences.size()); }
    void TrialFinished(TrialResult result, int answerClickedTimes) override;

protected:
    void SetupAdaptation() override;
    void SetContent(const std::vector<std::string>& content) override;
    TrialPtr GetNextTrialInternal() override;

private:
    /// Removes the current sentence, and the next one starts with all its tries.
    void NextSentence();

    /// The first is the one being asked.
    std::deque<std::string> sentences;
    bool replayWrongTrials = false;
    int maxTries = 3;
    /// Tries left for the current sentence.
    int triesLeft = 3;
    /// The number of the current try of the current sentence, from 1.
    int tries = 1;
};

}
