#pragma once

#include "adaptation/AdaptationBase.h"

namespace WendraGame {

/// Pairs of words of the same meaning for the word-joining game: one trial holds a few pairs drawn from the content,
/// two items to a pair in random order, and each finished trial counts down. Nothing is kept between levels.
///
/// A content line is one pair: `iso, suuri`.
class PimoraSynonymAdaptation : public AdaptationBase {
public:
    /// The pairs of a trial, and the trials of a level, when the level sets no count from 1 to 10.
    static constexpr int DEFAULT_TRIAL_COUNT = 5;
    static constexpr int MAX_TRIAL_COUNT = 10;

    int GetTrialsLeft(bool) const override { return trialsLeft; }
    void TrialFinished(TrialResult result, int answerClickedTimes) override;
    void PlayerSelectedAnswer(const PlayerAnswer&) override {}
    void EndAdaptation(const ProtoMiniLog*, LevelResult) override {}

protected:
    void SetupAdaptation() override;
    void SetContent(const std::vector<std::string>& lines) override;
    TrialPtr GetNextTrialInternal() override;

private:
    /// The content's pairs, each of two trimmed words, in a shuffled order.
    std::vector<std::vector<std::string>> content;
    int trialsLeft = -1;
    int initialTrialCount = 0;
    ItemCase letterCaseSetting = ItemCase::Undefined;
    bool syllableMarks = false;
};

}
