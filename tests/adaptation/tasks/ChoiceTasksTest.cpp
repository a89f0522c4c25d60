/*
 * Tests two tasks in which the child picks items from a row: categories, where several items are
 * right, and a random test with one target. Both are driven through the same cycle, in which
 * GetNextTrial sets up the active trial and TrialFinished decides whether it is used up. The
 * category tests feed bar-separated lines and look at the resulting targets, distractors and
 * instructions. The random test takes plain lines and is mainly checked for its counts.
 */
#include "../AdaptationTest.h"
#include "adaptation/tasks/CategoryAdaptation.h"

#include <set>

namespace WendraGame {
namespace {

using testing::IsSubsetOf;
using testing::SizeIs;

class Categories : public AdaptationTest {
protected:
    using Params = CategoryAdaptationParams;

    // The fields are a flag (1 is asked, 0 only lends its members), a name, the members, an
    // instruction with its sounds in square brackets, and the categories that supply wrong
    // answers. Members may be separated by commas or by spaces.
    static inline const std::vector<std::string> CONTENT{
        "1 | animals | cat, dog, cow | Find the animals! [animals] | fruit, toys",
        "0 | fruit | apple pear plum fig",
        "0 | toys | ball, kite, doll, top",
        "1 | colours | red, blue | Find the colours! [sound/instructions/colours, colours2] | fruit",
    };

