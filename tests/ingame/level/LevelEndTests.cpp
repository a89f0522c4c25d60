/*
 * Plays short levels through to their end and checks what is left behind: the verdict, the saved
 * progress, the logs, the queued coins and the scene that follows. Tests build a level as text,
 * start it through the fixture, answer with a string of R for right and W for wrong, and then read
 * the running game or the player's records. Leaving the level comes before the checks on saved
 * data and on the next scene. The demonstration tests add a sequence of steps that has to be
 * worked through before the level itself.
 */
#include "content/GameLevels.h"
#include "core/run/Game.h"
#include "engine/scene/Scenes.h"
#include "ingame/DemoParser.h"
#include "ingame/GameHandler.h"
#include "ingame/LevelResultStats.h"
#include "ingame/levelsummary/LevelSummaryBase.h"
#include "ingame/trial/TrialCountBehaviour.h"
#include "player/logs/GameLog.h"
#include "player/logs/MiniLogs.h"
#include "support/game/GameFixture.h"

namespace WendraGame {
namespace {

constexpr const char* LEVEL = "Test:Level";

/// Five trials of three letters each.
std::string LetterLevel(const std::string& lines) {
    // Five letters that occur once give five trials, so five answers play the level to its end.
    // The caller's lines stand before the content, since what follows "content:" is read as
    // letters.
    return "template: PlainClassicGame\nadaptation: PseudoRandomAdaptation\nadaptationParams: itemOccurs=1\n"
           "minItems: 3\nmaxItems: 3\n" +
           lines + "\ncontent:\na\ni\nu\ns\nt\n";
}

/// Under the test's home folder.
std::vector<std::filesystem::path> SavedFiles(std::string_view prefix, std::string_view extension) {
    std::vector<std::filesystem::path> files;
    // The extension is compared with its dot, so a caller passes ".zip" and not "zip".
    for (const auto& entry : std::filesystem::recursive_directory_iterator(std::getenv("HOME")))
        if (entry.path().filename().string().starts_with(prefix) && entry.path().extension() == extension)
            files.push_back(entry.path());
    return files;
}

using LevelEndTest = GameFixture;

TEST_F(LevelEndTest, FourOfFivePassesEightyPercentAndIsOnDiskAfterTheSummary) {
    // Four of five is exactly 80 percent, so this also fixes that reaching the parameter is
    // enough.
    StartLevelText(LetterLevel("levelPassType: CorrectPercentage\nlevelPassParameter: 80"));
    Play("RRWRR");
    EXPECT_EQ(game().levelResult(), LevelResult::Passed);
    WaitUntil([] { return static_cast<bool>(FindComponent<LevelSummaryBase>()); }, "the summary");
    LeaveLevel();

    // Read back from disk and not from the fixture's progress in memory, so the check fails if the
    // level's end did not write it.
    const auto saved = PlayerProgress::LoadFromFile(player().playerID());
    EXPECT_TRUE(saved->playedLevels()->IsPassed(LEVEL));
    EXPECT_EQ(saved->playedLevels()->GetLevelResults(LEVEL)->size(), 1u);
    MiniLogs miniLogs(player().playerID());
    ASSERT_EQ(miniLogs.miniLogs().size(), 1u);
    EXPECT_EQ(miniLogs.miniLogs().front()->GetCorrectTrialCount(), 4);

    const std::vector<std::filesystem::path> logs = SavedFiles("Level_", ".zip");
    ASSERT_EQ(logs.size(), 1u);
    const std::string log = GameLog::DeserializeToJSON(logs.front());
    for (const char* text : {"TrialSelection", "TrialSoundEnd", "predictedTrialCount", "CorrectPercentage", "Passed"})
        EXPECT_TRUE(Text::Contains(log, text)) << text;
}

// One row of the table below: the type and parameter go into the level's text, and the answers are
// then played against them.
struct PassRule {
    const char* type;
    int parameter;
    const char* answers;
    bool passes;
};

struct PassRuleTest : GameFixture, testing::WithParamInterface<PassRule> {};

TEST_P(PassRuleTest, EndsAfterTheAnswersAndJudgesThem) {
    const PassRule& rule = GetParam();
    StartLevelText(LetterLevel(fmt::format("levelPassType: {}\nlevelPassParameter: {}", rule.type, rule.parameter)));
    Play(rule.answers);
    // Asserted first, because the verdict below means nothing while the level still runs.
    ASSERT_TRUE(game().levelEnded());
    EXPECT_EQ(game().resultStats()->levelPassed, rule.passes);
    EXPECT_EQ(playedLevels().GetTimesPassed(LEVEL), rule.passes ? 1 : 0);
    EXPECT_EQ(playedLevels().GetTimesTried(LEVEL), 1);
}

// CorrectAnswersCount ends the level at the second right answer, so RWR is enough, while its AtEnd
// variant takes all five answers. Three of five is 60 percent and misses 80. MaxMistakes 2 allows
// two mistakes and fails on three. AfterTries looks at the number of tries and not at the answers:
// a first try passes with 1 even if all is wrong, and fails with 2 even if all is right.
constexpr PassRule PASS_RULES[] = {
    {"AdaptationDetermines", 0, "RRRRR", false},
    {"Always", 0, "WWWWW", true},
    {"CorrectAnswersCount", 2, "RWR", true},
    {"CorrectAnswersCount", 2, "WWWWR", false},
    {"CorrectAnswersCountAtEnd", 2, "RRWWW", true},
    {"CorrectPercentage", 80, "RRRWW", false},
    {"MaxMistakes", 2, "WWRRR", true},
    {"MaxMistakes", 2, "WWWRR", false},
    {"AfterTries", 1, "WWWWW", true},
    {"AfterTries", 2, "RRRRR", false},
    {"NeverPass", 0, "RRRRR", false},
};
INSTANTIATE_TEST_SUITE_P(Rules, PassRuleTest, testing::ValuesIn(PASS_RULES));

TEST_F(LevelEndTest, TooManyMistakesOnOneLetterFailTheLevelAndNameIt) {
    // Two letters that occur twice make four trials, so WWWW gives q and z two mistakes each, one
    // more than maxMistakesPerItem allows. The limit of 9 for the whole level is out of reach and
    // cannot be what fails it.
    StartLevelText("template: PlainClassicGame\nadaptation: PseudoRandomAdaptation\nadaptationParams: itemOccurs=2\n"
                   "minItems: 2\nlevelPassType: MaxMistakes\nlevelPassParameter: 9\nmaxMistakesPerItem: 1\n"
                   "content:\nq\nz");
    Play("WWWW");
    EXPECT_FALSE(game().resultStats()->levelPassed);
    // One line of the reason for each of the two letters.
    EXPECT_EQ(Text::SplitLines(game().resultStats()->failReason).size(), 2u);
}

TEST_F(LevelEndTest, AnExitWhileTheRewardStartsPaysAndQueuesOnce) {
    // Without a summary the level goes on to its reward by itself.
    StartLevelText(LetterLevel("rewardType: Coins\nmoduleParams: ShowLevelSummary=false"));
    Play("RRWRR");
    // Four of the five answers are right, and the coins are worked out from that number.
    const int coins = BaseTrialGame::ConvertRewardCoins(4);
    WaitUntil([this] { return game().levelState() == LevelState::StartingReward; }, "the reward");
    // The exit comes while the reward is already on its way, so two paths now lead out of the
    // level. If both paid, the pending coins would be twice the expected amount.
    game().ExitModule();
    LeaveLevel();
    EXPECT_EQ(progress().GetSetting(ProgressID::pendingCoins, 0), coins);
}

TEST_F(LevelEndTest, ASuperSkipPassesWithFullMarks) {
    StartLevelText(LetterLevel("levelPassType: CorrectPercentage\nlevelPassParameter: 80"));
    // No trial has been answered yet, so the pass and the best result can come only from the key
    // press.
    harness.Press(KeyCode::T, {KeyCode::LeftControl, KeyCode::LeftAlt});
    WaitUntil([] { return !GameModule::FindModule<BaseTrialGame>(); }, "the selector", 1);
    EXPECT_TRUE(playedLevels().IsPassed(LEVEL));
    EXPECT_TRUE(playedLevels().GetBestResult(LEVEL));
}

TEST_F(LevelEndTest, AQuickChildGetsMoreTrialsNextTime) {
    StartLevel("Practice:Letters Classic");
    PlayToTheEnd();
    LeaveLevel();
    StartLevel("Practice:Letters Classic");
    // Read before the second run has an answer, so the number rests on what the first run
    // recorded. It has to lie from 12 to 30.
    EXPECT_GT(game().trialCountBehaviour()->GetTrialsLeft(true), 11);
    EXPECT_LE(game().trialCountBehaviour()->GetTrialsLeft(true), 30);
}

class DemoTest : public GameFixture {
protected:
    void LoadSequence(const std::string& sequence) {
        // Both demonstrations share one text and differ only in name; the level itself has no DEMO
        // intention.
        const std::string demo = LetterLevel("levelIntention: DEMO\ninstructions: sound/instructions/pick");
        LoadLevels("#Test:D1\n" + demo + "#Test:D2\n" + demo + "#Test:Level\n" + LetterLevel(""));
        // Set on the level in the database, because StartLevel looks it up there by name.
        GameLevels::Instance().GetLevel(LEVEL)->settings->demoSettings.demoSequence = sequence;
    }
};

TEST_F(DemoTest, ASequencePlaysItsDemonstrationsAndThenTheLevel) {
    // The items after the last level have no level to go with and must not add a stop: exactly
    // three levels are played before the selector.
    LoadSequence("#Test:D1|#Test:D2|$unused");
    StartLevel(LEVEL);
    for (const char* name : {"Test:D1", "Test:D2", LEVEL}) {
        EXPECT_EQ(game().currentLevel()->FullName(), name);
        PlayToTheEnd();
        LeaveLevel();
    }
    EXPECT_EQ(Scenes::Active()->name, EnumName(SELECTOR));
    EXPECT_EQ(GameHandler::Instance().UseLastFinishedLevelInfo()->levelName, LEVEL);
    // Reading the information uses it up, so a second reader gets nothing.
    EXPECT_FALSE(GameHandler::Instance().UseLastFinishedLevelInfo());
}

TEST_F(DemoTest, JoinItemsAndALevelAreSeparateStepsAndTheDatabaseIsLeftAlone) {
    // Steps are handed out one for each call. "$a", "$b" and the trimmed "@x" and "@y" collect
    // into one set of items, "$a,$b,x|y". Then "$c" becomes the instruction sound of the Test:D1
    // that follows it. The third call finds the sequence used up and throws.
    LoadSequence("$a|$b| @x |@y|$c|#Test:D1");
    GameLevel level = *GameLevels::Instance().GetLevel(LEVEL);
    EXPECT_EQ(DemoParser::GetDemoLevel(level)->contentRawData, std::vector<std::string>{"$a,$b,x|y"});
    EXPECT_EQ(DemoParser::GetDemoLevel(level)->settings->instructionSettings.instructionSounds, "c");
    EXPECT_THROW(DemoParser::GetDemoLevel(level), InvalidOperationException);
    // The "c" above went into a copy; had it gone into the database, later plays of Test:D1 would
    // have the wrong instruction.
    EXPECT_EQ(GameLevels::Instance().GetLevel("Test:D1")->settings->instructionSettings.instructionSounds,
              "sound/instructions/pick");
    // A step that starts with none of the known marks is refused.
    level.settings->demoSettings.demoSequence = "%x";
    EXPECT_THROW(DemoParser::GetDemoLevel(level), ArgumentException);
}

TEST_F(DemoTest, AMissingDemonstrationLeadsToTheSelectorAndIsForgotten) {
    // Announced beforehand, since the error is raised only when Test:D1 has been left and the
    // missing level is due.
    harness.ExpectError("Error starting level");
    LoadSequence("#Test:D1|#Test:Missing");
    StartLevel(LEVEL);
    PlayToTheEnd();
    LeaveLevel();
    EXPECT_EQ(Scenes::Active()->name, EnumName(SELECTOR));

    // A sequence still remembered from before would show here, by leading on from Test:D2 to
    // something other than the selector.
    StartLevel("Test:D2");
    PlayToTheEnd();
    LeaveLevel();
    EXPECT_EQ(Scenes::Active()->name, EnumName(SELECTOR));
}

}
}
