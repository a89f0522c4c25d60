/*
 * Checks which levels the choosers offer as known letters, word index, counters and reading level
 * change. The fixture's constructor loads a small set of level definitions and neutral settings;
 * the setters then alter stored progress, and Offer returns what the current chooser picks from
 * it. Progress carries over within a test, so later expectations build on earlier steps. Random
 * picks are either matched by stream prefix or drawn many times by LastLevelShares and compared as
 * frequencies.
 */
#include "content/ChooserFixture.h"
#include "content/ProgressCounters.h"
#include "content/choosers/PimoraLevelChooser.h"
#include "player/alerts/PlayerAlerts.h"

namespace WendraGame {
namespace {

using testing::Each;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::StartsWith;

class BeginnerChooser : public ChooserFixture {
protected:
    // A share near 0.5 has a standard error of sqrt(0.25 / 2500) = 0.01, so TOLERANCE is three
    // standard errors wide. Halving it would need four times as many draws.
    static constexpr int DRAWS = 2500;
    static constexpr float TOLERANCE = 0.03f;

    BeginnerChooser() {
        Start(GameID::Pimora, {"Practice:1\nprogressType: 0", "Practice:2\nprogressType: 0", "Practice:Writing",
                               "Words:Common\nlevelProbabilityMultiplier: 3\nprogressType: 1", "Words:Writing",
                               "Words:Synonyms", "Fluency:1\nprogressType: 2", "DurationPractice:1"});
        // With progress collection on, an offer gains extra levels at its end, which would change
        // the last level that LastLevelShares counts.
        GameSettings::adventureMapSettings.collectProgress = false;
        SetReadingLevel(ReadingLevelSetting::Automatic);
        KnowLetters(0);
    }

    static void SetWordIndex(int index) {
        Progress().PutToDictionary(ProgressID::PimoraWordAdaptationIndex, std::string("words"), index);
    }
    static void SetReadingLevel(ReadingLevelSetting setting) {
        Progress().SetSetting(ProgressID::readingLevelSetting, setting);
    }
    static void SetCounter(int type, int value) {
        Progress().PutToDictionary(ProgressID::ProgressFeedback, type, value);
    }

