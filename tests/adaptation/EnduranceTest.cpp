/*
 * Plays adaptations for ten thousand trials each to see that they neither run out of trials nor
 * offer an unfit distractor. PlayTrials starts levels through a callback, finishes each one before
 * starting another, and stops at the first level without trials, so a count below the goal means
 * that the content ran dry. One suite feeds small lists written into the files and the level
 * content, the other cycles through the levels an edition ships. Player knowledge carries over
 * from level to level within a run, so late levels are played by a child who has already learned
 * much.
 */
#include "AdaptationTest.h"
#include "adaptation/AdaptationFinder.h"
#include "adaptation/distractors/DravikDistractorGenerators.h"
#include "adaptation/distractors/FinnishWordDistractorGenerator.h"
#include "content/GameLevels.h"
#include "core/ResourceList.h"
#include "engine/resources/Resources.h"
#include "shell/settings/GameSettings.h"

namespace WendraGame {

namespace {

// The goal is checked with "at least", since a run stops between levels: 9,999 trials played still
// start another level, which may bring the total to 10,039.
constexpr int TRIALS = 10'000;
// Caps one level's trials, so reaching the goal takes 250 levels or more.
constexpr int LONGEST_LEVEL = 40;
// GoogleTest puts this name into the test's own name, so a failure shows the adaptation instead of
// an index.
constexpr auto NameOfCase = [](const auto& info) { return EnumName(info.param); };

/// Adaptations that pick their own distractors from a plain list of items.
const std::set CHOOSERS{AdaptationType::LetterAdaptation,           AdaptationType::DimensionAdaptation,
                        AdaptationType::GeneralDimensionAdaptation, AdaptationType::DravikDimensionAdaptation,
                        AdaptationType::PseudoRandomAdaptation,     AdaptationType::VariableLengthLevelAdaptation,
                        AdaptationType::PictureMatchingAdaptation,  AdaptationType::PimoraWordAdaptation,
                        AdaptationType::PimoraFluencyAdaptation,    AdaptationType::AuditoryDurationAdaptation};
/// Adaptations that show what the content lists, or its parts.
const std::set SEQUENCERS{AdaptationType::GroupedSetsAdaptation, AdaptationType::WordFormingAdaptation,
                          AdaptationType::WritingMissingPartAdaptation};

}

class Endurance : public AdaptationTest {
protected:
    /// Plays level after level, and returns how many trials they gave before one gave none.
    int PlayTrials(const std::function<std::shared_ptr<AdaptationBase>()>& startLevel, int wanted) {
        // Some wrong answers are needed to bring repeats and lost knowledge into the run; a child
        // who is always right would not reach them.
        const SimulatedChild child(SimulatedChild::RightWithChance(0.85f));
        int played = 0;
        // Stops after the first level with a failed check, which keeps one fault from being
        // reported thousands of times.
        while (played < wanted && !HasFailure()) {
            const auto adaptation = startLevel();
            const auto trials = child.Play(*adaptation, LONGEST_LEVEL);
            // The result is dropped; what matters is that the call works on a level just played
            // and not yet ended.
            adaptation->GetScheduleTrainingLevel();
            adaptation->EndAdaptation(nullptr, LevelResult::Passed);
            // Comes after EndAdaptation, so a level without trials is ended too.
            if (trials.empty()) break;
            played += static_cast<int>(trials.size());
            for (const TrialPtr& trial : trials)
                CheckDistractors(*trial, adaptation->levelSettings().adaptationSettings.adaptation);
        }
        return played;
    }

    // Returns nothing because the fatal assertion needs a void function. That assertion leaves
    // this function only; the caller's loop stops through HasFailure.
    static void CheckDistractors(const Trial& trial, AdaptationType type) {
        if (!CHOOSERS.contains(type)) return;
        ASSERT_TRUE(trial.firstTarget());
        // Texts are compared as displayed, so a distractor that looks the same as the target fails
        // even if it is another item. The word rules get the text in lower case.
        for (const std::string& text : Texts(trial.GetDistractors())) {
            EXPECT_NE(text, trial.firstTarget()->RichText()) << trial.ToString();
            EXPECT_FALSE(IsForbidden(Text::ToLower(text), type)) << text;
        }
    }

