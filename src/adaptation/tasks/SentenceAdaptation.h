#pragma once

#include "adaptation/AdaptationBase.h"

#include <deque>

namespace WendraGame {

/// Each content line is a sentence, given whole as the one item of its trial, marks and tags as written, for the game
/// to read. A sentence answered wrong can come again at the end, until its tries are spent.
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
    struct Sentence {
        std::string text;
        /// Tries made so far.
        int tries = 0;
    };

    /// The first is the one being asked.
    std::deque<Sentence> sentences;
    bool playItemSounds = false;
    bool repeatWrongTrials = false;
    int maxTries = 3;
};

}
