/*
 * Checks how one adaptation shares its trials among letters, syllables and words, and what makes
 * it move on to a harder type. The fixture supplies the three content files, and Start builds a
 * level from them or from sections passed in. State outlives a level in two places: the player's
 * knowledge and progress, and the triggers and limits in GameSettings. Tests rely on this by
 * starting several levels in a row for one player.
 */
#include "adaptation/generaldimension/GeneralDimensionAdaptation.h"
#include "AdaptationTest.h"
#include "player/Player.h"
#include "player/records/PlayerProgress.h"
#include "shell/settings/GameSettings.h"

namespace WendraGame {

class GeneralDimensions : public AdaptationTest {
protected:
    using Adaptation = GeneralDimensionAdaptation;
    using Params = Adaptation::AdaptationParams;

    GeneralDimensions() {
        // "s" stands on two letter lines on purpose, to provoke the duplicate report. Without the
        // repeat, and without the "I" behind the bar, there are eight letters, the base of the
        // percentages below.
        UseFiles({{"levels/letter_contents.txt", "a i s\nl o | I\nm s u e\n"},
                  {"levels/syllable_contents.txt", "sa si la li | ax\nmo mu me lo\n"},
                  {"levels/word_contents.txt", "sol sal mil\nmose lime smil\n"}});
    }

    std::shared_ptr<Adaptation> Start(std::vector<std::string> content = {}) {
        return StartLevel<Adaptation>(AdaptationType::GeneralDimensionAdaptation, std::move(content));
    }

