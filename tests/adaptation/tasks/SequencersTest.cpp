/*
 * Drives grouped set, pseudo random, variable length and word forming levels and checks which
 * trial comes next, how large it is, and when the level ends or passes. Play takes one mark for
 * each trial, + right, - wrong and x canceled, and stops when the level or the marks run out.
 * Several tests therefore give spare marks, to show that the level ended by itself. Parameters
 * stay set within a test, so it can change one and play again.
 */
#include "../AdaptationTest.h"

namespace WendraGame {

class Sequencers : public AdaptationTest {
protected:
    // Reduces each trial to its number of items, by which the tests tell harder trials from easier
    // ones.
    static std::vector<size_t> Sizes(const std::vector<TrialPtr>& trials) {
        std::vector<size_t> sizes;
        for (const TrialPtr& trial : trials)
            sizes.push_back(trial->items.size());
        return sizes;
    }

    using Grouped = GroupedSetsAdaptationParams;
    using Forming = WordFormingAdaptationParams;
    using Pseudo = PseudoRandomAdaptationParams;
};

TEST_F(Sequencers, ALevelEndsUnpassedWhenItsDemandsAreNotMet) {
    using enum AdaptationType;
    struct Case {
        AdaptationType type;
        const char* group;
        bool sliding;
        int wrongInRow;
        const char* marks;
        size_t played;
        bool passed;
    };
    // With 3/4, three of four answers must be right. Group by group, +++--+++ splits into +++- and
    // -+++ and passes; with a sliding window it fails at the fifth answer, when the last four are
    // ++--. Canceled trials are played but not counted: -xx+++-+++ is ten trials and eight
    // answers. A limit of 3 wrong in a row ends --+---++ at the sixth, as the right answer
    // restarts the run. A bare 3 sets no demand. Word forming without sliding passes +++-----,
    // although its last four are wrong.
    const Case cases[] = {
        {GroupedSetsAdaptation, "3/4", false, 0, "--++++++", 4, false},
        {GroupedSetsAdaptation, "3/4", false, 0, "+++--+++", 8, true},
        {GroupedSetsAdaptation, "3/4", false, 0, "++++++--", 8, false},
        {GroupedSetsAdaptation, "3/4", true, 0, "+++--+++", 5, false},
        {GroupedSetsAdaptation, "3/4", true, 0, "-xx+++-+++", 10, true},
        {GroupedSetsAdaptation, R"("")", false, 3, "--+---++", 6, false},
        {GroupedSetsAdaptation, "3", false, 0, "--------", 8, true},
        {WordFormingAdaptation, "3/4", false, 0, "--++++++", 4, false},
        {WordFormingAdaptation, "3/4", false, 0, "+++-----", 8, true},
        {WordFormingAdaptation, "3/4", true, 0, "++++++--", 8, false},
        {WordFormingAdaptation, "3", false, 0, "--------", 8, true},
    };
    // Otherwise a missed word would come again, and the marks would no longer fall on eight
    // different units.
    SetAdaptationParam(Forming::dontReplayWrongTrials, true);
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("{} {} {}", c.type, c.group, c.marks));
        // Both level types obey these keys. All three are set anew for each case, so nothing
        // carries over from the one before.
        SetAdaptationParam(Grouped::requireCorrectAnswerGroupSize, c.group);
        SetAdaptationParam(Grouped::useContinuousCorrectAnswerGroupCheck, c.sliding);
        SetAdaptationParam(Grouped::maxWrongAnswersInRow, c.wrongInRow);
        const auto adaptation = StartLevel(c.type, Text::Units("abcdefgh"));
        EXPECT_EQ(Play(*adaptation, c.marks).size(), c.played);
        EXPECT_EQ(adaptation->IsLevelPassed(), c.passed);
    }
}

