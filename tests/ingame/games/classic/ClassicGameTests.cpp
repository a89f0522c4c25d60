/*
 * Plays the classic game with levels written in the tests and with the shipped ones, and checks
 * counts, the shared text size, the reuse of balls and the layout on several screen shapes. Level
 * text given to StartLevelText sets the template, the number of items and the content, so a test
 * controls what is on screen. Answers go in through Play and Answer, and the checks then read the
 * running game. The parameterised fixtures hand their parameter to GameFixture's constructor, so
 * edition and screen size are settled before a test body runs.
 */
#include "content/GameLevels.h"
#include "engine/platform/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Scenes.h"
#include "engine/text/Label.h"
#include "ingame/items/factories/BaseItemFactory.h"
#include "ingame/items/factories/ItemFactory.h"
#include "ingame/items/objects/BaseTrialObject.h"
#include "ingame/levelsummary/LevelSummaryBase.h"
#include "ingame/trial/TrialCountBehaviour.h"
#include "support/game/GameFixture.h"

namespace WendraGame {
namespace {

using ClassicGameTest = GameFixture;

TEST_F(ClassicGameTest, ANewPlayersLetterLevelHasElevenTrialsAndEndsInItsSummary) {
    StartLevel("Practice:Letters Classic");
    EXPECT_EQ(game().trialCountBehaviour()->GetTrialsLeft(true), 11);
    Play("RRR");
    harness.Run(2.5);
    harness.SaveScreenshot("classic-trial");
    Answer(false);
    harness.Run(0.15);
    harness.SaveScreenshot("classic-wrong");
    Play("RR");
    Answer(true);
    harness.Run(0.25);
    harness.SaveScreenshot("classic-right");
    PlayToTheEnd();
    // Before PlayToTheEnd there are 3 + 2 + 1 = 6 right answers and 1 wrong one. It adds 5 more
    // right ones, which makes 12 answers for 11 trials.
    EXPECT_EQ(game().correctTrialsInLevel(), 11); // in this edition a wrong trial is made up for
    EXPECT_EQ(game().wrongTrialsInLevel(), 1);

    WaitUntil([] { return static_cast<bool>(FindComponent<LevelSummaryBase>()); }, "the summary");
    harness.Run(3);
    harness.SaveScreenshot("classic-summary");
    LeaveLevel();
    EXPECT_EQ(playedLevels().GetTimesTried("Practice:Letters Classic"), 1);
}

TEST_F(ClassicGameTest, StartedDirectlyItPlaysATestLevel) {
    harness.StartScene("PlainClassicGame");
    Play("RW");
    EXPECT_EQ(game().correctTrialsInLevel(), 1);
    EXPECT_EQ(harness.CountLogged("starting level with test values"), 1);
}

TEST_F(ClassicGameTest, ARestShowsOnlyTheSkipButtonAndIsNotCounted) {
    StartLevelText("template: PlainClassicGame\nadaptation: PseudoRandomAdaptation\nminItems: 1\nmaxItems: 1\n"
                   "adaptationParams: itemOccurs=2\ncontent:\nskipTrial");
    // The loop ends when WaitForAnswers finds no further trial, and the single item is set to
    // occur twice, so the button is needed for each of the two rests.
    while (WaitForAnswers()) {
        EXPECT_FALSE(game().HasIngameItems());
        harness.Click("SkipButton");
        EXPECT_EQ(game().trialResult(), TrialResult::Skipped);
    }
    EXPECT_EQ(game().trialNumber(), 2);
    EXPECT_EQ(game().wrongTrialsInLevel(), 0);
}

struct ClassicGameEditionTest : testing::WithParamInterface<GameID>, GameFixture {
    // GetParam is static and googletest sets it before it builds the fixture, so it can already be
    // used for the base class.
    ClassicGameEditionTest() : GameFixture(GetParam()) {}
};

TEST_P(ClassicGameEditionTest, EveryShippedClassicLevelTakesAnswersAndEnds) {
    int played = 0;
    for (const std::shared_ptr<GameLevel>& level : GameLevels::Instance().GetLevelList()) {
        // The settings pointer is tested first because a level in the list may have none, and the
        // condition stops there.
        if (!level->settings || level->moduleSettings().gameModule != IngameModule::ClassicGame) continue;
        // A level behind a demonstration is played by the demonstration's tests, which watch it first.
        if (level->settings->demoSettings.HasDemo()) continue;
        SCOPED_TRACE(level->FullName());
        StartLevel(level->FullName());
        Play("R");
        // A trial may offer no wrong object to pick. W is played only where there is one, and
        // SkipLevel then ends the level without the remaining trials.
        if (WaitForAnswers() && trial().GetTargetAnswerObject(false)) Play("W");
        game().SkipLevel(true);
        LeaveLevelAndItsScreens();
        ++played;
    }
    // Without this an edition with no classic level would pass with nothing tested.
    EXPECT_GT(played, 0);
}

INSTANTIATE_TEST_SUITE_P(Editions, ClassicGameEditionTest,
                         testing::Values(GameID::Pimora, GameID::WendraLearnEditable));

// The two sizes used below are far apart in shape: 1024x768 is 4:3 and 1600x720 is 20:9.
struct Shape {
    int width, height;
};

struct ClassicGameShapeTest : testing::WithParamInterface<Shape>, GameFixture {
    ClassicGameShapeTest() : GameFixture(GameID::Pimora, GetParam().width, GetParam().height) {}
};

TEST_P(ClassicGameShapeTest, WordsShareOneSizeAndTheirBallsAreReused) {
    StartLevelText("template: ClassicGame\nadaptation: PseudoRandomAdaptation\nminItems: 7\nmaxItems: 7\n"
                   "hourglassVisible: true\ntrialTimeout: 10\nmoduleParams: TrialSkipButtonTime=2\n"
                   "content:\nkissa\nauto\ntalo\nomena\nkala\naurinko\npallo");
    harness.Run(3);
    harness.SaveScreenshot(fmt::format("classic-words-{}", GetParam().width));
    const TrialObjects balls = game().ShownTrialObjects();
    // Stops on a wrong count, since the loop below reads balls.front(), which an empty list does
    // not have.
    ASSERT_EQ(balls.size(), 7u);
    for (const Ref<BaseTrialObject>& ball : balls)
        EXPECT_EQ(ball->text->fontSize, balls.front()->text->fontSize);
    Play("RW");
    // Two answers have been given by now and the pool still holds 7 balls. Had each new trial made
    // its own, there would be more.
    EXPECT_EQ(game().trialItemFactory().As<ItemFactory>()->trialItemPool.size(), 7u);
}

INSTANTIATE_TEST_SUITE_P(Screens, ClassicGameShapeTest, testing::Values(Shape{1024, 768}, Shape{1600, 720}));

TEST_F(ClassicGameTest, LongBallsKeepTheirLettersReadableWhenTheScreenChangesShape) {
    StartLevelText("template: ClassicGame\nadaptation: PseudoRandomAdaptation\nminItems: 4\nmaxItems: 4\n"
                   "content:\nlen·to·ko·ne\nlu·mi·pal·lo\nsa·tu·kir·ja\nsam·mak·ko");
    for (const Resolution size : {Resolution{1024, 768}, Resolution{1600, 720}, Resolution{1280, 720}}) {
        Screen::SetResolution(size.width, size.height, false);
        harness.Run(0.5);
        harness.SaveScreenshot(fmt::format("classic-long-balls-{}", size.width));
        // Made anew for each screen size, so a ball is compared only with its neighbours in the
        // same layout.
        std::vector<Bounds> boxes;
        for (const Ref<BaseTrialObject>& ball : game().ShownTrialObjects()) {
            // A capital is 0.71 of the em, and the screen two units high.
            const float capitals = 0.71f * ball->text->fontSize * ball->text->transform->WorldScale().y / 2;
            // The limit is a share of the screen height: 0.06 is about 43 pixels on a screen 720
            // high and 46 on one 768 high.
            EXPECT_GE(capitals, 0.06f) << size.width;
            const Bounds box = ball->GetComponent<SpriteRenderer>()->WorldBounds();
            // Neighbours may touch: a ball's sprite has room around its rim.
            for (const Bounds& other : boxes) {
                // The gap on each axis is the distance of the centres less half of both sizes.
                // Centres 3 apart with widths 2 and 3 leave 3 - 2.5 = 0.5. Boxes are clear of each
                // other if one axis has a gap, so either will do, and 0.001 absorbs rounding.
                const Vec3 apart = glm::abs(box.center - other.center) - (box.size + other.size) / 2.0f;
                EXPECT_TRUE(apart.x >= -0.001f || apart.y >= -0.001f) << size.width;
            }
            boxes.push_back(box);
        }
    }
}

}
}
