#include "adaptation/tasks/SentenceAdaptation.h"
#include "../AdaptationTest.h"

namespace WendraGame {
namespace {

class SentenceTrials : public AdaptationTest {
protected:
    using Params = SentenceAdaptationParams;

    /// The sentence of each trial handed out, each answered as `results` say in turn, the last result for the rest.
    std::vector<std::string> Play(const std::vector<TrialResult>& results) {
        const auto adaptation = StartLevel(AdaptationType::SentenceAdaptation,
                                           {"Mark the third* word!", "; a note", "  ", "Mistake* make it right."});
        std::vector<std::string> asked;
        while (const TrialPtr trial = adaptation->GetNextTrial()) {
            if (asked.size() > 10) break;
            EXPECT_EQ(trial->items.size(), 1u);
            asked.push_back(trial->items[0]->RichText() + " #" + std::to_string(trial->tryCount));
            adaptation->TrialFinished(results[std::min(asked.size(), results.size()) - 1], 1);
        }
        return asked;
    }
};

TEST_F(SentenceTrials, EachLineIsOneSentenceAndAWrongOneComesBackUntilItsTriesAreSpent) {
    SetAdaptationParam(Params::fixedOrder, true);
    EXPECT_THAT(Play({TrialResult::Wrong}), ElementsAre("Mark the third* word! #1", "Mistake* make it right. #1"));

    SetAdaptationParam(Params::repeatWrongTrials, true);
    SetAdaptationParam(Params::tries, 2);
    EXPECT_THAT(Play({TrialResult::Wrong, TrialResult::Wrong, TrialResult::Wrong, TrialResult::CorrectOnFirst}),
                ElementsAre("Mark the third* word! #1", "Mistake* make it right. #1", "Mark the third* word! #2",
                            "Mistake* make it right. #2"));
    EXPECT_THAT(Play({TrialResult::Canceled, TrialResult::CorrectOnFirst}),
                ElementsAre("Mark the third* word! #1", "Mark the third* word! #1", "Mistake* make it right. #1"));
}

TEST_F(SentenceTrials, ASentenceIsSilentUnlessTheLevelPlaysItemSounds) {
    const TrialPtr trial = StartLevel(AdaptationType::SentenceAdaptation, {"One space!"})->GetNextTrial();
    ASSERT_TRUE(trial);
    EXPECT_EQ(trial->items[0]->presetSoundName, "");
    EXPECT_FALSE(trial->items[0]->HasItemSound());
}

TEST_F(SentenceTrials, ALevelWithoutSentencesHasNoTrial) {
    EXPECT_EQ(StartLevel(AdaptationType::SentenceAdaptation, {"; only a note"})->GetNextTrial(), nullptr);
}

}
}
