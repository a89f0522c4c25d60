/*
 * Exercises a spelling adaptation whose dimensions open in turn as earlier ones become partly
 * known. The fixture supplies the dimension list, item lists and irregular word lists, and Start
 * builds a new level from them. Knowledge, settings and parameters are therefore set before Start,
 * and a test calls it again to see the effect of a change.
 */
#include "adaptation/spelling/DravikAdaptation.h"
#include "AdaptationTest.h"

namespace WendraGame {

class Spelling : public AdaptationTest {
protected:
    Spelling() {
        // Fields are split by bars. The last line has none and yields no dimension: the first test
        // below finds three weights for these four lines.
        UseFiles({{"levels/dimensions.txt", "Letters | levels/l.txt\nWords | levels/w.txt | 4\n"
                                            "O for Å | levels/o.txt | x | type_irregular_å_o\nno bar\n"},
                  {"levels/l.txt", "; easiest first\na, s  o l\nm i r k t å\n"},
                  {"levels/w.txt", "sal sol mil mor ris ta-la lim tam\n#M1 mat mal\n"},
                  {"levels/o.txt", "som kom tom\n"},
                  {"levels/irregular1.txt", ""},
                  {"levels/irregular2.txt", "SOM\nkom\nt-om\n"}});
    }

    std::shared_ptr<DravikAdaptation> Start() {
        return StartLevel<DravikAdaptation>(AdaptationType::DravikDimensionAdaptation);
    }

    // Sets a distractor count besides the knowledge, because knowledge alone does not make a
    // letter count as known here.
    static void Master(const std::vector<std::string>& items) {
        Know(items);
        for (const std::string& item : items)
            PlayerKnowledge::SetDistractorsCount(item, 3);
    }
};

TEST_F(Spelling, EachDimensionOpensWhenTheOneBeforeIsPartlyKnown) {
    using testing::FloatEq;
    // "t" gets knowledge but no distractor count, so the known letters come to 3 (a, s, o) and not
    // 4.
    Know({"t"});
    Master({"a", "s", "o"});
    EXPECT_THAT(Start()->DimensionWeights(), ElementsAre(1.4f, FloatEq(0.4f), 0));
    EXPECT_EQ(Start()->getKnownLettersCount(), 3);
    // The keys differ from the listing: "ta-la" is recorded without its dash, and the group line
    // under its label "#M1".
    Master({"sal", "tala", "#M1"});
    EXPECT_THAT(Start()->DimensionWeights(), ElementsAre(1.4f, FloatEq(0.4f), FloatEq(0.2f)));

    // Leaving letters out removes their dimension, so two weights remain instead of three.
    SetAdaptationParam(DravikAdaptationParams::ignoreLetters, true);
    EXPECT_THAT(Start()->DimensionWeights(), ElementsAre(1.4f, FloatEq(0.5f)));
}

TEST_F(Spelling, RegularAndIrregularSpellingsOfASoundNeverMeet) {
    const std::set<std::string> irregular{"som", "kom", "tom"};
    bool regularBefore = false;
    bool irregularBefore = false;
    int irregularTrials = 0;
    for (const TrialPtr& trial : ableChild.Play(*Start(), 1500)) {
        // Regular means a shown text with å or o that is not one of the three irregular words.
        const bool showsRegular = std::ranges::any_of(Texts(trial->items), [&](const std::string& text) {
            return Text::IndexOfAny(text, "åo") >= 0 && !irregular.contains(text);
        });
        const bool asksIrregular = irregular.contains(trial->firstTarget()->name);
        // The flags from the trial before extend the check to neighbouring trials, in both
        // directions.
        ASSERT_FALSE(asksIrregular && (showsRegular || regularBefore)) << trial->ToString();
        ASSERT_FALSE(showsRegular && irregularBefore) << trial->ToString();
        regularBefore = showsRegular;
        irregularBefore = asksIrregular;
        irregularTrials += asksIrregular;
    }
    // Without this the assertions above could pass simply because no irregular word was asked.
    EXPECT_GT(irregularTrials, 20);
}

TEST_F(Spelling, AMissWipesTheRowAndItsRepeatOffersOneDistractor) {
    settings.adaptationSettings.trialCount = 5;
    SetAdaptationParam(DravikAdaptationParams::forceDistractors, 3);
    Know({"a", "s", "o"}, 20);
    const auto adaptation = Start();
    const auto trials = lostChild.Play(*adaptation, 3);

    // Three forced distractors and the target make 4 items; the repeat has the target and one
    // distractor. The third trial has tryCount 0, so a second miss ends the repeats.
    EXPECT_EQ(trials[0]->items.size(), 4u);
    EXPECT_EQ(trials[1]->items.size(), 2u);
    EXPECT_EQ(trials[2]->tryCount, 0);
    EXPECT_EQ(KnowledgeOf(trials[0]->firstTarget()->name), 0);
    EXPECT_EQ(adaptation->GetTrialsLeft(true), 5);
}

TEST_F(Spelling, ACourseNeedsTwoDimensions) {
    // This set has one dimension and no irregular word lists, hence two expected errors. Start
    // must still return an adaptation, one whose next trial is null.
    UseFiles({{"levels/dimensions.txt", "Letters | levels/l.txt"}});
    harness.ExpectError("Unable to load irregular words!");
    harness.ExpectError("DravikAdaptation must have at least two dimensions specified!");
    EXPECT_EQ(Start()->GetNextTrial(), nullptr);
}

}
