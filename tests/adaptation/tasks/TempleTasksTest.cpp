/*
 * Checks the temple game's level logic: how its content file is read, how a position among the
 * hint groups is chosen and stored, how answers move progress, and how a hint's slot marks are
 * filled with word forms. The fixture feeds the content as a text file and starts a level on it;
 * some tests then set the progress of a group by hand and read the members that the level keeps.
 * The position lives in the current player's progress, so a test that depends on it stores it
 * before calling Start.
 */
#include "../AdaptationTest.h"

#include "adaptation/Trial.h"
#include "adaptation/tasks/TempleGameAdaptation.h"
#include "player/Player.h"
#include "player/records/PlayerProgress.h"

namespace WendraGame {
namespace {

using Temple = TempleGameAdaptation;

// Symbol lines with word forms and a named set come first, then hints under bracketed group names.
// Two hints of group One and the set member hevonen, which has no symbol line, must be refused;
// ExpectContentErrors quotes these lines word for word, so change both together.
constexpr const char* CONTENT = R"(; symbols first
kissa kissa kissan kissaa
koira G:koiran koiraa
pallo "iso pallo" E:pallosta e:palloista n:skipped
auto auto auton
puu puu puun
animals = kissa koira hevonen

[One]
Mene {G0} luo.
Ei kohdetta {N1} tassa.
target=puu|Mene puun luo.
{X0} ja {N7}.

[Two]
Ei {N1}. Mene {G0} luo.
set=animals|Ei {N1}, vaan {N0}.

[Three]
{N0} ja {N0}, ei {N1} eika {N2}.
)";

class TempleTasks : public AdaptationTest {
protected:
    // An empty item list stands for the five symbols of CONTENT. The file and the settings must be
    // in place before StartLevel, since the level is built from them.
    std::shared_ptr<Temple> Start(const std::string& content = CONTENT, std::vector<std::string> items = {},
                                  int minItems = 2, int maxItems = 4) {
        UseFiles({{"levels/TempleGameContent.txt", content}});
        settings.adaptationSettings.minItems = minItems;
        settings.adaptationSettings.maxItems = maxItems;
        settings.adaptationSettings.trialCount = 10;
        if (items.empty()) items = {"kissa", "koira", "pallo", "auto", "puu"};
        return StartLevel<Temple>(AdaptationType::TempleGameAdaptation, items);
    }

    // Needed in tests that load CONTENT, which logs these five errors. One call is enough for
    // several starts in a test, as the loop over stored positions shows.
    void ExpectContentErrors() {
        harness.ExpectError("Hint text line didn't contain target slot, skipping: Ei kohdetta {N1} tassa.");
        harness.ExpectError("Unknown word form {X0} in line {X0} ja {N7}.");
        harness.ExpectError("Invalid slot index 7 (should be 0-3) in {N7}, line: {X0} ja {N7}.");
        harness.ExpectError("Line {X0} ja {N7}. had errors, skipping..");
        harness.ExpectError("Undefined symbol: hevonen in symbol set animals");
    }

