/*
 * Checks that a flat list of story lines, in which "group:" opens a sentence, comes out as one
 * trial per sentence. The fixture sets a sound folder and lets the log entries for clips that are
 * not found pass, so the tests can look at the items alone. They start a level with StartLevel,
 * draw trials with GetNextTrial or let a simulated child play, and compare items in the short form
 * that Kinds gives.
 */
#include "adaptation/tasks/StoryAdaptation.h"
#include "../AdaptationTest.h"

namespace WendraGame {
namespace {

class StoryTrials : public AdaptationTest {
protected:
    // The clips belong to a course, which this bench does not load; the game's tests hear them.
    void SetUp() override {
        settings.trialSettings.soundFolder = "sound/tarinat/kera";
        harness.AllowError("Sound not found for");
    }

    // Joins text, type and preset sound of an item, with "-" for no preset sound, so that one
    // ElementsAre checks content, role and order together, as in "Kis-sa:SELECTION:Lause1/1".
    static std::vector<std::string> Kinds(const Trial& trial) {
        std::vector<std::string> kinds;
        for (const TrialItemPtr& item : trial.items)
            kinds.push_back(item->RichText() + ":" + EnumName(item->itemType) + ":" +
                            item->presetSoundName.value_or("-"));
        return kinds;
    }

    const std::vector<std::string> story{"group:", R"(kuva image="graphics/story/cat")",  "Kis-sa", "nä-kee",
                                         "group:", R"(kuva image="graphics/story/yarn")", "Ke-rä",  "vie-rii"};
};

TEST_F(StoryTrials, EachGroupIsASentenceWhosePictureCountsAsItsFirstItem) {
    const auto adaptation = StartLevel(AdaptationType::StoryAdaptation, story);
    EXPECT_EQ(adaptation->GetLevelModule(), IngameModule::StoryGame);
    const TrialPtr first = adaptation->GetNextTrial();
    ASSERT_TRUE(first);
    // The picture takes place 0 of the sentence, so the words are numbered from 1; the second
    // sentence starts at 1 again under Lause2.
    EXPECT_THAT(Kinds(*first),
                ElementsAre("kuva:POSTVIEW:-", "Kis-sa:SELECTION:Lause1/1", "nä-kee:SELECTION:Lause1/2"));
    adaptation->TrialFinished(TrialResult::Wrong, 1);
    const TrialPtr second = adaptation->GetNextTrial();
    ASSERT_TRUE(second) << "a wrong or cancelled trial is not asked again";
    EXPECT_THAT(Kinds(*second),
                ElementsAre("kuva:POSTVIEW:-", "Ke-rä:SELECTION:Lause2/1", "vie-rii:SELECTION:Lause2/2"));
}

TEST_F(StoryTrials, AChildHearsEverySentenceOnceAndAnEmptyStoryHasNone) {
    const auto adaptation = StartLevel(AdaptationType::StoryAdaptation, story);
    EXPECT_EQ(adaptation->GetTrialsLeft(true), 0) << "the framework counts the trials";
    EXPECT_EQ(lostChild.Play(*adaptation).size(), 2u);
    // Without a group the first request must already give null, not a trial without items.
    EXPECT_EQ(StartLevel(AdaptationType::StoryAdaptation, {})->GetNextTrial(), nullptr);
}

TEST_F(StoryTrials, AWordWithoutItsClipIsLoggedAndStaysSilent) {
    harness.ExpectError("Sound not found for e in path sound/tarinat/kera/");
    const TrialPtr trial = StartLevel(AdaptationType::StoryAdaptation, {"group:", "e"})->GetNextTrial();
    ASSERT_TRUE(trial);
    EXPECT_FALSE(trial->items[0]->HasItemSound());
}

TEST_F(StoryTrials, TheDemonstrationKeepsItsOwnSoundsAndMakesAPauseOfTwoDashes) {
    // Unlike in the story level, the word gets no Lause name here, and "--" becomes a MODEL item
    // instead of one to select.
    const auto adaptation = StartLevel(AdaptationType::StoryDemoAdaptation, {"group:", "Kissa", "--"});
    const TrialPtr trial = adaptation->GetNextTrial();
    ASSERT_TRUE(trial);
    EXPECT_THAT(Kinds(*trial), ElementsAre("Kissa:SELECTION:-", "--:MODEL:-"));
}

}
}