    // Each call plays a new level and ends it as passed, so successive calls continue from what
    // the same player has learned.
    std::vector<ContentType> TypesMet(int trials) {
        const auto adaptation = Start();
        OrderedSet<ContentType> types;
        for (const TrialPtr& trial : ableChild.Play(*adaptation, trials))
            types.insert(trial->contentType);
        adaptation->EndAdaptation(nullptr, LevelResult::Passed);
        return types.ToVector();
    }
};

TEST_F(GeneralDimensions, AChildWhoAnswersWellMovesFromLettersToSyllablesToWords) {
    EXPECT_THAT(TypesMet(400), ElementsAre(ContentType::Letters, ContentType::Syllables, ContentType::Words));
    // These new levels see the progress because it is read from the player, not from the level
    // that was played.
    EXPECT_EQ(Start()->GetPercentageKnown(ContentType::Words), 1);
    EXPECT_EQ(Start()->GetReachedDimension(ContentType::Syllables), 1);
    // Three levels have started by now, yet the duplicate is reported once.
    EXPECT_EQ(harness.CountLogged("Duplicate item s"), 1);
}

TEST_F(GeneralDimensions, EasierTypesKeepTheMoreTrialsTheWorseTheyGo) {
    const float letters = Adaptation::LetterWeight({0.8f, 0.9f});
    // Letters leave 1 - 0.518 = 0.482 for the other types. Syllables take 0.299 of it when the
    // last argument is 0, and the whole 0.482 when it is 0.85.
    EXPECT_NEAR(letters, 0.518, 1e-3);
    EXPECT_NEAR(Adaptation::SyllableWeight({0.5f, 0.8f}, 1 - letters, 0), 0.299, 1e-3);
    EXPECT_NEAR(Adaptation::SyllableWeight({0.5f, 0.8f}, 1 - letters, 0.85f), 0.482, 1e-3);
    // Fully known letters still keep a weight of 0.05, which is why the calls below start from a
    // remainder of 0.95.
    EXPECT_NEAR(Adaptation::LetterWeight({1, 1}), 0.05, 1e-6);
    EXPECT_EQ(Adaptation::SyllableWeight({1, 0.6f}, 0.95f, 0), 0.95f);
    EXPECT_EQ(Adaptation::SyllableWeight({0, 0.9f}, 0.95f, 0), 1.0f / 3);
}

TEST_F(GeneralDimensions, AWordWaitsForItsLettersAndFallsBackToEasierTypes) {
    // The parameter asks for words only, but easier types still come first while a word's letters
    // are unknown.
    SetAdaptationParam(Params::onlyContentsType, ContentType::Words);
    EXPECT_EQ(Start()->GetNextTrial()->contentType, ContentType::Letters);
    // Of the listed syllables only "sa" is made of s and a. Adding l completes "sal", the only
    // listed word made of these three letters.
    Know({"s", "a"});
    EXPECT_EQ(Start()->GetNextTrial()->firstTarget()->name, "sa");
    Know({"l"});
    EXPECT_EQ(Start()->GetNextTrial()->firstTarget()->name, "sal");
}

TEST_F(GeneralDimensions, ThePlayersOwnKnowledgeLimitMayBeStoredAsEitherKindOfNumber) {
    // Two of eight letters give 0.25. Both limits below lie above the stored 5, so the share must
    // drop to 0; a 5.5 cut down to 5 might let the letters count.
    Know({"a", "i"}, 5);
    PlayerProgress& progress = *PlayerKnowledge::Learner().progress();
    EXPECT_EQ(Start()->GetPercentageKnown(ContentType::Letters), 0.25f);
    for (const TaggedValue& limit : {TaggedValue(6), TaggedValue(5.5f)}) {
        progress.SetSetting(ProgressID::adaptationItemKnowledgeLimit, limit);
        EXPECT_EQ(Start()->GetPercentageKnown(ContentType::Letters), 0);
    }
}

TEST_F(GeneralDimensions, ALevelsOwnSectionsServeThatLevelOnly) {
    // The lost child keeps missing, so the same target returns. The next level must ask "a" again,
    // which shows that x and y did not stay behind.
    EXPECT_THAT(Targets(lostChild.Play(*Start({"Letters", "x y", "Words", "xy yx"}), 5)), Each("x"));
    EXPECT_THAT(Targets(lostChild.Play(*Start(), 5)), Each("a"));
    // Sections have to run from easier to harder; words ahead of letters are refused.
    EXPECT_THROW(Start({"Words", "xy", "Letters", "x"}), ArgumentException);
}

TEST_F(GeneralDimensions, AFailedTrialCountsOnceItsRepeatsAreSpent) {
    settings.adaptationSettings.trialCount = 2;
    // Without the parameter, failures never use up the two trials and play stops at the cap of 50.
    // With two repeats allowed, each trial takes 1 + 2 showings, so the level ends after 2 * 3 =
    // 6.
    EXPECT_EQ(lostChild.Play(*Start(), 50).size(), 50u);
    SetAdaptationParam(Params::forceRepeatsAfterFailure, 2);
    EXPECT_EQ(lostChild.Play(*Start(), 50).size(), 6u);

    const auto adaptation = Start();
    adaptation->GetNextTrial();
    // A canceled trial comes back as a repeat, with tryCount 1, and solving it adds no knowledge.
    adaptation->TrialFinished(TrialResult::Canceled, 0);
    EXPECT_EQ(ableChild.PlayTrial(*adaptation)->tryCount, 1);
    EXPECT_EQ(KnowledgeOf("a"), 0);
}

TEST_F(GeneralDimensions, ATriggerLiftsItsLimitAndActsOnceForEveryPlayer) {
    int fired = 0;
    // The limit on syllables names this trigger and gives way once it has acted. The limit on
    // words waits for "Never:Passed", which does not happen here, so words stay out.
    DimensionTrigger trigger("syllables", ContentType::Letters, 0.6f, -1, {"Training:1"});
    trigger.AddTriggerEnabledListener([&] { fired++; });
    GameSettings::dimensionSettings->AddDimensionTrigger(trigger);
    GameSettings::dimensionSettings->AddDimensionLimit({ContentType::Syllables, 0, {{"syllables"}}});
    GameSettings::dimensionSettings->AddDimensionLimit({ContentType::Words, 0, {}, {"Never:Passed"}});

    // The trigger is shared through GameSettings, but whether it has acted is kept per player: the
    // second child starts with syllables closed again.
    for (int player = 1; player <= 2; player++) {
        PlayerProgress& progress = *NewPlayer().progress();
        TypesMet(1);
        // One trial is too little to fire it, so the count still stands at what earlier players
        // caused.
        EXPECT_EQ(fired, player - 1);
        EXPECT_THAT(TypesMet(100), ElementsAre(ContentType::Letters));
        EXPECT_THAT(TypesMet(200), UnorderedElementsAre(ContentType::Letters, ContentType::Syllables));
        // Three levels have been played for this player, and the count has risen by exactly one.
        EXPECT_EQ(fired, player);
        EXPECT_THAT(*progress.GetList<std::string>(ProgressID::levelQueue), ElementsAre("Training:1"));
    }
}

}