    /// Each generator that makes up words knows those of its own language.
    static bool IsForbidden(const std::string& word, AdaptationType type) {
        using Finnish = FinnishWordDistractorGenerator;
        // Dravik words follow rules of their own and must not reach the Finnish ones below.
        if (type == AdaptationType::DravikDimensionAdaptation)
            return !DravikWordDistractorGenerator::IsOKDist(word, "", {});
        // Choosers outside these four types, LetterAdaptation for example, have no forbidden words
        // and are checked only against the target's text.
        const bool makesFinnish =
            type == AdaptationType::DimensionAdaptation || type == AdaptationType::PimoraWordAdaptation ||
            type == AdaptationType::PimoraFluencyAdaptation || type == AdaptationType::AuditoryDurationAdaptation;
        return makesFinnish && (Finnish::Unacceptable(word) || !Finnish::IsAllowed(word));
    }
};

class EveryAdaptation : public Endurance, public testing::WithParamInterface<AdaptationType> {
protected:
    /// The engines that read content of the edition get the same items there.
    int PlayOn(const std::string& letters, const std::string& syllables, const std::string& words) {
        // The same items are written in several layouts because the engines read different files:
        // letters one to a line, syllables and words behind a pattern label, and word contents
        // without dashes.
        const std::string letterLines = Text::Replace(letters, " ", "\n");
        const std::string plainWords = StripDashes(words);
        // An empty list gives an empty file. With the label always added, "CVC " would stand there
        // as a line and the test without content would not be empty.
        UseFiles({{"levels/letters.txt", letterLines},
                  {"levels/syllables.txt", syllables.empty() ? "" : "CVC " + syllables},
                  {"levels/words.txt", words.empty() ? "" : "CVC-CV " + words},
                  {"levels/letter_contents.txt", letters},
                  {"levels/syllable_contents.txt", syllables},
                  {"levels/word_contents.txt", plainWords},
                  {"levels/dimensions.txt", "A|levels/letters.txt\nB|levels/word_contents.txt"},
                  {"levels/irregular1.txt", ""},
                  {"levels/irregular2.txt", ""}});
        // GeneralDimensionAdaptation starts with no level content, so its items have to come from
        // the content files.
        const bool readsLevel = GetParam() != AdaptationType::GeneralDimensionAdaptation;
        // With no words given, the letters stand in for them, so the one-item test hands "a" to
        // the word adaptations as well.
        const bool wantsLetters = GetParam() == AdaptationType::LetterAdaptation || words.empty();
        const auto content = Text::SplitWords(!readsLevel ? "" : wantsLetters ? letters : words);
        // The lambda refers to the local content, which is fine because PlayTrials has finished
        // with it before this function returns.
        return PlayTrials([&] { return StartLevel(GetParam(), content); }, TRIALS);
    }
};

// The words mix one-letter syllables (o-to), a long word of five parts, a doubled vowel (ää-li)
// and a word with no dash.
TEST_P(EveryAdaptation, LastsOnAwkwardContent) {
    EXPECT_GE(PlayOn("a i s t k u o l ä r e g", "tik sit ka st", "kas-ka o-to st-ra-te-gi-a ku-ti ää-li kok"), TRIALS);
}

// No second item exists to serve as a distractor, yet the trials must go on.
TEST_P(EveryAdaptation, LastsOnOneItem) {
    EXPECT_GE(PlayOn("a", "", ""), TRIALS);
}

// The first level gives no trial, so PlayTrials breaks off with a count of 0.
TEST_P(EveryAdaptation, GivesNoTrialWithoutContent) {
    EXPECT_EQ(PlayOn("", "", ""), 0);
}

// The sets above drive these suites: a type added to CHOOSERS is both played here and held to the
// distractor checks, while one added to SEQUENCERS is only played.
INSTANTIATE_TEST_SUITE_P(Choosers, EveryAdaptation, testing::ValuesIn(CHOOSERS), NameOfCase);
INSTANTIATE_TEST_SUITE_P(Sequencers, EveryAdaptation, testing::ValuesIn(SEQUENCERS), NameOfCase);

class ShippedContent : public Endurance, public testing::WithParamInterface<GameID> {};

TEST_P(ShippedContent, EveryAdaptationLastsThroughItsLevels) {
    // The edition's settings are loaded first, since the lookup of the levels and the level list
    // below are meant for that edition.
    GameSettings::LoadSettings(GetParam());
    ResourceList::DeInit();
    if (!Resources::Find(GameLevels::LevelsResourcePath)) GTEST_SKIP() << "The edition ships no levels";
    GameLevels::CreateInstance();

    std::map<AdaptationType, LevelList> levelsByType;
    for (const auto& level : GameLevels::Instance().GetLevelList()) {
        // A level without settings names no adaptation and cannot be grouped.
        if (level->settings) levelsByType[level->adaptationSettings().adaptation].push_back(level);
    }
    // With no groups the loop below would check nothing and the test would pass.
    ASSERT_FALSE(levelsByType.empty());
    for (const auto& [type, levels] : levelsByType) {
        if (!AdaptationFinder::HasAdaptationClass(type)) continue;
        SCOPED_TRACE(EnumName(type));
        // Each type begins with a new player, so knowledge gained under one adaptation does not
        // ease the next.
        NewPlayer();
        // Later levels may rightly have nothing to ask of a child who knows no letters.
        Know(Text::Units("abcdefghijklmnopqrstuvwxyzåäö"), type == AdaptationType::LetterAdaptation ? 0 : 5);
        size_t next = 0;
        // Goes round the levels in order: with three levels the indexes run 0, 1, 2, 0. Each start
        // gets a deep copy, because the listed level will be used again.
        const auto startNext = [&] {
            return AdaptationBase::CreateAdaptationInstance(levels[next++ % levels.size()]->DeepCopy());
        };
        const int played = PlayTrials(startNext, TRIALS);
        // Stores the count in the test report, also when the check passes.
        RecordProperty(EnumName(type), played);
        // Once a level has started, next already points past it, so next - 1 names the last one:
        // after 7 starts over 3 levels that is index 6 % 3 = 0.
        EXPECT_GE(played, TRIALS) << levels[(next - 1) % levels.size()]->FullName() << " gave no trial";
    }
}

INSTANTIATE_TEST_SUITE_P(Endurance, ShippedContent, testing::Values(GameID::Pimora, GameID::WendraLearnEditable),
                         NameOfCase);

}
