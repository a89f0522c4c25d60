#pragma once

#include "adaptation/AdaptationBase.h"

namespace WendraGame {

/// Deals the boards of the card game of pairs: a picture card and a word card for each word, one pair more on every
/// board, from `firstTrialPairs` to `lastTrialPairs`.
///
/// A content line is a word with an optional `image="name"` and `sound="name"`.
class MemoryGameAdaptation : public AdaptationBase {
public:
    using AdaptationParams = MemoryGameAdaptationParams;

    static constexpr int MIN_PAIRS = 2;
    static constexpr int MAX_PAIRS = 5;
    /// Put before a word card's name, so that it never equals the name of its picture card.
    static constexpr const char* TEXT_CARD_PREFIX = "txt_";

    /// The boards still to deal.
    int GetTrialsLeft(bool includePracticeTrials) const override;
    void TrialFinished(TrialResult result, int answerClickedTimes) override;

protected:
    void SetupAdaptation() override;
    void SetContent(const std::vector<std::string>& content) override;
    TrialPtr GetNextTrialInternal() override;

private:
    TrialItems itemPool;
    int firstTrialPairs = MIN_PAIRS;
    int lastTrialPairs = MAX_PAIRS;
    bool textCardHasSound = true;
    bool imageCardHasSound = false;
    int currentPairs = MIN_PAIRS;
    int trialsLeft = 0;
};

}
