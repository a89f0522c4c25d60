/*
 * Runs sentence levels with scripted answers and compares the showings, in order, with an expected
 * list. Play starts a level of two sentences, hands each answer to TrialFinished and writes down
 * what was shown until no trial is left. Parameters stay in force between Play calls of one test,
 * so a test can change one and play again. Together the tests settle how wrong, canceled and
 * practice results decide whether a line stays, starts afresh or gives way to the next.
 */
#include "adaptation/tasks/SentenceAdaptation.h"
#include "../AdaptationTest.h"

namespace WendraGame {
namespace {

// The counts are kept in a member so that a test can look at them after Play returns; the next
// Play replaces them.
class SentenceTrials : public AdaptationTest {
protected:
    using Params = SentenceAdaptationParams;

    /// Each trial handed out as its sentence, its try count and its practice and highlight marks; each answered as
    /// `results` say in turn, the last result for the rest.
    std::vector<std::string> Play(const std::vector<TrialResult>& results) {
        // The note, opened by a semicolon, and the blank line make no trials, so the level holds
        // two sentences. The star stays in the text that is shown.
        adaptation = StartLevel(AdaptationType::SentenceAdaptation,
                                {"Mark the third* word!", "; a note", "  ", "Mistake* make it right."});
        std::vector<std::string> asked;
        trialsLeft.clear();
        while (const TrialPtr trial = adaptation->GetNextTrial()) {
            // Stops a level that would never run out of trials. At most eleven showings are
            // recorded, and the longest list expected here has eight.
            if (asked.size() > 10) break;
            EXPECT_EQ(trial->items.size(), 1u);
            asked.push_back(trial->items[0]->RichText() + " #" + std::to_string(trial->tryCount) +
                            (trial->practiceTrial ? " practice" : "") +
                            (trial->highLightCorrect ? " highlighted" : ""));
            // Read before the answer is handed in, so the sentence on show is still counted.
            trialsLeft.push_back(adaptation->GetTrialsLeft(true));
            // This trial is already in asked, so the first answer is results[0]. With two results
            // the third trial takes min(3, 2) - 1 = 1, the last one. The list must not be empty,
            // or the index would wrap below zero.
            adaptation->TrialFinished(results[std::min(asked.size(), results.size()) - 1], 1);
        }
        return asked;
    }

    std::shared_ptr<AdaptationBase> adaptation;
    std::vector<int> trialsLeft;
};

TEST_F(SentenceTrials, WithoutRepeatsEveryLineIsShownOnceWhateverTheAnswer) {
    // Keeps the lines in content order; the exact lists could not be compared without it.
    SetAdaptationParam(Params::fixedOrder, true);
    EXPECT_THAT(Play({TrialResult::Wrong}), ElementsAre("Mark the third* word! #1", "Mistake* make it right. #1"));
    EXPECT_THAT(Play({TrialResult::Skipped, TrialResult::CorrectOnFirst}),
                ElementsAre("Mark the third* word! #1", "Mistake* make it right. #1"));
}

TEST_F(SentenceTrials, AMissedLineStaysUntilItsTriesAreSpentAndIsThenShownHighlightedAsPractice) {
    SetAdaptationParam(Params::fixedOrder, true);
    SetAdaptationParam(Params::repeatWrongTrials, true);
    EXPECT_THAT(Play({TrialResult::Wrong, TrialResult::Wrong, TrialResult::CorrectOnFirst}),
                ElementsAre("Mark the third* word! #1", "Mark the third* word! #2", "Mark the third* word! #3",
                            "Mistake* make it right. #1"));
    // With the default of three tries a line is shown at most four times; retries do not shorten the count.
    EXPECT_THAT(Play({TrialResult::Wrong}),
                ElementsAre("Mark the third* word! #1", "Mark the third* word! #2", "Mark the third* word! #3",
                            "Mark the third* word! #4 practice highlighted", "Mistake* make it right. #1",
                            "Mistake* make it right. #2", "Mistake* make it right. #3",
                            "Mistake* make it right. #4 practice highlighted"));
    // The first sentence leaves the count only after its practice showing, so 2 stands for its
    // four showings and 1 for those of the second.
    EXPECT_EQ(trialsLeft, (std::vector<int>{2, 2, 2, 2, 1, 1, 1, 1}));

    // With a single try one miss leads straight to the practice showing, numbered 2, and the right
    // answer there moves the level on.
    SetAdaptationParam(Params::tries, 1);
    EXPECT_THAT(Play({TrialResult::Wrong, TrialResult::CorrectOnFirst}),
                ElementsAre("Mark the third* word! #1", "Mark the third* word! #2 practice highlighted",
                            "Mistake* make it right. #1"));
}

TEST_F(SentenceTrials, ACanceledTrialBringsTheSameLineBackWithItsTriesAfresh) {
    SetAdaptationParam(Params::fixedOrder, true);
    SetAdaptationParam(Params::repeatWrongTrials, true);
    SetAdaptationParam(Params::tries, 2);
    // The cancel falls on the second try. The count goes back to 1 and the line gets both tries
    // again before its practice showing, so the miss before the cancel is not held against it.
    EXPECT_THAT(Play({TrialResult::Wrong, TrialResult::Canceled, TrialResult::Wrong, TrialResult::Wrong,
                      TrialResult::CorrectOnFirst}),
                ElementsAre("Mark the third* word! #1", "Mark the third* word! #2", "Mark the third* word! #1",
                            "Mark the third* word! #2", "Mark the third* word! #3 practice highlighted",
                            "Mistake* make it right. #1"));
}

TEST_F(SentenceTrials, ALevelsPracticeTrialRemovesItsLineWhateverTheResult) {
    SetAdaptationParam(Params::fixedOrder, true);
    SetAdaptationParam(Params::repeatWrongTrials, true);
    settings.adaptationSettings.practiceTrialsInBeginning = 1;
    // Repeats are on, yet the miss on the practice trial does not bring its line back. One
    // practice trial was set, so the next line is an ordinary one.
    EXPECT_THAT(Play({TrialResult::Wrong, TrialResult::CorrectOnFirst}),
                ElementsAre("Mark the third* word! #1 practice", "Mistake* make it right. #1"));
}

TEST_F(SentenceTrials, ASentenceIsSilent) {
    // Item sounds are switched on to show that the silence comes from the sentence and not from
    // the setting.
    SetAdaptationParam(Params::playItemSounds, true);
    const TrialPtr trial = StartLevel(AdaptationType::SentenceAdaptation, {"One space!"})->GetNextTrial();
    ASSERT_TRUE(trial);
    EXPECT_EQ(trial->items[0]->presetSoundName, "");
    EXPECT_FALSE(trial->items[0]->HasItemSound());
}

TEST_F(SentenceTrials, ALevelWithoutSentencesHasNoTrial) {
    // With nothing but notes the very first request already finds no trial.
    EXPECT_EQ(StartLevel(AdaptationType::SentenceAdaptation, {"; only a note"})->GetNextTrial(), nullptr);
}

}
}
