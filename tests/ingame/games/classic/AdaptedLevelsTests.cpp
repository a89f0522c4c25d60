/*
 * Plays shipped levels from start to finish with scripted answers and checks what they leave
 * behind: trial counts, feedback, answer history and the record of passed levels. For the first
 * edition a level is found by drawing from the chooser until its name turns up; for the English
 * one it is taken as the next level once those before it are done. A test starts the level, gives
 * a few answers by letter, R for right and W for wrong, and lets PlayToTheEnd give the rest.
 * Counts of the running game are read before the level is left, the duration history and the
 * passed levels after it.
 */
#include "adaptation/AuditoryDurationHistory.h"
#include "adaptation/PlayerKnowledge.h"
#include "content/GameLevels.h"
#include "content/choosers/GenericModuleChooser.h"
#include "ingame/LevelResultStats.h"
#include "ingame/levelsummary/LevelSummaryBase.h"
#include "ingame/trial/TrialCountBehaviour.h"
#include "shell/settings/GameSettings.h"
#include "shell/settings/LevelSelectionSettings.h"
#include "support/game/GameFixture.h"

namespace WendraGame {
namespace {

/// Shipped levels whose adaptations drive the classic games, each played by pointer to its summary.
class AdaptedLevels : public GameFixture {
protected:
    explicit AdaptedLevels(GameID edition = GameID::Pimora) : GameFixture(edition) {}

    /// The level as the edition's chooser offers it to a child who reads at that level.
    std::shared_ptr<GameLevel> Offered(const std::string& name, ReadingLevelSetting setting) {
        progress().SetSetting(ProgressID::readingLevelSetting, setting);
        DefaultGenericModuleChooser games;
        // One draw can miss a level that is on offer, so a name is given up only after 200 draws
        // of 3 levels, at most 600 chances.
        for (int draw = 0; draw < 200; ++draw)
            for (const auto& level : GameSettings::levelSelection->levelChooser->FindNextPlayLevels(3, games))
                if (level->FullName() == name) return level;
        // Throwing ends a test before it can start a level it did not get, and lets the chooser
        // test below check a bare offer with EXPECT_NO_THROW.
        throw InvalidOperationException(name + " is never offered");
    }

