/*
 * Plays through small level lists with the level choosers of several editions and compares the
 * order in which levels are offered. A test starts an edition with its levels, adjusts the
 * settings or progress it needs, then walks: levels named in the second argument of `Walk` fail,
 * the others pass. A walk ends early when nothing is offered, so a short result also shows that
 * the chooser ran out. `Offer` looks at the next choice without playing it, and progress carries
 * over between calls until `NewPlayer`.
 */
#include "content/ChooserFixture.h"
#include "content/choosers/EditionChoosers.h"
#include "content/choosers/SwissGermanLevelChooser.h"
#include "content/params/ModuleParams.h"
#include "player/records/AnalysisData.h"

namespace WendraGame {
namespace {

using testing::AnyOf;
using testing::Each;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::StartsWith;
using DefaultChooser = ChooserFixture;
using StudyChooser = ChooserFixture;
using SupportChooser = ChooserFixture;
using EditionChooser = ChooserFixture;

TEST_F(DefaultChooser, WalksTheFileInOrderAndThenOffersRandomPractice) {
    Start(GameID::WendraGame_French, {"A:0" + PLACEHOLDER, "A:1", "A:Off\ninactive: true\nlevelIntention: DEMO",
                                      "B:Story\ntemplate: StoryGame", "B:2"});
    EXPECT_THAT(Walk(2, {"A:1"}), ElementsAre("A:1", "A:1"));
    // The failed A:1 is offered again until it passes. The placeholder and the inactive level are
    // passed over, and the random practice that follows leaves out the story too.
    EXPECT_THAT(Walk(3), ElementsAre("A:1", "B:Story", "B:2"));
    EXPECT_THAT(Walk(30), Each(AnyOf("A:1", "B:2")));
    // The game is picked for the offered level, while the one in the list stays generic and can
    // become another game next time.
    EXPECT_TRUE(Level("A:1").IsGeneric());
    EXPECT_THROW(Chooser().FindNextPlayLevels(1, modules, {"A:1"}), NotSupportedException);
}

TEST_F(DefaultChooser, OffersAGenericLevelAsDifferentGamesThatKeepItsOwnSettings) {
    Start(GameID::WendraGame_French, {"A:1\nmaximumTrialCount: 3"});
    GameSettings::levelSelection->levelStreamName = "A";

    std::set<IngameModule> games;
    const LevelList offer = Offer(20);
    for (const auto& level : offer) {
        games.insert(level->moduleSettings().gameModule);
        EXPECT_EQ(level->adaptationSettings().maximumTrialCount, 3);
    }
    // Twenty were asked for, but the offer stops at nine: equal counts of levels and games mean
    // that no game comes twice.
    EXPECT_EQ(offer.size(), 9u);
    EXPECT_EQ(games.size(), 9u);
}

TEST_F(DefaultChooser, TheGateRefusesDisallowedPrefixesAndContentBeyondTheChild) {
    const std::string limit = "\ntemplate: ClassicGame\nmoduleParams: DimensionLimit=";
    Start(GameID::WendraGame_French,
          {"Words:1", "Words2:1", "B:Hard\ntemplate: ClassicGame", "B:Typo" + limit + "Letter"});
    // Set in code because `|` separates parameters in a levels file and would cut this value
    // apart.
    Level("B:Hard").moduleSettings().AddModuleParam(BaseModuleParams::DimensionLimit, "Letters|50,Words|10");

    // The prefix is compared without regard to case, and its colon keeps it from matching the
    // stream Words2.
    Progress().SetSetting(ProgressID::disallowedLevels, Strings{"words:"});
    EXPECT_FALSE(DefaultLevelChooser::IsLevelAllowed("Words:1"));
    EXPECT_TRUE(DefaultLevelChooser::IsLevelAllowed("Words2:1"));

    EXPECT_FALSE(DefaultLevelChooser::IsLevelAllowed("B:Hard"));
    auto& states = PlayerHandler::CurrentPlayer()->analysisData()->DimensionAdaptationStates();
    // Only the last number differs between the two states: 9 falls short of `Words|10`, while 10
    // is enough. With no state at all, as just above, the level is refused.
    states.push_back({.dimensions = {0, 50, 0, 9}});
    EXPECT_FALSE(DefaultLevelChooser::IsLevelAllowed("B:Hard"));
    states.push_back({.dimensions = {0, 50, 0, 10}});
    EXPECT_TRUE(DefaultLevelChooser::IsLevelAllowed("B:Hard"));

    // A limit that cannot be read is reported and then does not hold the level back.
    harness.ExpectError("Invalid dimension limit");
    EXPECT_TRUE(DefaultLevelChooser::IsLevelAllowed("B:Typo"));
}

TEST_F(StudyChooser, AFailedLevelWaitsForTheEndOfItsStreamAndIsDroppedInTheEnd) {
    Start(GameID::WendraLearn_SwissGerman,
          {"Assessment 1:T", "S:Hard\nskipLevelAfterTries: 2", "S:Gap" + PLACEHOLDER, "S:Easy", "T:Last"});
    // S:Hard gets its two tries, waits until S:Easy is done, gets two more and is then given up.
    // The failed assessment is not repeated at all.
    EXPECT_THAT(Walk(20, {"Assessment 1:T", "S:Hard"}),
                ElementsAre("Assessment 1:T", "S:Hard", "S:Hard", "S:Easy", "S:Hard", "S:Hard", "T:Last"));
    EXPECT_FALSE(Chooser().NeedToAlwaysHaveLevels());
    EXPECT_FALSE(Chooser().CanSkipLevelsAfterTries());
}

const std::vector<std::string> STUDY_LEVELS = {
    "Pretest:LetterSound 1",
    "Pretest:LetterSound 2",
    "Pretest:WordRecognition",
    "Pretest:WritingTest",
    "Pretest:ReadingTest",
    "Pretest:PhonologyTest",
    "StoryRewards:Story\ntemplate: StoryGame\ninactive: true",
    "Stream 0:L",
    "Stream 1:L",
    "Stream 5:L",
    "Stream 10:L",
};

TEST_F(StudyChooser, PretestScoresDecideTheFirstStream) {
    // Each row lists the scores in the order the pretests are offered and ends where the pretest
    // ends: after a 15 in the fourth, no fifth is given. Rows that differ by one mark a limit,
    // such as 49 against 48 in the fifth for Stream 10 or Stream 5, and, after a 5 in the first, 8
    // against 7 in the second for Stream 1 or Stream 0.
    const std::pair<std::vector<int>, std::string> cases[] = {
        {{6, 0, 12, 16, 49}, "Stream 10:L"},
        {{6, 0, 12, 16, 48}, "Stream 5:L"},
        {{6, 0, 12, 15}, "Stream 5:L"},
        {{6, 0, 12, 8}, "Stream 1:L"},
        {{6, 0, 11}, "Stream 1:L"},
        {{6, 0, 7, 8}, "Stream 1:L"},
        {{5, 8}, "Stream 1:L"},
        {{5, 7}, "Stream 0:L"},
    };
    Start(GameID::VisperaNewGame, STUDY_LEVELS);
    for (const auto& [scores, firstLevel] : cases) {
        NewPlayer();
        for (const int score : scores) {
            const Strings offer = Names(Offer());
            // Stops the test if the pretest ends before the row's scores are used up.
            ASSERT_THAT(offer, ElementsAre(StartsWith("Pretest:")));
            Play(offer[0], true, score);
        }
        EXPECT_EQ(Offer()[0]->FullName(), firstLevel) << testing::PrintToString(scores);
    }
}

TEST_F(StudyChooser, AReaderGetsAStoryEveryFourthTryAndRandomLevelsAtTheEnd) {
    Start(GameID::VisperaNewGame, STUDY_LEVELS);
    for (const int score : {6, 0, 12, 15})
        Play(Offer()[0]->FullName(), true, score);
    Play("Some demo", true);

    // The story is inactive, so it comes only as a reward, in the last place of the offer.
    EXPECT_THAT(Names(Offer(3)), ElementsAre("Stream 5:L", "Stream 5:L", "StoryRewards:Story"));
    Play("Stream 5:L", true);
    EXPECT_THAT(Names(Offer(3)), ElementsAre("Stream 10:L", "Stream 10:L", "Stream 10:L"));

    const Strings rest = Walk(20);
    EXPECT_EQ(rest.size(), 20u);
    // Streams 0 and 1, which the pretest skipped, stay out of the random levels as well.
    EXPECT_THAT(rest, Each(AnyOf("Stream 5:L", "Stream 10:L")));
}

TEST_F(SupportChooser, SupportLevelsFollowOnlyALevelThatWasFailedTooOften) {
    const std::string support = "\nisSupportLevel: true";
    Start(GameID::WendraLearn_SwissGerman_Vispera,
          {"S:A\nskipLevelAfterTries: 2", "S:A1" + support, "S:A2" + support, "S:B", "S:B1" + support, "T:C"});
    EXPECT_THAT(Walk(20), ElementsAre("S:A", "S:B", "T:C"));

    NewPlayer();
    // Two failures use up the tries of S:A and bring in its support levels. S:B passes, so S:B1 is
    // left out.
    EXPECT_THAT(Walk(20, {"S:A"}), ElementsAre("S:A", "S:A", "S:A1", "S:A2", "S:B", "T:C"));

    NewPlayer();
    Chooser<SwissGermanLevelChooser>().ForceAllSupportLevels = false;
    // Without the force, one passed support level is enough and S:A2 is skipped.
    EXPECT_THAT(Walk(20, {"S:A"}), ElementsAre("S:A", "S:A", "S:A1", "S:B", "T:C"));
}

TEST_F(EditionChooser, SecondLanguageLearnersGetAStoryWithEveryThirdLevel) {
    Start(GameID::Kelvast, {"Practice:1", "Practice:Off\ninactive: true", "Practice:2", "Practice:3", "Practice:4",
                            "StoryRewards:Story\ntemplate: StoryGame"});
    Chooser<KelvastLevelChooser>().ReloadLevels();

    EXPECT_THAT(Walk(2), ElementsAre("Practice:1", "Practice:2"));
    EXPECT_THAT(Names(Offer(3)), ElementsAre("Practice:3", "Practice:3", "StoryRewards:Story"));
    EXPECT_THAT(Walk(9), ElementsAre("Practice:3", "Practice:4"));
    // Levels asked for by name come in the order of the request, not of the file, even when
    // already passed.
    EXPECT_THAT(Names(Chooser().FindNextPlayLevels(1, modules, {"Practice:2", "Practice:1"})),
                ElementsAre("Practice:2"));
}

TEST_F(EditionChooser, ThePreAssessmentComesFirstAndTheAssessmentReturnsAtIntervals) {
    Start(GameID::WendraGame_Norwegian,
          {"Practice:1", "Practice:2", "Pre-Assessment:Gap" + PLACEHOLDER, "Pre-Assessment:1", "Pre-Assessment:2"});
    GameSettings::levelSelection->assessmentStreamName = "Pre-Assessment";
    GameSettings::levelSelection->repeatAssessmentAfterLevels = 6;

    EXPECT_THAT(Walk(2), ElementsAre("Pre-Assessment:1", "Pre-Assessment:2"));
    // The two assessment levels count towards the interval: 2 + 4 = 6 levels played, so the
    // assessment is due in the next offer.
    EXPECT_THAT(Walk(4), Each(StartsWith("Practice:")));

    const LevelList offer = Offer(3);
    ASSERT_THAT(Names(offer), ElementsAre("Pre-Assessment:1"));
    EXPECT_TRUE(offer[0]->IsFromLevelQueue);
    // The offered level stays in the queue until it is played.
    EXPECT_THAT(Progress().GetSetting<Strings>(ProgressID::levelQueue),
                ElementsAre("Pre-Assessment:1", "Pre-Assessment:2"));
}

TEST_F(EditionChooser, AnUnfinishedAssessmentLeavesTheQueueAsItWas) {
    Start(GameID::WendraGame_Norwegian, {"Tests:1", "Tests:2"});
    GameSettings::levelSelection->assessmentStreamName = "Tests";
    Progress().SetSetting(ProgressID::levelQueue, Strings{"Other:1"});
    // Tests:2 is still unplayed, so the assessment is not finished and must not be queued again
    // over Other:1.
    Play("Tests:1", true);

    EXPECT_FALSE(Chooser<GeneralDimensionLevelChooser>().QueueAssessmentLevels());
    EXPECT_THAT(Progress().GetSetting<Strings>(ProgressID::levelQueue), ElementsAre("Other:1"));
}

TEST_F(EditionChooser, APassedLevelComesBackAfterSixHoursOrAReset) {
    Start(GameID::Saravo, {"S:Gap" + PLACEHOLDER, "S:1\ntemplate: StoryGame", "S:2\ntemplate: StoryGame"});
    EXPECT_THAT(Walk(9), ElementsAre("S:1", "S:2"));

    // One minute short of six hours; the next step makes it exactly six, which is already enough.
    WallClock::Advance(6 * 3600 - 60);
    EXPECT_THAT(Offer(), IsEmpty());
    WallClock::Advance(60);
    EXPECT_THAT(Walk(9), ElementsAre("S:1", "S:2"));

    Chooser<SaravoLevelChooser>().Reset();
    EXPECT_THAT(Names(Offer()), ElementsAre("S:1"));
}

TEST_F(EditionChooser, PerformanceCoversThePresentSittingAndSkipsLogsWithoutTrials) {
    MiniLogs& logs = *PlayerHandler::CurrentPlayer()->MiniLogs();
    EXPECT_EQ(OptimalLevelChooser::CalculatePerformance(logs, 10, 15), 100);

    AddMiniLog("Before the break", 60, {false});
    AddMiniLog("Half", 30, {true, false});
    AddMiniLog("Left at once", 20, {});
    AddMiniLog("Perfect", 10, {true});
    // The mean of the logs' own scores, (50 + 100) / 2, not 2 right out of 3 trials. Counting the
    // log before the break would give 50.
    EXPECT_EQ(OptimalLevelChooser::CalculatePerformance(logs, 10, 15), 75);
    EXPECT_EQ(OptimalLevelChooser::CalculatePerformance(logs, 1, 15), 100);

    Start(GameID::WendraGame_French, {"A:1", "A:2"});
    GameSettings::levelSelection->levelChooser = std::make_shared<OptimalLevelChooser>();
    EXPECT_THAT(Walk(2), ElementsAre("A:1", "A:2"));
}

}
}