    /// How often each level, and each stream, is the last of an offer.
    std::map<std::string, float> LastLevelShares(int count) {
        // Each draw counts under two names: 938 draws of "Words:Common" add about 0.375 to that
        // key and as much to "Words". A level that was never drawn has no entry, and operator[]
        // then yields exactly 0.
        std::map<std::string, float> shares;
        for (int i = 0; i < DRAWS; ++i) {
            // The offer must not be empty here, as back() needs an element.
            const auto level = Offer(count).back();
            shares[level->FullName()] += 1.0f / DRAWS;
            shares[level->StreamName()] += 1.0f / DRAWS;
        }
        return shares;
    }
};

TEST_F(BeginnerChooser, TheOfferFollowsAChildFromLettersToFluency) {
    EXPECT_FALSE(Chooser().CanRead(ContentType::Letters));
    KnowLetters(2);
    EXPECT_TRUE(Chooser().CanRead(ContentType::Letters));
    EXPECT_THAT(Names(Offer(3)), ElementsAre(StartsWith("Practice"), StartsWith("Practice"), StartsWith("Practice")));

    KnowLetters(4);
    SetWordIndex(6);
    EXPECT_TRUE(Chooser().CanRead(ContentType::Words));
    EXPECT_FALSE(Chooser().CanRead(ContentType::Sentences));
    EXPECT_THAT(Names(Offer(3)), ElementsAre(StartsWith("Practice"), StartsWith("Words"), StartsWith("Words")));

    Progress().SetSetting(ProgressID::AuditoryDurationAnswerHistory, std::vector<bool>(6, true));
    SetWordIndex(300);
    EXPECT_TRUE(Chooser().CanRead(ContentType::Sentences));
    // The argument is not the length of the offer: asking for one level gives two here.
    EXPECT_THAT(Names(Offer(1)), ElementsAre(StartsWith("Words"), StartsWith("Practice")));

    SetWordIndex(750);
    EXPECT_THAT(Names(Offer(2)), ElementsAre(StartsWith("Words"), "Fluency:1"));
}

TEST_F(BeginnerChooser, DrawsMatchTheKnownLettersAndTheLevelsWeights) {
    KnowLetters(3);
    auto shares = LastLevelShares(2);
    EXPECT_NEAR(shares["Practice"], 0.5, TOLERANCE);
    // Within the half that goes to Words, the multiplier 3 stands against 1 for Writing, giving
    // 0.375 and 0.125.
    EXPECT_NEAR(shares["Words:Common"], 0.5 * 3 / 4, TOLERANCE);
    EXPECT_NEAR(shares["Words:Writing"], 0.5 * 1 / 4, TOLERANCE);
    EXPECT_EQ(shares["Words:Synonyms"], 0);

    SetReadingLevel(ReadingLevelSetting::Words);
    SetCounter(ProgressCounters::WORDS, 50);
    // The multipliers 3 and 1 are still in play; 10/14, about 0.71, is the share of a weight of 10
    // beside them.
    EXPECT_NEAR(LastLevelShares(2)["Words:Synonyms"], 10.0 / 14, TOLERANCE);
}

TEST_F(BeginnerChooser, FluencyGrowsWithTheWordIndex) {
    SetReadingLevel(ReadingLevelSetting::Letters);
    SetWordIndex(400);
    EXPECT_NEAR(LastLevelShares(3)["Fluency"], 0.3, TOLERANCE);
}

TEST_F(BeginnerChooser, DurationPracticeGrowsWithMistakesAndAlerts) {
    KnowLetters(4);
    SetWordIndex(200);
    EXPECT_NEAR(LastLevelShares(1)["DurationPractice"], 0.1, TOLERANCE);

    // The alert stays set for the rest of the test, so the 0.5 below is reached with alert and
    // wrong answers together.
    PlayerHandler::CurrentPlayer()->Alerts()->SetAlert("doubleLetter", std::make_shared<Alert>());
    EXPECT_NEAR(LastLevelShares(1)["DurationPractice"], 0.2, TOLERANCE);

    Progress().SetSetting(ProgressID::AuditoryDurationAnswerHistory, std::vector<bool>(6, false));
    EXPECT_NEAR(LastLevelShares(1)["DurationPractice"], 0.5, TOLERANCE);

    // A low word index overrides both: the share must be exactly 0, not merely small.
    SetWordIndex(30);
    EXPECT_EQ(LastLevelShares(1)["DurationPractice"], 0);

    SetReadingLevel(ReadingLevelSetting::AuditoryDuration);
    const LevelList offer = Offer(3);
    // Three levels are asked for but the stream holds one, and it is not repeated. The assertion
    // must stop the test on failure because offer[0] is read next.
    ASSERT_THAT(Names(offer), ElementsAre("DurationPractice:1"));
    EXPECT_FALSE(offer[0]->IsGeneric());
}

TEST_F(BeginnerChooser, AnOfferAlwaysHoldsALevelThatFillsAProgressBar) {
    GameSettings::adventureMapSettings.collectProgress = true;
    SetCounter(ProgressCounters::LETTERS, 4);
    // One level is asked for; Words:Common, the only Words level with a progressType, is added
    // behind it.
    EXPECT_THAT(Names(Offer(1)), ElementsAre(StartsWith("Practice"), "Words:Common"));

    SetCounter(ProgressCounters::WORDS, 40);
    EXPECT_THAT(Names(Offer(1)), ElementsAre(StartsWith("Practice"), "Words:Common", "Fluency:1"));

    SetCounter(ProgressCounters::WORDS, 50);
    SetCounter(ProgressCounters::FLUENCY, 20);
    // With these counters neither Words:Common nor Fluency:1 is added any more.
    EXPECT_THAT(Names(Offer(1)), ElementsAre(StartsWith("Practice")));
}

TEST_F(BeginnerChooser, MissingStreamsAndRestrictionsOnlyShrinkTheOffer) {
    EXPECT_THAT(Names(Chooser().FindNextPlayLevels(3, modules, {"Practice:2"})), ElementsAre("Practice:2"));
    Load("");
    EXPECT_THAT(Offer(3), IsEmpty());
}

TEST_F(BeginnerChooser, TheWritingVariantFollowsTwoReadingLevelsWithWriting) {
    // Replacing the chooser after the constructor has run keeps the levels loaded there and
    // changes only how they are picked.
    GameSettings::levelSelection->levelChooser =
        std::make_shared<MorvelLevelChooser>("Practice", "Words", "Fluency", "DurationPractice");
    AddMiniLog("Practice:1", 3, {true});
    EXPECT_EQ(Offer(3).size(), 3u);
    AddMiniLog("Practice:2", 2, {true});
    // The second logged Practice level narrows the offer to the writing level alone; logging that
    // one brings back the full three.
    EXPECT_THAT(Names(Offer(3)), ElementsAre("Practice:Writing"));
    AddMiniLog("Practice:Writing", 1, {true});
    EXPECT_EQ(Offer(3).size(), 3u);
}

using EasyWordChooser = ChooserFixture;

// The alias uses the bare fixture, so nothing is loaded until the test calls Start itself.
TEST_F(EasyWordChooser, WordsJoinTheOfferOnceMostLettersAreKnown) {
    Start(GameID::Dravik, {"letters:1", "letters:2", "letters:3", "words:1", "words:2"});
    KnowLetters(2);
    EXPECT_THAT(Names(Offer(3)), Each(StartsWith("letters")));

    KnowLetters(4);
    const LevelList offer = Offer(3);
    // Both words levels are taken and one letters level fills the third place; their order is left
    // open.
    EXPECT_THAT(Names(offer), testing::UnorderedElementsAre(StartsWith("letters"), "words:1", "words:2"));
    for (const auto& level : offer)
        EXPECT_FALSE(level->IsGeneric());
}

}
}
