#pragma once

#include "adaptation/AdaptationBase.h"

namespace WendraGame {

/// Writing pairs of words that differ only in the length of one sound, such as "tuli" and "tuuli". Each content line
/// gives two trials, the short word's and the long word's, whose blocks differ only in offering the single or the
/// doubled letter as the right one. The child goes through them in order, a step for each first-try success and from
/// level to level; after the last one they come at random. Every answer joins the history of duration answers.
///
/// A content line is two words, each alone or with a picture: `tuli(fire) tulli(customs)`; the longer is the long word.
class AuditoryDurationWritingAdaptation : public AdaptationBase {
public:
    using AdaptationParams = AuditoryDurationWritingAdaptationParams;

    /// The long-word trials of this many first lines may end with the level's end instruction sound.
    static constexpr int LINES_WITH_END_SOUND = 10;

    int GetTrialsLeft(bool) const override { return -1; }
    void TrialFinished(TrialResult result, int answerClickedTimes) override;

    /// The trials made from the content: each line's short-word trial, then its long-word trial.
    const std::vector<TrialPtr>& ContentToShow() const { return contentToShow; }
    /// Gives every instruction item of the trial no sound.
    static void RemoveInstructionSound(Trial& trial);

protected:
    void SetupAdaptation() override;
    void SetContent(const std::vector<std::string>& content) override;
    TrialPtr GetNextTrialInternal() override;

private:
    struct Word {
        std::string text;
        std::string picture;
    };

    /// Empty when the token is malformed.
    std::optional<Word> ParseWord(const std::string& token) const;
    void AddPair(const Word& longWord, const Word& shortWord);
    TrialItemPtr Model(const Word& word) const;

    std::vector<TrialPtr> contentToShow;
    ItemCase letterCaseSetting = ItemCase::Undefined;
    std::vector<bool> answerHistory;
    std::string endInstructionSound;
    int acceptedLines = 0;
};

}
