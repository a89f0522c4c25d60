/*
 * Plays levels of DimensionAdaptation, which leads a child from letters through syllables to
 * words, with simulated children who answer well or badly. The constructor puts small content
 * files in place before a level starts, and adaptation parameters must likewise be set before
 * Start(). Results are read from the trials played, from the adaptation itself, or from the
 * learner's saved records once EndAdaptation has run.
 */
#include "adaptation/dimension/DimensionAdaptation.h"
#include "AdaptationTest.h"
#include "player/Player.h"
#include "player/records/AnalysisData.h"

namespace WendraGame {

using Params = DimensionAdaptationParams;

class Dimensions : public AdaptationTest {
protected:
    Dimensions() {
        // Letters stand one to a line, easiest first. Rows of syllables and words begin with their
        // structure, and dashes mark where words divide.
        UseFiles({{"levels/letters.txt", "# easiest first\na\ni\ns\nl\nk\nt\nu\no\n"},
                  {"levels/syllables.txt", "CV ka la si tu ko\nVC as is ot\nCVC kis sal\n"},
                  {"levels/words.txt", "CV-CV ka-la ta-lo su-si\nCVC-CV kis-sa\n"}});
    }

    std::shared_ptr<DimensionAdaptation> Start() {
        return StartLevel<DimensionAdaptation>(AdaptationType::DimensionAdaptation);
    }
};

TEST_F(Dimensions, AChildWhoAnswersWellMovesFromLettersToSyllablesToWords) {
    settings.adaptationSettings.trialCount = 300;
    const auto adaptation = Start();
    OrderedSet<ContentType> firstMet;
    for (const TrialPtr& trial : ableChild.Play(*adaptation)) {
        firstMet.insert(trial->contentType);
        // The dashes of the word file serve the parser and must not reach the child.
        EXPECT_THAT(trial->getTexts(), testing::Not(testing::HasSubstr("-")));
    }
    adaptation->EndAdaptation(nullptr, LevelResult::Passed);

    EXPECT_EQ(firstMet.size(), 3u);
    EXPECT_EQ(*firstMet.begin(), ContentType::Letters);
    Player& player = PlayerKnowledge::Learner();
    // Letters, syllables and words have each reached 100; the two entries at -1 are left untouched
    // by this level.
    EXPECT_THAT(player.analysisData()->DimensionAdaptationStates().at(0).dimensions,
                ElementsAre(-1, 100, 100, 100, -1));
    EXPECT_GT(PlayerKnowledge::GetLearnedDate(player, "a"), DateTime::UNIX_EPOCH);
}

TEST_F(Dimensions, AChildWhoStrugglesStaysWithTheFirstLetters) {
    const auto adaptation = Start();
    const auto targets = Targets(lostChild.Play(*adaptation));
    EXPECT_EQ(targets.size(), 25u);
    // A level has 25 trials by default. Without success the choice does not grow beyond the first
    // three letters of the file.
    EXPECT_THAT(targets, Each(testing::AnyOf("a", "i", "s")));
}

TEST_F(Dimensions, WordsWaitForTheirLetters) {
    // Dimension 2 holds the words. With no letter known there is no word to offer, so the level
    // has no trial at all.
    SetAdaptationParam(Params::onlyDimension, 2);
    EXPECT_EQ(Start()->GetNextTrial(), nullptr);

    // These letters spell kala and no other word in the list; talo, for one, would also need t and
    // o.
    Know({"k", "a", "l"});
    EXPECT_THAT(Targets(lostChild.Play(*Start())), Each("kala"));
}

TEST_F(Dimensions, AFailedTrialReturnsWithoutTeachingAnythingAndShowsItsAnswerLast) {
    SetAdaptationParam(Params::forceRepeatsAfterFailure, 2);
    SetAdaptationParam(Params::exactTrialCount, false);
    SetAdaptationParam(Params::highlightOnLastTry, true);
    const auto adaptation = Start();
    // Two misses followed by one right answer make three tries at the same item, numbered from 0.
    const auto failed = lostChild.Play(*adaptation, 2);
    const TrialPtr last = ableChild.PlayTrial(*adaptation);

    EXPECT_EQ(last->firstTarget()->name, failed[0]->firstTarget()->name);
    EXPECT_FALSE(failed[1]->highLightCorrect);
    EXPECT_TRUE(last->highLightCorrect && last->practiceTrial);
    EXPECT_EQ(last->tryCount, 2);
    // The last try is a practice trial with its answer shown, so solving it earns no knowledge.
    EXPECT_EQ(KnowledgeOf(last->firstTarget()->name), 0);
    // Repeats do not use up trials when the exact count is off: of 25, the three tries took one.
    EXPECT_EQ(adaptation->GetTrialsLeft(true), 24);
    EXPECT_EQ(adaptation->GetNextTrial()->tryCount, 0);
}

TEST_F(Dimensions, ThreeMistakesCallForTheWeakestTypesTrainingLevel) {
    settings.trainingLevels = "Any Letters Syllables Words";
    const auto adaptation = Start();
    lostChild.Play(*adaptation, 2);
    // The answer for no training level is the text NULL, not a null pointer.
    EXPECT_EQ(adaptation->GetScheduleTrainingLevel(), "NULL");
    lostChild.PlayTrial(*adaptation);
    EXPECT_EQ(adaptation->GetScheduleTrainingLevel(), "Letters");
}

TEST_F(Dimensions, AReadOnlyLevelLeavesNoTrace) {
    SetAdaptationParam(Params::readOnly, true);
    const auto adaptation = Start();
    ableChild.Play(*adaptation);
    adaptation->EndAdaptation(nullptr, LevelResult::Passed);
    // Eight right answers or more would normally move letters along; here they all remain behind
    // the bar at 0%, in the order of the file.
    EXPECT_EQ(adaptation->PrintState().at("Letters"), "0% |a,i,s,l,k,t,u,o");
    EXPECT_TRUE(PlayerKnowledge::Learner().analysisData()->DimensionAdaptationStates().empty());
}

}
