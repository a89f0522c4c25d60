#pragma once

#include "adaptation/AdaptationBase.h"
#include "engine/base/Random.h"

namespace WendraGame {

/// The letter-sound test: every trial shows the whole board of letters, one of them is spoken, and the child taps it.
/// Each letter is asked once, in a shuffled order, and the answers become the player's knowledge of the letters.
///
/// A content line is either one item definition with a `sound="..."` tag, which is always asked, or a comma-separated
/// list of board items `text(sound)`, where a leading "*" puts the item on the board without ever asking it.
class LetterSoundTestAdaptation : public AdaptationBase {
public:
    using AdaptationParams = LetterSoundTestAdaptationParams;

    /// The seed of the asking order when it is not to be drawn anew on every run.
    static constexpr uint64_t FIXED_SEED = 123456;

    /// The texts still to be asked.
    int GetTrialsLeft(bool) const override { return static_cast<int>(targets.size()); }
    void TrialFinished(TrialResult result, int answerClickedTimes) override;

    /// The texts still to be asked, the current one first.
    const std::vector<std::string>& askingOrder() const { return targets; }
    int correctCount() const { return correctOnFirst; }

protected:
    void SetupAdaptation() override;
    void SetContent(const std::vector<std::string>& content) override;
    TrialPtr GetNextTrialInternal() override;

private:
    void AddBoardItems(const std::string& line, ItemCase itemCase);

    TrialItems items;
    std::vector<std::string> targets;
    bool storeKnowledge = false;
    bool shuffle = false;
    TrialPtr previousTrial;
    int correctOnFirst = 0;
};

/// The name under which the test keeps what the child knows of an asked text: the letter in lower case, or the
/// consonant-vowel pattern of a longer group.
std::string LetterSoundKnowledgeName(const std::string& text);

}
