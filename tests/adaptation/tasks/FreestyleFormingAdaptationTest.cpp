/*
 * Checks how content lines become trials of letters and words to form, where a level starts and
 * when it moves on. A known-word store, handed over as a parameter before the level starts,
 * decides the first set. After that a set gives way to the next one only when readyForNewTrial is
 * set and TrialFinished then reports a result other than a cancelled one. Several tests read the
 * log to see which path was taken.
 */
#include "adaptation/tasks/FreestyleFormingAdaptation.h"
#include "../AdaptationTest.h"
#include "content/FreeStyleItemKnownChecker.h"

namespace WendraGame {
namespace {

using Params = FreestyleFormingAdaptation::AdaptationParams;

// Letters stand before the bar and the words to form after it. The store knows a set by its
// letters joined with bars and a word without its brackets: the first line's words are "aie" and
// "ei" under "a|i|e".
const std::vector<std::string> THREE_SETS{"a i e | [a]ie [e]i", "s a u | [s]au [u]s", "t o i | [t]oi [o]t"};

class FreestyleSets : public AdaptationTest {
protected:
    std::shared_ptr<FreestyleFormingAdaptation> Start(const std::vector<std::string>& content, bool withStore = true) {
        // The store has to be set before StartLevel, because the first set is chosen from what it
        // knows.
        if (withStore) SetAdaptationParam(Params::itemKnownChecker, ParamValue::Object(store));
        return StartLevel<FreestyleFormingAdaptation>(AdaptationType::FreestyleFormingAdaptation, content);
    }

    /// Finishes the trial on show, as the game does once every word of it is found.
    static void FinishSet(FreestyleFormingAdaptation& adaptation, TrialResult result = TrialResult::CorrectOnFirst) {
        // The flag has to come before the call: TrialFinished without it leaves the same trial in
        // place, even for a right answer.
        adaptation.readyForNewTrial = true;
        adaptation.TrialFinished(result, 1);
    }