    void SeeTheSummaryAndLeave(const std::string& screenshot) {
        WaitUntil([] { return static_cast<bool>(FindComponent<LevelSummaryBase>()); }, "the summary");
        harness.Run(3);
        harness.SaveScreenshot(screenshot);
        LeaveLevel();
    }
};

TEST_F(AdaptedLevels, TheLetterCheckAsksTenLettersAndPassesWhateverTheAnswers) {
    StartLevel(Offered("Practice:Letter check", ReadingLevelSetting::Letters));
    EXPECT_EQ(game().trialCountBehaviour()->GetTrialsLeft(true), 10);
    Play("WRWR");
    harness.Run(0.5);
    harness.SaveScreenshot("lettercheck-trial");
    PlayToTheEnd();
    // WRWR gives 2 right and 2 wrong, and the 6 trials left are answered right: 2 + 6 = 8. A wrong
    // answer uses up its trial here, so right and wrong add up to the 10 trials.
    EXPECT_EQ(game().correctTrialsInLevel(), 8);
    EXPECT_EQ(game().wrongTrialsInLevel(), 2);
    SeeTheSummaryAndLeave("lettercheck-summary");
    EXPECT_EQ(playedLevels().GetTimesPassed("Practice:Letter check"), 1);
    EXPECT_EQ(harness.CountLogged("ERROR"), 0);
}

TEST_F(AdaptedLevels, QuickSyllablesTeachEachSyllableReadAtOnceAndPraiseAFirstQuickLevel) {
    StartLevel(Offered("Fluency:Quick syllables Classic", ReadingLevelSetting::Fluency));
    EXPECT_EQ(game().trialCountBehaviour()->GetTrialsLeft(true), 15);
    EXPECT_EQ(game().activeTrial()->items.size(), 2u);
    Play("RW");
    harness.Run(0.5);
    harness.SaveScreenshot("quicksyllables-trial");
    PlayToTheEnd();
    float learned = 0;
    // The first syllables of the list, which the level walks from the top.
    for (const std::string& syllable :
         {"aa", "ai", "ii", "sa", "si", "as", "is", "sai", "saa", "sii", "ais", "siis", "su", "us", "ui", "au"})
        learned += PlayerKnowledge::GetItemKnowledge(syllable);
    // The sum over the 16 syllables matches the count of right answers when a syllable read right
    // adds 1 and the others add 0. Small whole numbers are exact in a float, so they can be
    // compared without a tolerance.
    EXPECT_EQ(learned, static_cast<float>(game().correctTrialsInLevel())) << "each syllable read right at once";
    EXPECT_EQ(game().wrongTrialsInLevel(), 1);
    EXPECT_TRUE(game().resultStats()->HasFeedback(LevelFeedbackID::GoodSpeed));
    SeeTheSummaryAndLeave("quicksyllables-summary");
}

TEST_F(AdaptedLevels, TheDurationLevelIsOfferedWithAGameAndEveryAnswerJoinsTheHistory) {
    const auto offered = Offered("DurationPractice:Hear the length", ReadingLevelSetting::AuditoryDuration);
    // The trace below names the game module the level came with, so a level still without one must
    // stop the test first.
    ASSERT_FALSE(offered->IsGeneric());
    SCOPED_TRACE(EnumName(offered->moduleSettings().gameModule));

    StartLevel(offered);
    EXPECT_EQ(game().activeTrial()->items.size(), 2u);
    Play("WR");
    harness.Run(0.5);
    harness.SaveScreenshot("duration-trial");
    PlayToTheEnd();
    SeeTheSummaryAndLeave("duration-summary");
    const std::vector<bool> history = AuditoryDurationHistory::GetAnswerHistory();
    ASSERT_EQ(history.size(), 10u);
    // The single W of the script is the only false among the ten answers.
    EXPECT_EQ(std::ranges::count(history, false), 1);
}

/// The reading games' own levels come to a child through the chooser, as the levels above do.
TEST_F(AdaptedLevels, TheChooserOffersTheLevelsOfTheSentenceStoryAndSoundGames) {
    // std::pair turns each literal into a const char*, so names of different lengths share one
    // type and fit in one list.
    for (const auto& [name, setting] : {std::pair("Words:Word groups", ReadingLevelSetting::Words),
                                        std::pair("Words:Hear the word", ReadingLevelSetting::Words),
                                        std::pair("Words:Sentences", ReadingLevelSetting::Words),
                                        std::pair("Words:Story", ReadingLevelSetting::Words),
                                        std::pair("Fluency:Words apart", ReadingLevelSetting::Fluency),
                                        std::pair("Fluency:Extra word", ReadingLevelSetting::Fluency)})
        EXPECT_NO_THROW(Offered(name, setting)) << name;
}

struct EnglishAdaptedLevels : GameFixture {
    EnglishAdaptedLevels() : GameFixture(GameID::WendraLearnEditable) {}
};

TEST_F(EnglishAdaptedLevels, TheSoundCheckFollowsTheFirstSoundsAndIsPlayedToItsSummary) {
    const std::shared_ptr<GameLevel> next = NextAfterTheLevelsBefore("First sounds:Sound check");
    // Stops here if another level comes next, so that the counts below cannot come from the wrong
    // level.
    ASSERT_EQ(next->FullName(), "First sounds:Sound check");
    StartLevel(next);
    EXPECT_EQ(game().activeTrial()->items.size(), 4u);
    Play("RW");
    PlayToTheEnd();
    // The W is one of the ten as well: a wrong answer is not asked again as an extra trial.
    EXPECT_EQ(game().correctTrialsInLevel() + game().wrongTrialsInLevel(), 10);
    // This edition goes on from the ending with no summary.
    LeaveLevel();
    EXPECT_EQ(playedLevels().GetTimesPassed("First sounds:Sound check"), 1);
}

TEST_F(EnglishAdaptedLevels, TheChooserOffersTheLevelsOfTheSentenceStoryAndSoundGamesInTheirTurn) {
    for (const char* name :
         {"Nearly all the letters:Hear the sounds", "Two letters one sound:Build a sentence",
          "Two letters one sound:The cat in the sun", "Reading on:Words apart", "Reading on:Extra word"})
        EXPECT_EQ(NextAfterTheLevelsBefore(name)->FullName(), name) << "the course walks its levels in file order";
}

}
}
