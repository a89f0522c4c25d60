/*
 * Checks the balloon game at two levels. The row layout is tested as plain arithmetic without a
 * scene, and the rest is played through a fixture that builds a small level text, starts it and
 * answers by a string of R and W for right and wrong picks. Balloon counts are read only after the
 * fixture has waited for the next answers, because a pop follows its pick with a delay.
 */
#include "engine/base/Exceptions.h"
#include "engine/scene/Transform.h"
#include "ingame/games/balloon/BalloonGame.h"
#include "support/game/GameFixture.h"

namespace WendraGame {

namespace balloongame {
namespace {

// The counts of the rows add up to the balloons asked for, as 2 + 4 + 4 = 10. A single balloon
// still gets two rows, {1, 0}, so a row may be empty.
TEST(BalloonRows, TakeTheLargestBalloonsThatFit) {
    const struct {
        int count;
        float width, radius;
        std::vector<int> counts;
    } cases[] = {{1, 3, 0.22f, {1, 0}},
                 {8, 3, 0.22f, {3, 5}},
                 {10, 3, 0.20f, {2, 4, 4}},
                 {25, 3, 0.14f, {4, 6, 8, 7}},
                 {10, 1.2f, 0.18f, {3, 5, 2}}};
    for (const auto& [count, width, radius, counts] : cases) {
        const BalloonRows rows = BalloonRows::CalculateBalloonRowStructure(count, {.viewWidth = width});
        EXPECT_NEAR(rows.radius, radius, 1e-4) << count;
        EXPECT_EQ(rows.counts, counts) << count;
    }
    EXPECT_THROW(BalloonRows::CalculateBalloonRowStructure(52, {.viewWidth = 3}), InvalidOperationException);
}

class Balloons : public GameFixture {
protected:
    void Start(const std::string& kind, const std::string& settings) {
        StartLevelText("template: " + kind + "\nadaptationSettings.adaptation: PseudoRandomAdaptation\n" + settings +
                       "\ncontent:\na\ni\nu\ns\ne\no\n");
    }

    // Leaves the level at the end, so a test can call it only as its last step. The 2.5 seconds
    // let the figure sink after the last pop before its height is compared with the ground.
    void ExpectALanding(std::string_view screenshot) {
        PlayToTheEnd();
        WaitUntil([&] { return balloons().balloons.empty(); }, "the last pop");
        harness.Run(2.5);
        harness.SaveScreenshot(screenshot);
        EXPECT_NEAR(balloons().characterHanger->Position().y, balloons().groundLevelTarget->Position().y, 0.01);
        LeaveLevel();
    }

    BalloonGame& balloons() const { return game<BalloonGame>(); }
};

TEST_F(Balloons, EachRightAnswerPopsOneUntilTheFigureLands) {
    Start("BalloonGame", "adaptationSettings.trialCount: 10");
    const size_t atStart = balloons().balloons.size();
    harness.SaveScreenshot("BalloonsStart");
    Play("RWR");
    ASSERT_TRUE(WaitForAnswers());
    // The wrong answer pops a balloon as well, so R, W and R take three.
    EXPECT_EQ(balloons().balloons.size(), atStart - 3);
    EXPECT_EQ(balloons().wrongTrialsInLevel, 1);
    harness.SaveScreenshot("BalloonsMiddle");
    ExpectALanding("BalloonsEnd");
}

TEST_F(Balloons, TheContinuousKindReplacesThemAndAFlockEndsIt) {
    Start("BalloonGameContinuous", "adaptationSettings.trialCount: 6\nadaptationSettings.maxItems: 5");
    Play("RRWR");
    ASSERT_TRUE(WaitForAnswers());
    EXPECT_EQ(balloons().balloons.size(), 5u);
    harness.SaveScreenshot("BalloonsContinuous");
    ExpectALanding("BalloonsFlock");
}

TEST_F(Balloons, ASingleBalloonIsReplacedToo) {
    Start("BalloonGameContinuous",
          "adaptationSettings.trialCount: 3\nadaptationSettings.maxItems: 1\nadaptationSettings.minItems: 1");
    PlayToTheEnd();
    EXPECT_GE(balloons().correctTrialsInLevel, 3);
}

TEST_F(Balloons, EveryWrongAnswerModeLetsPlayGoOn) {
    for (const std::string mode : {"EndNoFeedback", "EndShowCorrect", "ForceCorrect", "DisableAnswer"}) {
        SCOPED_TRACE(mode);
        Start("BalloonGame", "adaptationSettings.trialCount: 5\nmoduleParams: TrialWrongFeedback=" + mode);
        Play("WW");
        PlayToTheEnd();
        EXPECT_EQ(balloons().wrongTrialsInLevel, 2);
        LeaveLevel();
    }
}

}
}

}