TEST_F(Sequencers, AFailedPracticeGroupReturnsAsItWasWithoutUsingUpPractice) {
    settings.adaptationSettings.practiceTrialsInBeginning = 2;
    SetAdaptationParam(Grouped::fixedOrder, true);
    SetAdaptationParam(Grouped::fixedOrderItems, true);
    SetAdaptationParam(Grouped::repeatFailedPracticeTrials, true);
    SetAdaptationParam(Grouped::itemOccurs, 2);
    const auto adaptation = StartLevel(AdaptationType::GroupedSetsAdaptation, {"a b | c", "d | e"});
    // Two groups occurring twice make four trials; the two practice ones are left out of this
    // count.
    EXPECT_EQ(adaptation->GetTrialsLeft(false), 2);

    const auto trials = Play(*adaptation, "-++-++");
    // The missed practice trial comes back at once, which makes five trials of four. The miss on
    // the fourth trial brings nothing back, as practice is over by then.
    EXPECT_THAT(Targets(trials), ElementsAre("a", "a", "d", "a", "d"));
    EXPECT_TRUE(trials[1]->isMultipleChoice);
    // Had the miss used up practice, this third trial would already be an ordinary one.
    EXPECT_TRUE(trials[2]->practiceTrial);
    EXPECT_FALSE(trials[3]->practiceTrial);
}

TEST_F(Sequencers, ASeededLevelPlaysTheSameEveryTime) {
    // The orders are not fixed here, so it is the seed that makes the two runs alike. Each
    // describe call starts a new level.
    SetAdaptationParam(Grouped::randomSeed, "42");
    const auto describe = [&] {
        std::string text;
        const std::vector<std::string> content{"a | b c", "d | e f", "g | h i", "group:", "j", "k", "l"};
        for (const TrialPtr& trial : ableChild.Play(*StartLevel(AdaptationType::GroupedSetsAdaptation, content)))
            text += trial->firstTarget()->name + trial->getTexts();
        return text;
    };
    EXPECT_EQ(describe(), describe());
}

TEST_F(Sequencers, TrialsGrowAfterRunsOfSuccessAndShrinkAfterAMiss) {
    SetAdaptationParam(Pseudo::itemOccurs, 4);
    const auto adaptation =
        StartLevel(AdaptationType::PseudoRandomAdaptation, {"a", "b", "c", R"(x itemType="DISTRACTOR")"});
    const auto trials = Play(*adaptation, "++++++-+--++++");
    // Three targets four times each give 12 trials, so two marks are spare. Two right answers in a
    // row add an item, 2, 2, 3, 3, 4, up to the four there are. A miss takes one away, but not
    // below two: trial 10 is missed at two items and trial 11 still has two.
    EXPECT_THAT(Sizes(trials), ElementsAre(2, 2, 3, 3, 4, 4, 4, 3, 3, 2, 2, 2));
    EXPECT_THAT(Targets(trials), Each(testing::Ne("x")));
}

TEST_F(Sequencers, ARedoneTargetCostsNoTrialAndTeachesNothing) {
    settings.adaptationSettings.itemCountMultiplier = 2;
    SetAdaptationParam(Pseudo::fixedOrder, true);
    SetAdaptationParam(Pseudo::redoWrongAnswers, true);
    const auto adaptation = StartLevel(AdaptationType::PseudoRandomAdaptation, {"a", "b"});
    // The order is fixed, so this first, missed trial asks for a.
    lostChild.PlayTrial(*adaptation);
    const auto trials = ableChild.Play(*adaptation);

    // The redo takes no trial from the level: a is asked again and b still follows.
    EXPECT_THAT(Targets(trials), ElementsAre("a", "b"));
    // The multiplier of 2 puts each item in twice.
    EXPECT_THAT(Texts(trials[0]->items), UnorderedElementsAre("a", "a", "b", "b"));
    // Neither the miss nor the right answer on the redone a changes what is known of it; b was
    // right at its first asking and counts.
    EXPECT_EQ(KnowledgeOf("a"), 0);
    EXPECT_GT(KnowledgeOf("b"), 0);
}

