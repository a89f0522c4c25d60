/*
 * Checks the levels built from single words: matching pictures, forming words, writing a missing
 * part, and the edit distance between words. Simulated children play one trial, a number of trials
 * or a whole level, and the tests then look at targets, items and feedback. Several tests start
 * one level after another and check what the later one takes over from the earlier, so the order
 * of calls within a test matters.
 */
#include "../AdaptationTest.h"
#include "adaptation/tasks/PimoraWordAdaptation.h"
#include "content/params/ModuleParams.h"
#include "content/params/PictureMatchingGameParams.h"
#include "player/Player.h"
#include "player/records/PlayerProgress.h"
#include "shell/settings/GameSettings.h"

namespace WendraGame {

class WordTasks : public AdaptationTest {
protected:
    using Params = PimoraWordAdaptationParams;

    std::shared_ptr<AdaptationBase> StartWords(const std::string& words) {
        return StartLevel(AdaptationType::PimoraWordAdaptation, Text::SplitWords(words));
    }
    static PlayerProgress& Progress() { return *PlayerKnowledge::Learner().progress(); }
    static void SetSyllableMarks(bool on) { Progress().SetSetting(ProgressID::syllablesEnabledSetting, on); }
};

TEST_F(WordTasks, EveryPictureMustBeMatchedOftenEnoughAmongAllOfThem) {
    Progress().SetSetting(ProgressID::letterCase, ItemCase::UpperCase);
    settings.trialSettings.soundFolder = "sound";
    settings.trialSettings.imageFolder = "pictures";
    // The line with the semicolon is a comment and makes no item, so the counts below rest on two
    // pictures.
    const std::vector<std::string> content{"; animals", "cat", R"("polar bear" image="bear")"};
    const auto adaptation = StartLevel(AdaptationType::PictureMatchingAdaptation, content);
    // A missed trial does not bring the end nearer: six are still left, and the able child then
    // needs exactly six.
    lostChild.PlayTrial(*adaptation);
    EXPECT_EQ(adaptation->GetTrialsLeft(true), 6);

    const auto trials = ableChild.Play(*adaptation);
    EXPECT_EQ(trials.size(), 6u);
    TrialItems items = trials.back()->items;
    std::ranges::sort(items, {}, &TrialItem::name);
    ASSERT_THAT(Texts(items), ElementsAre("CAT", "POLAR BEAR"));
    // Folder and name make the path. The clip gets a picturematching folder in between, and an
    // image attribute replaces the name, so "polar bear" shows pictures/bear.
    EXPECT_EQ(items[0]->image, "pictures/cat");
    EXPECT_EQ(items[0]->presetSoundName, "sound/picturematching/cat");
    EXPECT_EQ(items[1]->image, "pictures/bear");

    settings.moduleSettings.AddModuleParam(PictureMatchingGameParams::ItemType, MatchingItemType::Text);
    EXPECT_EQ(StartLevel(AdaptationType::PictureMatchingAdaptation, {"cat"})->GetNextTrial()->items[0]->image, "");
}

TEST_F(WordTasks, TheNextLevelGoesOnWhereTheLastStoppedAndSkipsKnownLetters) {
    const std::string words = "kala a i talo susi";
    // The letter case of what is known does not matter: "A" makes the word "a" count as known, so
    // the targets go from kala straight to talo.
    Know({"A", "i"});
    const auto first = StartWords(words);
    // A missed word is asked again; the place in the list moves on only after a right answer.
    EXPECT_THAT(Targets(lostChild.Play(*first, 2)), Each("kala"));
    EXPECT_THAT(Targets(ableChild.Play(*first, 2)), ElementsAre("kala", "talo"));

    EXPECT_EQ(StartWords(words)->GetNextTrial()->firstTarget()->name, "susi");
    // The place is kept under this name, so a name not used before starts at the first word again.
    SetAdaptationParam(Params::indexName, "other");
    EXPECT_EQ(StartWords(words)->GetNextTrial()->firstTarget()->name, "kala");
}

TEST_F(WordTasks, AMissedLongWordIsHandedToTheGameForTheSummaryOnceALevel) {
    const auto adaptation = StartWords("kala talo");
    // Two misses of the same word must give a single entry. Another miss after the entries were
    // taken gives none, so the level remembers that it has already reported one.
    lostChild.Play(*adaptation, 2);
    const std::vector<LevelFeedback> feedback = adaptation->TakeLevelFeedback();
    ASSERT_EQ(feedback.size(), 1u);
    EXPECT_EQ(feedback[0].id, LevelFeedbackID::ErrorInWord);
    EXPECT_THAT(feedback[0].texts, testing::Contains(testing::HasSubstr("KALA")));
    lostChild.Play(*adaptation, 1);
    EXPECT_THAT(adaptation->TakeLevelFeedback(), testing::IsEmpty());
}

TEST_F(WordTasks, TheSearchForAWordEndsWhateverIsKnown) {
    Know({"a", "i"});
    // With "a kala i" the search passes the known letters and finds kala. With "a" alone nothing
    // unknown is left, and it must still end, giving the known letter instead of searching on.
    for (const TrialDifficulty difficulty : EnumValues<TrialDifficulty>()) {
        for (const auto& [words, found] : {std::pair{"a kala i", "kala"}, {"a", "a"}}) {
            const auto adaptation = StartWords(words);
            adaptation->preferredTrialDifficulty = difficulty;
            EXPECT_EQ(adaptation->GetNextTrial()->firstTarget()->name, found);
        }
    }
}

TEST_F(WordTasks, TheDistractorCountOfAWordLengthCarriesOverAndNeverReachesZero) {
    // Plays one trial in a level of its own and returns the distractors it showed, so the result
    // reflects the answers of earlier calls, not its own. The level is ended so that the count
    // carries over; the calls below therefore depend on their order.
    const auto playOne = [&](const SimulatedChild& child, int maxDistractors) {
        SetAdaptationParam(Params::maxDistractors, maxDistractors);
        const auto adaptation = StartWords("kala");
        const size_t count = child.PlayTrial(*adaptation)->GetDistractors().size();
        adaptation->EndAdaptation(nullptr, LevelResult::Passed);
        return count;
    };
    // Right answers raise the count from 2 to 3 and then to 4, where -1 sets no limit of 3.
    EXPECT_EQ(playOne(ableChild, 3), 2u);
    EXPECT_EQ(playOne(ableChild, -1), 3u);
    EXPECT_EQ(playOne(lostChild, -1), 4u);
    // A maximum of 0 allows none at all. After that the count stands at 1, and a miss at 1 leaves
    // it there.
    EXPECT_EQ(playOne(ableChild, 0), 0u);
    EXPECT_EQ(playOne(lostChild, 3), 1u);
    EXPECT_EQ(playOne(lostChild, 3), 1u);
}

TEST_F(WordTasks, ListedDistractorsComeFirstAndSyllableMarksFollowThePlayer) {
    SetSyllableMarks(true);
    // The words after the commas are the target's own distractors. Only the target shows its
    // syllable mark; "pa-la" comes out as "pala".
    EXPECT_THAT(Texts(StartWords("ka-la,pa-la,sala")->GetNextTrial()->items),
                UnorderedElementsAre("ka·la", "pala", "sala"));
    SetSyllableMarks(false);
    EXPECT_EQ(StartWords("ka-la")->GetNextTrial()->firstTarget()->RichText(), "kala");
}

TEST_F(WordTasks, ALevelHasAtMostTwoDemonstrationsSomeTrialsApart) {
    SetAdaptationParam(Params::DemosEnabled, true);
    SetSyllableMarks(true);
    const auto trials = ableChild.Play(*StartWords("i-sä aa ee oo yö ii uu ai oi ui"), 10);

    std::string pattern;
    for (const TrialPtr& trial : trials)
        pattern += trial->demo ? 'D' : '.';
    // One character for each trial: demonstrations come with the first and the fifth, and none
    // after that.
    ASSERT_EQ(pattern, "D...D.....");
    // A demonstration shows the whole word and then its parts: syllables for "i-sä", single
    // letters for "yö", which has no syllable mark.
    EXPECT_THAT(Texts(trials[0]->demo->items), ElementsAre("isä", "i", "sä"));
    EXPECT_THAT(Texts(trials[4]->demo->items), ElementsAre("yö", "y", "ö"));
}

TEST_F(WordTasks, TheFirstOrLastPartOfAWordIsLeftToWriteAmongFiveBlocks) {
    GameSettings::generalSettings.letterScreenLetters = Text::Units("AEHIKSTÄ");
    SetSyllableMarks(false);
    SetAdaptationParam(Params::maxDistractors, 0);
    // Plays twenty trials of one word and collects how it looked, with "_" for letters still to
    // write. The gap may fall on either end, and a set makes the order irrelevant; both ends have
    // to turn up within the twenty trials.
    const auto gapsIn = [&](const std::string& word, const char* partType) {
        SetAdaptationParam(WritingMissingPartAdaptationParams::missingPartType, partType);
        std::set<std::string> gaps;
        for (const auto& trial :
             ableChild.Play(*StartLevel(AdaptationType::WritingMissingPartAdaptation, {word}), 20)) {
            // One place for each character, not each byte, since ä takes two bytes in UTF-8.
            std::vector<std::string> shown(Text::Length(trial->firstTarget()->name));
            std::set<std::string> blocks;
            for (const auto& item : trial->GetDistractors()) {
                // PREVIEW items are letters already shown, so they are no blocks to choose from.
                // DISTRACTOR items have no place in the word; what is neither belongs to the gap.
                if (item->itemType != ItemType::PREVIEW) blocks.insert(item->name);
                if (item->itemType != ItemType::DISTRACTOR)
                    shown.at(item->indexInWordFormingTarget) = item->itemType == ItemType::PREVIEW ? item->name : "_";
            }
            EXPECT_EQ(blocks.size(), 5u);
            EXPECT_EQ(trial->getTexts(), Text::ToLower(trial->getTexts()));
            gaps.insert(Text::Join("", shown));
        }
        return gaps;
    };
    EXPECT_THAT(gapsIn("kä-si", "letter"), UnorderedElementsAre("_äsi", "käs_"));
    EXPECT_THAT(gapsIn("hä-mä-rä", "syllable"), UnorderedElementsAre("__märä", "hämä__"));
    // A word of one syllable cannot lose a whole one, so a single letter is left out instead.
    EXPECT_THAT(gapsIn("tie", "syllable"), UnorderedElementsAre("_ie", "ti_"));
}

TEST(EditDistance, CountsCharactersNotBytes) {
    EXPECT_EQ(PimoraWordAdaptation::LevenshteinDistance("kitten", "sitting"), 3);
    // Each ä is two bytes in UTF-8, so a distance over bytes would be 4 here, and 3 for "yö"
    // below.
    EXPECT_EQ(PimoraWordAdaptation::LevenshteinDistance("sää", "saa"), 2);
    EXPECT_EQ(PimoraWordAdaptation::LevenshteinDistance("", "yö"), 2);
}

}