    // Test and level share this one object, so words marked before Start steer the level, and what
    // the level clears shows up here.
    const std::shared_ptr<FreeStyleItemKnownChecker> store = std::make_shared<FreeStyleItemKnownChecker>();
};

TEST_F(FreestyleSets, ATrialIsTheWordsToFormFirstThenTheLettersAndItsNameIsTheLetters) {
    const auto adaptation = Start(THREE_SETS);
    const TrialPtr trial = adaptation->GetNextTrial();
    ASSERT_TRUE(trial);
    EXPECT_EQ(trial->trialName, "a|i|e");
    ASSERT_EQ(trial->items.size(), 5u);
    EXPECT_EQ(trial->items[0]->PlainText(), "[a]ie");
    EXPECT_EQ(trial->items[1]->PlainText(), "[e]i");
    EXPECT_EQ(trial->items[0]->itemType, ItemType::MODEL);
    // The letters may come in any order on the board, while the trial's name keeps the order of
    // the content line.
    EXPECT_THAT(Texts({trial->items.begin() + 2, trial->items.end()}), UnorderedElementsAre("a", "i", "e"));
    for (size_t index = 2; index < trial->items.size(); ++index)
        EXPECT_EQ(trial->items[index]->itemType, ItemType::SELECTION);
    EXPECT_TRUE(trial->isMultipleChoice);
    EXPECT_EQ(FreestyleFormingAdaptation::CleanWord("[a]i[e]"), "aie");
}

TEST_F(FreestyleSets, ASetStaysUntilTheGameSaysItIsReallyFinished) {
    const auto adaptation = Start(THREE_SETS);
    EXPECT_EQ(adaptation->GetTrialsLeft(true), 3);
    const TrialPtr first = adaptation->GetNextTrial();
    adaptation->TrialFinished(TrialResult::CorrectOnFirst, 1);
    EXPECT_EQ(adaptation->GetNextTrial(), first) << "the same trial object again";
    EXPECT_EQ(adaptation->GetTrialsLeft(true), 3);

    FinishSet(*adaptation, TrialResult::Canceled);
    const TrialPtr copy = adaptation->GetNextTrial();
    // A cancelled set is dealt anew as another object with the same name, unlike the unfinished
    // one above, which is handed out again itself.
    EXPECT_NE(copy, first);
    EXPECT_EQ(copy->trialName, "a|i|e") << "a cancelled set comes again";

    FinishSet(*adaptation);
    EXPECT_EQ(adaptation->GetTrialsLeft(true), 2);
    EXPECT_EQ(adaptation->GetNextTrial()->trialName, "s|a|u");
    FinishSet(*adaptation);
    EXPECT_EQ(adaptation->GetNextTrial()->trialName, "t|o|i");
    FinishSet(*adaptation);
    EXPECT_EQ(adaptation->GetTrialsLeft(true), 0);
    EXPECT_FALSE(adaptation->GetNextTrial());
}

TEST_F(FreestyleSets, TheLevelStartsAtTheFirstSetWithAWordNotFoundYet) {
    store->SetKnown("a|i|e", "aie", true);
    store->SetKnown("a|i|e", "ei", true);
    // One word of the second set is known but "us" is not, and a single unknown word is enough to
    // start there. The index in the log counts from 0.
    store->SetKnown("s|a|u", "sau", true);
    const auto adaptation = Start(THREE_SETS);
    EXPECT_EQ(adaptation->GetNextTrial()->trialName, "s|a|u");
    EXPECT_EQ(harness.CountLogged("First trial with unknown items: s|a|u @ 1"), 1);
    EXPECT_EQ(harness.CountLogged("<color=lime>All items known in a|i|e</color>"), 1);
}

TEST_F(FreestyleSets, WithEverySetKnownTheLastIsPlayedAgainFromTheStart) {
    // The first pair spells out its type and the braces after it take the same one; without it the
    // loop could not deduce what it runs over.
    for (const auto& [name, words] :
         {std::pair{"a|i|e", std::vector{"aie", "ei"}}, {"s|a|u", {"sau", "us"}}, {"t|o|i", {"toi", "ot"}}})
        for (const char* word : words)
            store->SetKnown(name, word, true);
    const auto adaptation = Start(THREE_SETS);
    EXPECT_EQ(adaptation->GetNextTrial()->trialName, "t|o|i");
    // Just the last set loses its knowledge, so that it can be played again; the sets before it
    // keep theirs.
    EXPECT_FALSE(store->IsKnown("t|o|i", "toi"));
    EXPECT_TRUE(store->IsKnown("s|a|u", "sau"));
    EXPECT_EQ(harness.CountLogged("Cleared FreestyleForming knowledge for: t|o|i"), 1);
}

TEST_F(FreestyleSets, WithoutAStoreEverySetCountsAsKnownAndNothingIsCleared) {
    const auto adaptation = Start(THREE_SETS, false);
    EXPECT_EQ(adaptation->GetNextTrial()->trialName, "t|o|i");
    EXPECT_EQ(harness.CountLogged("Cleared FreestyleForming knowledge"), 0);
}

TEST_F(FreestyleSets, TheCountOfSetsLeftLeavesOutPracticeAndTheSetsBeforeTheStart) {
    store->SetKnown("a|i|e", "aie", true);
    store->SetKnown("a|i|e", "ei", true);
    settings.adaptationSettings.practiceTrialsInBeginning = 1;
    const auto adaptation = Start({THREE_SETS[0], THREE_SETS[1], THREE_SETS[2], "k u t | [k]ut"});
    // Four sets, less the known one before the start and less one practice trial, leave 2.
    EXPECT_EQ(adaptation->GetTrialsLeft(false), 2);
    EXPECT_EQ(adaptation->GetTrialsLeft(true), 2) << "counted once, then kept";
    adaptation->GetNextTrial();
    FinishSet(*adaptation);
    EXPECT_EQ(adaptation->GetTrialsLeft(true), 1);
}

TEST_F(FreestyleSets, SetsWithoutItemsOrWithTooFewLettersAreLeftOutAndNoSetsGiveNoTrial) {
    harness.ExpectError("Not enough target items in group in level");
    harness.ExpectError("has no letter set of at least 3 letters");
    auto adaptation = Start({"a i | [a]i", "s a u | [s]au"});
    EXPECT_EQ(harness.CountLogged("Not enough target items in group in level"), 1);
    EXPECT_EQ(adaptation->GetNextTrial()->trialName, "s|a|u") << "the next set takes its place";

    // Both lines have fewer than three letters, so nothing remains to be played. That is reported
    // once for the level and not once for each line.
    adaptation = Start({"a i | ai", "o | o"});
    EXPECT_EQ(adaptation->GetTrialsLeft(true), 0);
    EXPECT_FALSE(adaptation->GetNextTrial());
    EXPECT_EQ(harness.CountLogged("has no letter set of at least 3 letters"), 1);
}

TEST_F(FreestyleSets, ClearingKnowledgeFromTheLevelIsRefused) {
    SetAdaptationParam(Params::clearKnowledge, true);
    harness.ExpectError("clearKnowledge should not be enabled");
    store->SetKnown("a|i|e", "aie", true);
    Start(THREE_SETS);
    EXPECT_EQ(harness.CountLogged("clearKnowledge should not be enabled"), 1);
    // The refusal leaves the store as it was, so a word marked before the start is still known
    // after it.
    EXPECT_TRUE(store->IsKnown("a|i|e", "aie"));
}

}
}