TEST_F(Sequencers, MissingSuccessesAreMadeUpWithEverEasierTrials) {
    const auto adaptation = StartLevel(AdaptationType::VariableLengthLevelAdaptation, {"a", "b", "c"});
    Play(*adaptation, "-+-");
    // Three trials brought one success, so two are still owed.
    EXPECT_EQ(adaptation->GetTrialsLeft(true), 2);

    const auto easy = Play(*adaptation, "x--+++");
    // The cancel changes nothing, the first miss adds the highlight and the second leaves only the
    // target. A right answer then pays off one success; the trial for the other has two items
    // again but keeps the highlight. After five trials nothing is owed and the sixth mark is
    // spare.
    ASSERT_THAT(Sizes(easy), ElementsAre(2, 2, 2, 1, 2));
    EXPECT_THAT(Targets({easy[1], easy[2], easy[3]}), Each(easy[0]->firstTarget()->name));
    EXPECT_FALSE(easy[1]->highLightCorrect);
    EXPECT_TRUE(easy[2]->highLightCorrect && easy[4]->highLightCorrect && easy[4]->practiceTrial);
    EXPECT_EQ(adaptation->GetTrialsLeft(true), 0);
}

TEST_F(Sequencers, AWordIsTriedAgainAndThenShown) {
    SetAdaptationParam(Forming::fixedOrder, true);
    SetAdaptationParam(Forming::fixedOrderItems, true);
    SetAdaptationParam(Forming::tries, 2);
    const auto describe = [&](std::string_view marks) {
        std::vector<std::string> lines;
        // The last item holds the whole word, so it can name the trial whatever blocks come before
        // it.
        for (const auto& trial : Play(*StartLevel(AdaptationType::WordFormingAdaptation, {"ka la | o", "i sä"}), marks))
            lines.push_back(trial->items.back()->PlainText() +
                            (trial->highLightCorrect ? " shown" : fmt::format(" {}", trial->tryCount)));
        return lines;
    };
    // Two misses lead to the showing of the word. The cancel on the second try of isä gives it its
    // tries afresh.
    EXPECT_THAT(describe("--+-x++"), ElementsAre("kala 1", "kala 2", "kala shown", "isä 1", "isä 2", "isä 1"));
    SetAdaptationParam(Forming::noCorrectShow, true);
    // Without the showing a word is dropped after its second miss, so four trials end the level
    // and the fifth mark is spare.
    EXPECT_THAT(describe("-----"), ElementsAre("kala 1", "kala 2", "isä 1", "isä 2"));
}

TEST_F(Sequencers, AWordsBlocksNeverComeInTheWordsOrder) {
    SetAdaptationParam(Forming::fixedOrder, true);
    const std::vector<std::string> words{"a t", "s a t", "i n", "o o", "p i n | a"};
    std::vector<std::string> content;
    // The order of the blocks is not fixed, so a single round could pass by luck; eight rounds
    // make that unlikely.
    for (int round = 0; round < 8; ++round)
        content.insert(content.end(), words.begin(), words.end());
    int checked = 0;
    for (const TrialPtr& trial : ableChild.Play(*StartLevel(AdaptationType::WordFormingAdaptation, content))) {
        std::string parts;
        for (const TrialItemPtr& item : trial->items)
            if (item->itemType == ItemType::SELECTION) parts += item->PlainText();
        // Two equal blocks spell the word in either order, so this word can show nothing.
        if (parts == "oo") continue;
        ++checked;
        EXPECT_TRUE(parts != "at" && parts != "sat" && parts != "in" && parts != "pin") << parts;
    }
    // Five words in eight rounds are 40 trials, less the eight of oo. The count also proves that
    // the loop did not pass by checking nothing.
    EXPECT_EQ(checked, 32);
}

TEST_F(Sequencers, WordFormingSurvivesAMalformedLineAndValue) {
    SetAdaptationParam(Forming::tries, "many");
    harness.ExpectError("Skipped the content line");
    const auto adaptation = StartLevel(AdaptationType::WordFormingAdaptation, {R"(a text="open)", "i sä"});
    // The value is not a number, so the default of three tries holds, plus one showing of the
    // word. The malformed line adds no trial.
    EXPECT_EQ(Play(*adaptation, "------").size(), 3u + 1u);
}

}
