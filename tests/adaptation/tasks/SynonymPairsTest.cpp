/*
 * Checks the synonym level, in which one trial shows several word pairs and its length is counted
 * in pairs. Start puts the trial count into the settings before the level starts, and the tests
 * then read the count left, the items and their texts. Two player settings, syllable marks and
 * letter case, change what the items show, so tests that compare texts set them first.
 */
#include "../AdaptationTest.h"
#include "player/Player.h"
#include "player/records/PlayerProgress.h"

namespace WendraGame {
namespace {

class SynonymPairs : public AdaptationTest {
protected:
    static PlayerProgress& Progress() { return *PlayerKnowledge::Learner().progress(); }
    std::shared_ptr<AdaptationBase> Start(int trialCount, const std::vector<std::string>& content) {
        settings.adaptationSettings.trialCount = trialCount;
        return StartLevel(AdaptationType::PimoraSynonymAdaptation, content);
    }
};

const std::vector<std::string> EIGHT_PAIRS{"iso, suuri",     "pieni, pikku", "nopea, vikkelä", "kaunis, sievä",
                                           "talo, rakennus", "auto, vaunu",  "kivi, paasi",    "lapsi, muksu"};

TEST_F(SynonymPairs, ATrialHoldsAFewPairsTwoByTwoAndEachFinishedTrialCountsDown) {
    // A row is trialCount, content lines and expected pairs: with eight lines both 0 and 12 end at
    // 5, while 7 is taken as it stands, and 4 is cut to the three lines there are.
    for (const auto& [count, lines, pairs] : {std::tuple{0, 8, 5}, {12, 8, 5}, {4, 3, 3}, {7, 8, 7}}) {
        SCOPED_TRACE(fmt::format("trialCount {} with {} lines", count, lines));
        const auto adaptation = Start(count, {EIGHT_PAIRS.begin(), EIGHT_PAIRS.begin() + lines});
        EXPECT_EQ(adaptation->GetTrialsLeft(true), pairs);
        const TrialPtr trial = adaptation->GetNextTrial();
        ASSERT_EQ(trial->items.size(), 2u * pairs);
        EXPECT_TRUE(trial->GetTargets().empty());
        for (size_t item = 0; item < trial->items.size(); item += 2) {
            const std::string pair = trial->items[item]->name + ", " + trial->items[item + 1]->name;
            const std::string swapped = trial->items[item + 1]->name + ", " + trial->items[item]->name;
            // The two words may come in either order, so both spellings are looked up; a sum of 1
            // proves that neighbours stem from one content line.
            EXPECT_TRUE(std::ranges::count(EIGHT_PAIRS, pair) + std::ranges::count(EIGHT_PAIRS, swapped) == 1) << pair;
        }
    }
    const auto adaptation = Start(0, EIGHT_PAIRS);
    // One character stands for one trial: "x" is cancelled and leaves 5, the other two bring the
    // count to 3.
    Play(*adaptation, "x-+");
    EXPECT_EQ(adaptation->GetTrialsLeft(true), 3); // a cancelled trial does not count
}

TEST_F(SynonymPairs, ALineThatIsNoPairIsLoggedAndLeftOut) {
    Progress().SetSetting(ProgressID::syllablesEnabledSetting, false);
    // Only the last line counts as a pair: the others have one word, three words, an empty first
    // word or a comment mark.
    const auto adaptation = Start(0, {"iso", "pieni, pikku, pienoinen", " , suuri", "; a comment", "talo, rakennus"});
    EXPECT_EQ(adaptation->GetTrialsLeft(true), 1);
    EXPECT_THAT(Texts(adaptation->GetNextTrial()->items), UnorderedElementsAre("talo", "rakennus"));
}

TEST_F(SynonymPairs, SyllableMarksAndTheLetterCaseShowOnTheTextButNotTheName) {
    Progress().SetSetting(ProgressID::syllablesEnabledSetting, true);
    Progress().SetSetting(ProgressID::letterCase, ItemCase::UpperCase);
    const TrialPtr trial = Start(0, {"talo, rakennus"})->GetNextTrial();
    std::vector<std::pair<std::string, std::string>> items;
    for (const TrialItemPtr& item : trial->items)
        items.emplace_back(item->name, item->RichText());
    // The order within a pair is open, so sort before comparing.
    std::ranges::sort(items);
    EXPECT_EQ(items, (std::vector<std::pair<std::string, std::string>>{{"rakennus", "RA·KEN·NUS"}, {"talo", "TA·LO"}}));
}

}
}
