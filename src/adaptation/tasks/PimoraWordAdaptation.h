#pragma once

#include "adaptation/AdaptationBase.h"

namespace WendraGame {

/// Word reading for beginners: the child hears a word and finds it among lookalikes.
///
/// The level's content is an ordered word list, one `word, distractor, ...` a line with "-" between syllables. The
/// child's place in it and the number of distractors for each word length are kept from level to level.
class PimoraWordAdaptation : public AdaptationBase {
public:
    using AdaptationParams = PimoraWordAdaptationParams;

    struct WordAdaptationWord {
        std::string target;
        std::vector<std::string> distractors;
        /// A single letter that the child already knows; it is passed over.
        bool dead = false;
    };

    /// How many characters must be inserted, deleted or replaced to turn one text into the other.
    static int LevenshteinDistance(const std::string& from, const std::string& to);

    bool IsTrialDifficultySupported() const override { return true; }
    int GetTrialsLeft(bool) const override { return trialsLeft; }
    void TrialFinished(TrialResult result, int answerClickedTimes) override;
    void EndAdaptation(const ProtoMiniLog* log, LevelResult result) override;

protected:
    void SetupAdaptation() override;
    void SetContent(const std::vector<std::string>& lines) override;
    /// Null only for an empty list: past its end, words are drawn at random.
    TrialPtr GetNextTrialInternal() override;

    /// Whether a player who has syllable marks off gets the word without them.
    bool removeDash = true;

private:
    const WordAdaptationWord& ChooseWord();
    int DistractorCountFor(int wordLength) const;
    std::vector<std::string> ChooseDistractors(const WordAdaptationWord& entry, const std::string& word) const;
    bool IsDemoDue() const;
    std::string SimilarWord(const std::string& word) const;
    TrialPtr BuildDemo(const std::string& word) const;
    void AddErrorFeedback(const std::string& word);

    std::vector<WordAdaptationWord> content;
    int trialsLeft = -1;
    ItemCase letterCaseSetting = ItemCase::Undefined;
    /// The place of the next word, which levels of the same `indexName` share.
    int index = 0;
    std::string indexName;
    /// By word length.
    OrderedMap<int, int> distractorCount;
    bool continueOnWrong = false;

    bool demosEnabled = false;
    int trialsSinceLastDemo = 0;
    int shownDemosOnThisLevel = 0;
    float wordCorrectAnswerPercentage = 0;
};

}