    // The default of -1 cannot be mistaken for group 0, so a position that was never stored stands
    // out.
    static float StoredPosition() {
        return PlayerHandler::CurrentPlayer()->progress()->GetSetting(ProgressID::TempleGameDifficultyProgress, -1.0f);
    }
    static void StorePosition(float value) {
        PlayerHandler::CurrentPlayer()->progress()->SetSetting(ProgressID::TempleGameDifficultyProgress, value);
    }
};

TEST(TempleText, QuotesKeepTheirSeparatorsAndSlotMarksMustBeWhole) {
    EXPECT_THAT(Temple::SplitWithQuotes(" ,", "one \"two, three\""), ElementsAre("one", "two, three"));
    // A quote that is never closed is plain text: it stays on its word, and the separators after
    // it split as usual.
    EXPECT_THAT(Temple::SplitWithQuotes(" ,", "a \"b c"), ElementsAre("a", "\"b", "c"));
    // A brace that starts no mark is plain text, also at the very end, where its digit would lie past the text.
    const struct {
        // Slots are counted by their number, not by their marks: {G1} and {P1} share slot 1, so
        // the first text has two slots, not three.
        const char* text;
        int slots;
    } cases[] = {{"{N0} {G1} {P1}", 2}, {"Go {", 0}, {"{N0} {", 1}, {"{ab} {N0}", 1}, {"{N", 0}, {"", 0}};
    for (const auto& [text, slots] : cases)
        EXPECT_EQ(Temple::CountUniqueFormatSlots(text), slots) << text;
    EXPECT_EQ(Temple::GetSlotMatches("x {N0} {ab} {G1}").size(), 2u);
    // The second argument is the position of the word: 4 lies just behind "Go. ", where a sentence
    // begins, whereas a line break alone begins none.
    EXPECT_TRUE(Temple::IsFirstWordInSentence("Go. ", 4));
    EXPECT_FALSE(Temple::IsFirstWordInSentence("\n", 1));
    // The case of the tag letter matters: in CONTENT "E:" gives the elative and "e:" its plural.
    EXPECT_EQ(Temple::ParseWordForm('e'), WordForm::ElativePlural);
    EXPECT_EQ(Temple::ParseWordForm('n'), WordForm::Unknown);
}

TEST_F(TempleTasks, TheContentFileGivesFormsSetsAndGroupsAndDropsFaultyHints) {
    ExpectContentErrors();
    const auto temple = Start();
    // This line mixes a quoted form by position with tagged ones, and ends with a tag "n:" that
    // ParseWordForm does not know.
    const Temple::ItemWithWordForms& ball = temple->itemDefs.at("pallo").front();
    EXPECT_EQ(ball.GetForm(WordForm::Nominative), "iso pallo") << "a quoted form keeps its space";
    EXPECT_EQ(ball.GetForm(WordForm::Elative), "pallosta");
    EXPECT_EQ(ball.GetForm(WordForm::ElativePlural), "palloista");
    EXPECT_EQ(ball.GetForm(WordForm::Dative), "iso pallo") << "an empty form gives the nominative";
    const Temple::ItemWithWordForms& cat = temple->itemDefs.at("kissa").front();
    EXPECT_EQ(cat.GetForm(WordForm::Genitive), "kissan");
    EXPECT_EQ(cat.GetForm(WordForm::ElativePlural), "kissa") << "without an elative either";
    const Temple::ItemWithWordForms& dog = temple->itemDefs.at("koira").front();
    EXPECT_EQ(dog.GetForm(WordForm::Genitive), "koiran");
    EXPECT_EQ(dog.GetForm(WordForm::Partitive), "koiraa") << "an untagged form after a genitive is the partitive";

    EXPECT_THAT(temple->symbolSets.at("animals").Symbols, ElementsAre("kissa", "koira"));
    ASSERT_EQ(temple->groupedHints.size(), 3u);
    const Temple::HintGroup& one = *temple->groupedHints[0];
    EXPECT_EQ(one.GroupName, "One");
    EXPECT_EQ(one.NumHints(), 2) << "the forced target's hint stays, the two faulty ones go";
    // The hint uses slots 0, 1 and 2, with {N0} twice; three slots less the target's own leave two
    // distractors.
    EXPECT_EQ(temple->groupedHints[2]->GetRequiredDistractorCount(), 2);
    EXPECT_EQ(temple->trialItems.size(), 5u);
}

TEST_F(TempleTasks, ThePositionRoundsToAGroupIsClampedAndAMissingFileLeavesTheStoredOneAlone) {
    ExpectContentErrors();
    // With three groups, 1.5 rounds up to 2, 1.49 down to 1, and 7 is clamped to the last index,
    // 2.
    const struct {
        float stored;
        int group;
    } cases[] = {{1.5f, 2}, {1.49f, 1}, {7, 2}, {0, 0}};
    for (const auto& [stored, group] : cases) {
        StorePosition(stored);
        const auto temple = Start();
        EXPECT_EQ(temple->ChooseTrialDifficultyGroup(), group) << stored;
        EXPECT_LE(temple->PlayerDifficultyProgress(), 2);
    }

    StorePosition(1.25f);
    harness.ExpectError("Failed to load TempleGame text content from levels/Nothing.txt!");
    harness.ExpectError("No valid temple game items found! Missing translations on all symbols?");
    settings.adaptationSettings.AddAdaptationParam(Temple::AdaptationParams::contentFile,
                                                   std::string("levels/Nothing.txt"));
    const auto empty = Start();
    EXPECT_FALSE(empty->GetNextTrial()) << "no groups, no trial";
    // Ending the level without a single group must leave the stored 1.25 as it is.
    empty->EndAdaptation(nullptr, LevelResult::Passed);
    EXPECT_EQ(StoredPosition(), 1.25f) << "a position that was never read is not overwritten";
}

TEST_F(TempleTasks, RightAnswersFillAGroupAndTwoWrongClicksTakeItsProgressAndTheGroupBelow) {
    ExpectContentErrors();
    StorePosition(1);
    const auto temple = Start();
    ASSERT_TRUE(temple->GetNextTrial());
    EXPECT_EQ(temple->trialDifficulty, 1);
    Temple::HintGroup& two = *temple->groupedHints[1];
    Temple::HintGroup& one = *temple->groupedHints[0];
    two.SetDifficultyProgress(0.5f);
    one.SetDifficultyProgress(0.5f);
    // Both wrong clicks are reported before the trial ends. Group Two then falls from 0.5 to 0,
    // the position from 1 to 0, and group One below loses 0.15 of its 0.5.
    temple->PlayerSelectedAnswer({.correct = false});
    temple->PlayerSelectedAnswer({.correct = false});
    temple->TrialFinished(TrialResult::Wrong, 3);
    EXPECT_FLOAT_EQ(two.DifficultyProgress(), 0);
    EXPECT_FLOAT_EQ(temple->PlayerDifficultyProgress(), 0);
    EXPECT_NEAR(one.DifficultyProgress(), 0.35f, 1e-5f);

    // Group 0 holds two hints: two first-try answers fill it and move the child on.
    ASSERT_TRUE(temple->GetNextTrial());
    EXPECT_EQ(temple->trialDifficulty, 0);
    // Emptied from the 0.35 left above, so that the two right answers alone have to fill the
    // group.
    one.SetDifficultyProgress(0);
    temple->TrialFinished(TrialResult::CorrectOnFirst, 1);
    ASSERT_TRUE(temple->GetNextTrial());
    temple->TrialFinished(TrialResult::CorrectOnFirst, 1);
    EXPECT_FLOAT_EQ(temple->PlayerDifficultyProgress(), 1);
    temple->EndAdaptation(nullptr, LevelResult::Passed);
    EXPECT_EQ(StoredPosition(), 1);
    // Of the ten trials set in Start, three have been finished.
    EXPECT_EQ(temple->GetTrialsLeft(false), 7);
}

TEST_F(TempleTasks, TheDistractorCountFollowsTheCurveBetweenTheLeastAndTheMost) {
    const std::string content = "a a\nb b\nc c\nd d\ne e\nf f\n[G]\nGo to {N0}, not {N1} or {N2}.\n";
    const std::vector<std::string> items{"a", "b", "c", "d", "e", "f"};
    // The expected number counts distractors, to which the target is added: progress 0 gives 2 + 1
    // = 3 items, the minimum, and progress 1 gives 4 + 1 = 5, one below the maximum of 6.
    for (const auto& [progress, expected] : {std::pair{0.0f, 2}, std::pair{1.0f, 4}}) {
        const auto temple = Start(content, items, 3, 6);
        temple->groupedHints[0]->SetDifficultyProgress(progress);
        const TrialPtr trial = temple->GetNextTrial();
        ASSERT_TRUE(trial);
        EXPECT_EQ(std::ssize(trial->items), expected + 1) << progress;
        EXPECT_EQ(trial->GetTargets().size(), 1u);
    }
}

TEST_F(TempleTasks, HintsFillTheirSlotsInFormsAndCapitalsAndLeaveMarksWithoutAnItem) {
    // Three symbols for three items fix which items appear but not which one is the target, so the
    // expected text below is built from the forms of the items drawn.
    const std::string content = "a aa aan\nb bb bbn\nc cc ccn\n[G]\n{N0} ja {N0}. {G1} ei, {N2}?\n";
    const auto temple = Start(content, {"a", "b", "c"}, 3, 3);
    const TrialPtr trial = temple->GetNextTrial();
    ASSERT_TRUE(trial);
    const TrialItemPtr target = trial->firstTarget();
    TrialItems others = trial->GetDistractors();
    ASSERT_EQ(others.size(), 2u);
    const auto forms = [&](const TrialItemPtr& item) { return temple->itemDefs.at(item->name).front(); };
    const std::string n0 = forms(target).GetForm(WordForm::Nominative);
    std::string capital = n0;
    capital[0] = char(std::toupper(capital[0]));
    const std::string g1 = forms(others[0]).GetForm(WordForm::Genitive);
    std::string g1Capital = g1;
    g1Capital[0] = char(std::toupper(g1Capital[0]));
    // Both {N0} marks get the capital, {G1} gets one because it follows a full stop, and {N2}
    // after a comma gets none. With target a, then b and c, the text is "Aa ja Aa. Bbn ei, cc?".
    EXPECT_EQ(temple->GetCurrentHintText(*target, others),
              fmt::format("{} ja {}. {} ei, {}?", capital, capital, g1Capital,
                          forms(others[1]).GetForm(WordForm::Nominative)));

    // The game placed one distractor only: the second slot has no item and keeps its mark.
    harness.ExpectError(fmt::format("No item for {{N2}} in hint: {}", "{N0} ja {N0}. {G1} ei, {N2}?"));
    const std::string text = temple->GetCurrentHintText(*target, {others[0]});
    EXPECT_TRUE(text.ends_with("{N2}?")) << text;
}

TEST_F(TempleTasks, ASetThatHoldsOnlyTheTargetGivesATrialWithoutDistractors) {
    // The set lone holds a alone, so a becomes the target and nothing is left for {N1}. Both facts
    // are logged, yet a trial with one item still comes instead of null.
    const std::string content = "a a\nb b\nlone = a\n[G]\nset=lone|Go to {N0}, not {N1}.\n";
    harness.ExpectError("Too few items in symbol set: lone");
    harness.ExpectError("No distractors for a in hint: Go to {N0}, not {N1}.");
    const auto temple = Start(content, {"a", "b"}, 2, 2);
    const TrialPtr trial = temple->GetNextTrial();
    ASSERT_TRUE(trial);
    ASSERT_EQ(trial->items.size(), 1u);
    EXPECT_EQ(trial->items[0]->name, "a");
}

}
}
