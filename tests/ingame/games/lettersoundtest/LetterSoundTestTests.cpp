/*
 * Plays letter sound tests through the game fixture and checks which letters are asked, in what
 * order, and what knowledge the answers leave behind. The longer tests loop on WaitForAnswers,
 * read the target while its trial is still active and then call Answer; the loop ends when no
 * further trial takes answers. Knowledge gained in one level lasts into the next level of the same
 * test, so the order in which levels are started matters. The last test needs no scene and checks
 * the naming of knowledge entries alone.
 */
#include "adaptation/PlayerKnowledge.h"
#include "adaptation/tasks/LetterSoundTestAdaptation.h"
#include "ingame/games/lettersoundtest/LetterSoundTest.h"
#include "ingame/levelsummary/LevelSummaryBase.h"
#include "player/ProgressID.h"
#include "player/records/PlayerProgress.h"
#include "shell/Tolvani.h"
#include "support/game/GameFixture.h"

#include <set>

namespace WendraGame {
namespace {

using LetterSoundTestTest = GameFixture;

/// The texts of the running trial's targets.
std::vector<std::string> Targets(BaseTrialGame& game) {
    // The names are copied, so a test can keep them after the trial and its items are gone.
    std::vector<std::string> names;
    for (const TrialItemPtr& item : game.activeTrial()->GetTargets())
        names.push_back(item->name);
    return names;
}

TEST_F(LetterSoundTestTest, AsksEachLetterOnceByPointerAndItsAnswersBecomeTheChildsKnowledge) {
    StartLevel("Practice:Letter sounds test");
    harness.Run(1);
    harness.SaveScreenshot("lettersoundtest-start");

    std::vector<std::string> asked;
    std::set<std::string> right;
    while (WaitForAnswers()) {
        ASSERT_EQ(Targets(game()).size(), 1u);
        EXPECT_EQ(game().activeTrial()->items.size(), 12u); // the whole board every time
        const std::string letter = Targets(game()).front();
        asked.push_back(letter);
        // The current letter is already counted, so the 3rd, 6th, 9th and 12th answers are wrong:
        // eight right and four wrong on a board of twelve.
        const bool answerRight = asked.size() % 3 != 0;
        if (answerRight) right.insert(letter);
        Answer(answerRight);
        if (asked.size() == 5) harness.SaveScreenshot("lettersoundtest-middle");
    }
    WaitUntil([] { return static_cast<bool>(FindComponent<LevelSummaryBase>()); }, "the summary");
    harness.Run(2);
    harness.SaveScreenshot("lettersoundtest-end");

    const std::vector<std::string> board{"a", "i", "s", "u", "n", "e", "l", "o", "m", "t", "k", "r"};
    // Equal sets show that no letter is left out; together with the equal count below they also
    // show that none is asked twice.
    EXPECT_EQ(std::set(asked.begin(), asked.end()), std::set(board.begin(), board.end()));
    EXPECT_EQ(asked.size(), board.size());
    // A fair shuffle of twelve letters gives the list's own order about once in 479 million runs.
    EXPECT_NE(asked, board); // shuffled
    for (const std::string& letter : board) {
        SCOPED_TRACE(letter);
        EXPECT_EQ(PlayerKnowledge::GetItemKnowledge(letter), right.contains(letter) ? 3.0f : 0.0f);
        // Eleven distractors are the twelve letters of the board less the target itself.
        if (right.contains(letter)) EXPECT_EQ(PlayerKnowledge::GetDistractorsCount(letter), 11);
    }
    LeaveLevelAndItsScreens();
}

TEST_F(LetterSoundTestTest, AClassicLevelAfterTheTestTeachesFromWhatItFound) {
    progress().SetSetting(ProgressID::letterCase, ItemCase::LowerCase);
    const std::string classic = "template: ClassicGame\ncontentType: Letters\nmaxItems: 3\n"
                                "content:\na\ni\ns\nu\nn\ne\n";
    // Without a test the letters are taught in the order of the list.
    StartLevelText(classic);
    // This level has to run before the test level, while there are no test answers to steer its
    // choice. It is left without an answer, so it adds none of its own.
    ASSERT_TRUE(WaitForAnswers());
    const std::set<std::string> fresh{"a", "i"};
    EXPECT_TRUE(fresh.contains(Targets(game()).front()));
    game().SkipLevel(true);
    LeaveLevelAndItsScreens();

    // The test finds the child sure of n and e only.
    StartLevelText("template: LetterSoundTest-NoFeedback\ncontentType: Letters\ncontent:\na, i, s, u, n, e\n");
    while (WaitForAnswers()) {
        const std::string letter = Targets(game()).front();
        Answer(letter == "n" || letter == "e");
    }
    LeaveLevelAndItsScreens();

    StartLevelText(classic);
    // Both letters stand at the end of the list, so a level that still taught in list order would
    // ask a or i first and fail here.
    const std::set<std::string> seeded{"n", "e"};
    ASSERT_TRUE(WaitForAnswers());
    EXPECT_TRUE(seeded.contains(Targets(game()).front()));
    game().SkipLevel(true);
    LeaveLevelAndItsScreens();
}

TEST_F(LetterSoundTestTest, StarredItemsStandOnTheBoardUnaskedAndAFixedOrderRepeats) {
    const std::string level = "template: LetterSoundTest-NoFeedback\nadaptationParams: shuffle=false\n"
                              "content:\na, b, *c\nd(s), e\n";
    std::vector<std::vector<std::string>> runs;
    // The first run answers everything right and the second everything wrong, so equal orders also
    // show that neither the answers nor the knowledge they leave changes a fixed order.
    for (int run = 0; run < 2; ++run) {
        StartLevelText(level);
        std::vector<std::string> asked;
        while (WaitForAnswers()) {
            // Five items stand on the board but four are asked: c carries the star, and d(s) is
            // asked under the name d.
            EXPECT_EQ(game().activeTrial()->items.size(), 5u);
            asked.push_back(Targets(game()).front());
            Answer(run == 0);
        }
        runs.push_back(asked);
        LeaveLevelAndItsScreens();
    }
    EXPECT_EQ(std::set(runs[0].begin(), runs[0].end()), (std::set<std::string>{"a", "b", "d", "e"}));
    EXPECT_EQ(runs[0], runs[1]);
}

TEST_F(LetterSoundTestTest, StartedDirectlyItPlaysATestLevelWithoutStartingTwice) {
    harness.StartScene("LetterSoundTest");
    Play("RW");
    EXPECT_EQ(game().correctTrialsInLevel(), 1);
    EXPECT_EQ(harness.CountLogged("Started level"), 1);
    EXPECT_EQ(harness.CountLogged("starting level with test values"), 1);
}

TEST_F(LetterSoundTestTest, TheRobotPlaysItsTestLevelToTheEnd) {
    harness.StartScene("LetterSoundTest");
    ASSERT_TRUE(WaitForAnswers());
    Tolvani::TolvaniInstance()->SetTestRobotActive(true);
    WaitUntil([&] { return game().levelEnded(); }, "the level's end", 120);
}

struct LetterSoundTestEnglish : GameFixture {
    LetterSoundTestEnglish() : GameFixture(GameID::WendraLearnEditable) {}
};

TEST_F(LetterSoundTestEnglish, TheCourseOpensWithTheTestAndItPlaysToItsEnd) {
    StartLevel("First sounds:Letter sounds test");
    // Six right and two wrong answers make eight trials, after which no ninth may come.
    Play("RWRWRRRR");
    EXPECT_FALSE(WaitForAnswers());
    EXPECT_EQ(game().correctTrialsInLevel(), 6);
    EXPECT_TRUE(game().levelEnded());
}

TEST(LetterSoundKnowledgeName, IsTheLowerCaseLetterOrTheShapeOfALongerGroup) {
    EXPECT_EQ(LetterSoundKnowledgeName("A"), "a");
    // In UTF-8 this letter takes two bytes, so a length counted in bytes would mistake it for a
    // group such as ng.
    EXPECT_EQ(LetterSoundKnowledgeName("Ö"), "ö");
    EXPECT_EQ(LetterSoundKnowledgeName("ng"), "CC");
    EXPECT_EQ(LetterSoundKnowledgeName(""), "");
}

}
}
