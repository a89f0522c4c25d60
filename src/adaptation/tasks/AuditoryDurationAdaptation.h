#pragma once

#include "adaptation/AdaptationBase.h"
#include "adaptation/AuditoryDurationHistory.h"
#include "adaptation/tasks/WorkingSet.h"

namespace WendraGame {

/// Hearing the length of sounds: each trial speaks a word and shows it beside a twin that differs in one sound made
/// long or short ("tuli" and "tuuli"), and the child picks the word heard. The words come from a small set of those
/// the child does not know yet, in the order of the content's list. Every answer joins the history of duration
/// answers, from which the level chooser judges how often to offer these levels.
///
/// A content line is a word, with "-" between its syllables where they are to be shown.
class AuditoryDurationAdaptation : public AdaptationBase {
public:
    static constexpr float WORD_KNOWLEDGE_LIMIT = 5;
    static constexpr int TRAIN_N_WORDS_CONCURRENTLY = 4;
    static constexpr int ANSWER_HISTORY_SIZE = AuditoryDurationHistory::MAX_ANSWERS;

    int GetTrialsLeft(bool) const override { return trialsLeft; }
    void TrialFinished(TrialResult result, int answerClickedTimes) override;

    const WorkingSet& PotentialWords() const { return potentialWords; }
    /// Where the search for the next word not yet known resumes.
    int minimumWordIndex() const { return potentialWords.minimumIndex; }

protected:
    void SetupAdaptation() override;
    void SetContent(const std::vector<std::string>& content) override;
    /// Null only when the content has no words.
    TrialPtr GetNextTrialInternal() override;

private:
    void FindWordsToTrain() { potentialWords.Fill(words); }
    std::string DrawWord();
    TrialItemPtr WordItem(const std::string& text) const;

    std::vector<std::string> words;
    WorkingSet potentialWords{TRAIN_N_WORDS_CONCURRENTLY, WORD_KNOWLEDGE_LIMIT};
    std::string currentWord;
    std::optional<std::string> previousWord;
    int trialsLeft = -1;
    ItemCase letterCaseSetting = ItemCase::Undefined;
    std::vector<bool> answerHistory;
};

}