    static std::vector<std::string> Names(const TrialItems& items) {
        std::vector<std::string> names;
        for (const TrialItemPtr& item : items)
            names.push_back(item->name);
        return names;
    }
};

TEST_F(Categories, EachAskedCategoryIsPlayedItsOccurrencesWithItsInstructionAndWrongAnswersFromItsNeighbours) {
    // Only these two sounds exist. "animals" is found through the sound folder set below, while
    // the colours sound is given with its whole path.
    UseFiles({{"resources.txt", "sound/levels/animals.wav\nsound/instructions/colours.wav\n"}});
    settings.trialSettings.soundFolder = "sound/levels";
    SetAdaptationParam(Params::itemOccurs, 2);
    const auto adaptation = StartLevel(AdaptationType::CategoryAdaptation, CONTENT);
    // Two asked categories with two occurrences each make 4 trials.
    EXPECT_EQ(adaptation->GetTrialsLeft(true), 4);

    // A multiset counts how often each category is asked without depending on the order.
    std::multiset<std::string> asked;
    while (adaptation->GetNextTrial()) {
        // Refers to the active trial, so it is read before TrialFinished is called at the end of
        // the round.
        const Trial& trial = *adaptation->activeTrial;
        EXPECT_TRUE(trial.isMultipleChoice);
        const std::vector<std::string> targets = Names(trial.GetTargets());
        const std::vector<std::string> distractors = Names(trial.GetDistractors());
        if (trial.textInstruction == "Find the animals!") {
            asked.insert("animals");
            EXPECT_THAT(targets, UnorderedElementsAre("cat", "dog", "cow"));
            // Six are drawn from the eight members of fruit and toys. Colours below names fruit
            // alone and gets all four of its members.
            EXPECT_THAT(distractors, SizeIs(6));
            EXPECT_THAT(distractors, IsSubsetOf({"apple", "pear", "plum", "fig", "ball", "kite", "doll", "top"}));
            ASSERT_EQ(trial.GetInstructionCount(), 1);
            EXPECT_EQ(trial.GetInstructions()[0].sounds, std::vector<std::string>{"sound/levels/animals.wav"});
        } else {
            asked.insert("colours");
            EXPECT_EQ(trial.textInstruction, "Find the colours!");
            EXPECT_THAT(targets, UnorderedElementsAre("red", "blue"));
            EXPECT_THAT(distractors, UnorderedElementsAre("apple", "pear", "plum", "fig"));
            // "colours2" is not shipped: it is reported and the instruction goes on without it.
            ASSERT_EQ(trial.GetInstructionCount(), 1);
            EXPECT_EQ(trial.GetInstructions()[0].sounds, std::vector<std::string>{"sound/instructions/colours.wav"});
        }
        // A wrong answer uses up the occurrence as well, otherwise the loop would not end after
        // four trials.
        adaptation->TrialFinished(TrialResult::Wrong, 3);
    }
    EXPECT_EQ(asked, (std::multiset<std::string>{"animals", "animals", "colours", "colours"}));
    EXPECT_EQ(adaptation->GetTrialsLeft(true), 0);
}

TEST_F(Categories, TheCountsLimitTargetsAndDistractorsAndACanceledTrialAsksTheSameCategoryAgain) {
    SetAdaptationParam(Params::targetCount, 2);
    SetAdaptationParam(Params::distractorCount, 2);
    // "animals" is the only asked category here, so the same question must return after a cancel.
    const auto adaptation = StartLevel(AdaptationType::CategoryAdaptation, {CONTENT[0], CONTENT[1], CONTENT[2]});
    std::set<std::vector<std::string>> draws;
    for (int canceled = 0; canceled < 30; ++canceled) {
        ASSERT_TRUE(adaptation->GetNextTrial());
        const Trial& trial = *adaptation->activeTrial;
        EXPECT_EQ(trial.textInstruction, "Find the animals!");
        EXPECT_THAT(trial.GetTargets(), SizeIs(2));
        EXPECT_THAT(trial.GetDistractors(), SizeIs(2));
        // The names are stored in row order, so a new arrangement of the same items also counts as
        // a different draw.
        draws.insert(Names(trial.items));
        adaptation->TrialFinished(TrialResult::Canceled, 0);
        // Canceling leaves the one occurrence unused.
        EXPECT_EQ(adaptation->GetTrialsLeft(true), 1);
    }
    EXPECT_GT(draws.size(), 10u) << "each showing draws its members and wrong answers afresh";
    ASSERT_TRUE(adaptation->GetNextTrial());
    // An answered trial does use it up, and no further trial follows.
    adaptation->TrialFinished(TrialResult::CorrectOnFirst, 2);
    EXPECT_FALSE(adaptation->GetNextTrial());
}

/// Lines that cannot be categories, and wrong answers from a category that is not there, are reported and left
/// out; the rest of the level plays.
TEST_F(Categories, MalformedLinesAndUnknownCategoriesAreReportedAndLeftOut) {
    const auto adaptation = StartLevel<CategoryAdaptation>(AdaptationType::CategoryAdaptation,
                                                           {"1 | birds", "", "; a note", "1 | empty |  | Nothing",
                                                            "1 | pets | cat, dog | Find the pets! | fruit, planets",
                                                            "0 | fruit | apple, pear", "junk"});
    EXPECT_EQ(harness.CountLogged("The category line \"1 | birds\" needs at least a target flag, a name and members; "
                                  "it is left out"),
              1);
    EXPECT_EQ(harness.CountLogged("The category line \"junk\" needs at least a target flag, a name and members; "
                                  "it is left out"),
              1);
    EXPECT_EQ(harness.CountLogged("The category \"empty\" has no members; it is left out"), 1);
    EXPECT_EQ(harness.CountLogged("The category \"pets\" takes wrong answers from \"planets\", which the level does "
                                  "not have"),
              1);
    // Of the seven lines only pets and fruit become categories.
    ASSERT_THAT(adaptation->Categories(), SizeIs(2));
    EXPECT_EQ(adaptation->GetTrialsLeft(true), 1);
    ASSERT_TRUE(adaptation->GetNextTrial());
    // The unknown "planets" does not cost the trial its other wrong answers: fruit still supplies
    // both of its members.
    EXPECT_THAT(Names(adaptation->activeTrial->items), UnorderedElementsAre("cat", "dog", "apple", "pear"));
    // The line has an instruction text but no sounds in brackets, so there is nothing to play.
    EXPECT_FALSE(adaptation->activeTrial->HasInstructions());
}

TEST_F(Categories, ACategoryThatOnlyLendsWrongAnswersIsNeverAsked) {
    // The line has an instruction and neighbours like an asked category; the flag 0 alone keeps it
    // from being asked.
    const auto adaptation = StartLevel(AdaptationType::CategoryAdaptation,
                                       {"0 | fruit | apple, pear | Find the fruit! [fruit] | toys", CONTENT[2]});
    EXPECT_EQ(adaptation->GetTrialsLeft(true), 0);
    EXPECT_FALSE(adaptation->GetNextTrial());
    // The level is still built and only reports this, once.
    EXPECT_EQ(harness.CountLogged("The level has no category to ask"), 1);
}

class RandomTest : public AdaptationTest {};

// The row holds the smaller of the line count and maxItems: 3 lines with room for 8 give 3 items,
// 12 lines give 8.
TEST_F(RandomTest, GivesItsTrialCountWithTargetsDrawnAgainAndAsManyItemsAsTheContentAllows) {
    struct Case {
        int lines, maxItems, trialCount;
        size_t itemsPerTrial;
    };
    for (const Case& c : {Case{3, 8, 10, 3}, Case{12, 8, 6, 8}}) {
        SCOPED_TRACE(c.lines);
        settings.adaptationSettings.trialCount = c.trialCount;
        settings.adaptationSettings.maxItems = c.maxItems;
        std::vector<std::string> content;
        // Builds one-letter lines, from "a" up to "l" for the twelve-line case.
        for (int line = 0; line < c.lines; ++line)
            content.push_back(std::string(1, static_cast<char>('a' + line)));
        const auto adaptation = StartLevel(AdaptationType::RandomTestAdaptation, content);
        EXPECT_EQ(adaptation->GetTrialsLeft(true), c.trialCount);
        // The game ends the level when the count runs out; the adaptation would go on.
        const std::vector<TrialPtr> trials = ableChild.Play(*adaptation, c.trialCount);
        ASSERT_THAT(trials, SizeIs(c.trialCount));
        std::set<std::string> targets;
        for (const TrialPtr& trial : trials) {
            EXPECT_THAT(trial->items, SizeIs(c.itemsPerTrial));
            EXPECT_THAT(trial->GetTargets(), SizeIs(1));
            EXPECT_FALSE(trial->isMultipleChoice);
            // A set drops repeated names, so its size equals the row's only if all items differ.
            std::set<std::string> names;
            for (const TrialItemPtr& item : trial->items)
                names.insert(item->name);
            EXPECT_EQ(names.size(), c.itemsPerTrial) << "no item is shown twice";
            targets.insert(trial->firstTarget()->name);
        }
        if (c.lines == 3) EXPECT_LE(targets.size(), 3u) << "ten trials of three items ask some again";
        EXPECT_EQ(adaptation->GetTrialsLeft(true), 0);
    }
}

TEST_F(RandomTest, EveryFinishedTrialCountsAndPracticeIsLeftOutOfTheScoredCount) {
    settings.adaptationSettings.trialCount = 5;
    // Two of the five trials are practice, so the count without practice is 5 - 2 = 3 from the
    // start.
    settings.adaptationSettings.practiceTrialsInBeginning = 2;
    const auto adaptation =
        StartLevel(AdaptationType::RandomTestAdaptation, {"a", "b", R"(c itemType="DISTRACTOR")", "d"});
    EXPECT_EQ(adaptation->GetTrialsLeft(false), 3);
    // These two finished trials are the practice ones: the full count falls from 5 to 3 while the
    // scored count stays at 3.
    EXPECT_EQ(Play(*adaptation, "x-").size(), 2u);
    EXPECT_EQ(adaptation->GetTrialsLeft(true), 3);
    EXPECT_EQ(adaptation->GetTrialsLeft(false), 3);
    // Right or wrong, the last three trials bring the scored count to 0.
    EXPECT_EQ(Play(*adaptation, "+x+").size(), 3u);
    EXPECT_EQ(adaptation->GetTrialsLeft(false), 0);
}

TEST_F(RandomTest, TooFewLinesForTheLevelRaiseAnErrorThatListsThem) {
    // One line cannot fill a row of at least two items, so building the level throws before any
    // trial is asked for.
    settings.adaptationSettings.minItems = 2;
    settings.adaptationSettings.maxItems = 4;
    try {
        StartLevel(AdaptationType::RandomTestAdaptation, {"kala"});
        FAIL() << "the level must not be built";
    } catch (const InvalidOperationException& error) {
        EXPECT_STREQ(error.what(), "Unable to create a trial with (2 to 4 items) with content: kala");
    }
    // An empty level is no error even with the same limits: it is built and has no trial to give.
    EXPECT_FALSE(StartLevel(AdaptationType::RandomTestAdaptation, {})->GetNextTrial());
}

}
}
