/*
 * Plays the sea game in which a worm swims to the tapped answers, and checks its rules as well as
 * its drawing. Plain tests cover the ring of answers and the worm's growth; the fixture tests
 * start a small letter level and then drive the pointer, the worm or the camera speed. Several of
 * them hold the camera still or make it hurry, because the sea floor is shown from a stored
 * picture in the first case and draws itself in the second. Parameterised suites at the end repeat
 * play for editions and screen shapes.
 */
#include "adaptation/Trial.h"
#include "content/GameLevels.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Picture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Rendering.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneObject.h"
#include "engine/text/Label.h"
#include "ingame/games/flow/FlowGame.h"
#include "ingame/games/flow/FlowItems.h"
#include "ingame/games/flow/FlowScenery.h"
#include "ingame/games/flow/Worm.h"
#include "ingame/levelsummary/LevelSummaryBase.h"
#include "player/records/PlayerProgress.h"
#include "shell/Tolvani.h"
#include "shell/settings/GameSettings.h"
#include "support/game/GameFixture.h"
#include "support/game/ScreenCheck.h"
#include "ui/objects/GameObjectExtensions.h"
#include "ui/visuals/scenery/StillBackdrop.h"

namespace WendraGame::flowgame {
namespace {

using State = Worm::WormState;

// Cameras and worm are compared in logical coordinates, the ones the game's limits and its camera
// ratio are expressed in.
Vec2 LogicalOf(Ref<SceneObject> object) {
    return {GameObjectExtensions::GetLogicalPositionX(object), GameObjectExtensions::GetLogicalPositionY(object)};
}

TEST(FlowRing, DistractorsFillTheRingUpToTheLeastNumberAndTheTargetsAlwaysShow) {
    struct Case {
        int targets, distractors, maxOnScreen, minItems;
        size_t shown;
    };
    // 1 target and 3 distractors are filled up to the least number, 8, by repeating distractors. 2
    // and 5 are cut to the 4 that fit. A target alone stays alone, since there is no distractor to
    // repeat. 1 and 2 are already above the least number, 2, so all 3 show.
    for (const Case c : {Case{1, 3, 8, 8, 8}, Case{2, 5, 4, 2, 4}, Case{1, 0, 8, 8, 1}, Case{1, 2, 8, 2, 3}}) {
        Trial trial;
        for (int i = 0; i < c.targets; ++i) {
            trial.AddItem(std::make_shared<TrialItem>(fmt::format("t{}", i), "t"));
            trial.items.back()->SetTarget(true);
        }
        for (int i = 0; i < c.distractors; ++i)
            trial.AddItem(std::make_shared<TrialItem>(fmt::format("d{}", i), "d"));
        // A fixed seed makes each case pick the same items on every run.
        MersenneTwister rand(1);
        const TrialItems ring = FlowItemFactory::RingItems(trial, c.maxOnScreen, c.minItems, rand);
        SCOPED_TRACE(fmt::format("{} {} {} {}", c.targets, c.distractors, c.maxOnScreen, c.minItems));
        EXPECT_EQ(ring.size(), c.shown);
        // Targets are neither dropped by the cut nor repeated by the filling, so their number
        // stays what the trial had.
        EXPECT_EQ(std::ranges::count_if(ring, [](const auto& item) { return item->IsTarget(); }), c.targets);
    }
}

class FlowGameTest : public GameFixture {
protected:
    explicit FlowGameTest(int width = 1280, int height = 720) : GameFixture(GameID::Pimora, width, height) {}

    FlowGame& flow() const { return game<FlowGame>(); }
    Worm& worm() const { return *flow().worm; }

    // Makes one trial for each of the first letters of the row: 4 gives a, s, i and t. The row has
    // 8 letters, so a larger number still gives 8 trials. Settings are placed before "content:"
    // and need their own line break at the end.
    void StartLetters(const std::string& settings = "", int trials = 4) {
        std::string content;
        for (const char letter : std::string_view("asitkluo").substr(0, trials))
            content += fmt::format("{}\n", letter);
        StartLevelText("template: FlowGame\ncontentType: Letters\nadaptation: PseudoRandomAdaptation\nminItems: 4\n"
                       "maxItems: 4\nadaptationParams: itemOccurs=1\n" +
                       settings + "content:\n" + content);
    }

    /// Every state the worm takes, in order.
    std::vector<State> WatchTheWorm() {
        std::vector<State> states;
        worm().stateHandler.Add([&states](Ref<Worm>, State, State to) { states.push_back(to); });
        return states;
    }
};

// Needs no level: the scene is started directly and the worm is given its progress by hand.
TEST(FlowWorm, ItGrowsAPartAtEachStepOfProgressUpToTenAndNeverShrinks) {
    Harness harness;
    harness.StartScene("FlowGame");
    Worm& worm = *GameModule::FindModule<FlowGame>()->worm;
    struct Case {
        int progress, level;
    };
    // The steps get longer as the worm grows: progress 3 already gives level 1, while 608 is still
    // level 9 and 609 is level 10. At 5000 the level goes on to 13, but the tail stops at its
    // greatest length.
    for (const Case c :
         {Case{0, 0}, Case{2, 0}, Case{3, 1}, Case{8, 2}, Case{500, 9}, Case{608, 9}, Case{609, 10}, Case{5000, 13}}) {
        worm.SetProgress(c.progress);
        EXPECT_EQ(worm.Level(), c.level) << c.progress;
        EXPECT_LE(worm.TailLength(), Worm::MAX_WORM_LENGTH);
    }
    EXPECT_EQ(worm.TailLength(), Worm::MAX_WORM_LENGTH);
    // The progress goes back to 3, which was level 1 above, yet the tail must keep its full
    // length.
    worm.SetProgress(3);
    EXPECT_EQ(worm.TailLength(), Worm::MAX_WORM_LENGTH);
    harness.Step(2);
    // Every fifth part has the big fins.
    const auto& parts = worm.Parts();
    EXPECT_EQ(parts[5]->finsRenderer->sprite, parts[5]->finSprites[1]);
    EXPECT_EQ(parts[4]->finsRenderer->sprite, parts[4]->finSprites[0]);
}

// The sea floor flows in calm steps, so between them it is shown from a picture of the background camera's view: on
// every shape of screen, with the far fish swimming over it, it must be what the sea floor would paint itself, and
// each step of its flow is painted. While the camera hurries after the worm, the sea floor draws itself.
TEST_F(FlowGameTest, TheFlowingSeaFloorShownFromItsPictureIsWhatItWouldPaintItself) {
    StartLetters();
    ASSERT_TRUE(WaitForAnswers());
    // With the camera held, the flow is the one thing left that moves the sea floor, so the
    // paintings counted below belong to its steps.
    flow().cameraSpeed = 0;
    StillBackdrop& still = *FindComponent<StillBackdrop>();
    const Renderer& seabed = *flow().terrainRenderer;
    ExpectTheStillPictureIsWhatItsLayersPaint(harness, still);
    const int paintings = still.Paintings();
    // Two seconds are 120 frames. More than 4 new paintings shows that the flow goes on, and fewer
    // than 60 that the picture is kept for at least half of the frames.
    harness.Run(2);
    EXPECT_GT(still.Paintings(), paintings + 4) << "a step of the flow at least every half second";
    EXPECT_LT(still.Paintings(), paintings + 60) << "not every frame";
    EXPECT_TRUE(still.Shows(seabed));

    // A fast camera, a worm set off to one side and a pointer in the corner together make the view
    // move in each frame. A stored picture would be out of date at once, so it has to be dropped.
    flow().cameraSpeed = 20 * FlowGame::DEFAULT_CAMERA_SPEED;
    GameObjectExtensions::SetLogicalPosition(worm().sceneObject, 0.4f, -0.3f);
    harness.MoveMouse({1280, 720});
    harness.Run(0.2);
    EXPECT_FALSE(still.Shows(seabed));
    EXPECT_FALSE(flow().backgroundCamera->stillBackground);
}

// While the sea floor flows and the camera drifts after the worm, its picture is shown moved by whole pixels, with the
// strips that came into view drawn in the frame, and now and then painted so, moved, with only those strips painted:
// after many such steps it must still be what the sea floor would paint, and in every frame, also in one in which the
// game has just moved the cameras and the offset.
TEST_F(FlowGameTest, TheSeaFloorsPictureMovedStepByStepIsWhatItWouldPaintWhole) {
    StartLetters();
    ASSERT_TRUE(WaitForAnswers());
    StillBackdrop& still = *FindComponent<StillBackdrop>();
    Camera& far = *flow().backgroundCamera;
    // The picture is painted when a frame is drawn, as a window draws them.
    const auto play = [&](int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            harness.Step();
            Rendering::DrawFrame();
        }
    };
    for (const auto [width, height] : {std::pair{1280, 720}, std::pair{800, 600}}) {
        SCOPED_TRACE(fmt::format("{}x{}", width, height));
        Screen::SetResolution(width, height, false);
        // The pointer rests in one corner first and then goes to the opposite one, so the camera
        // has a long way to drift while the moves are counted.
        harness.MoveMouse({0, 0});
        play(30);
        const Vec3 camera = far.transform->Position();
        const int moves = still.Moves();
        const int paintings = still.Paintings();
        harness.MoveMouse({width, height});
        const int shown = still.MovesShown();
        play(180);
        // Two counters are kept apart: moves painted into the stored picture, and moves made only
        // while showing it. Both are taken as differences, since the counts carry over from the
        // first resolution to the second.
        const int painted = still.Moves() - moves, shownMoved = still.MovesShown() - shown;
        EXPECT_GT(painted + shownMoved, 15) << "moved a few times a second";
        // Showing the picture moved should be the usual case: with 3 painted moves, at least 13
        // shown ones are needed.
        EXPECT_GT(shownMoved, 4 * painted)
            << "most moves shown in the frame, with the strips, and painted now and then";
        // A painted move counts as a painting too, so the bound leaves room for a single painting
        // beyond the moves.
        EXPECT_LE(still.Paintings() - paintings, painted + 1) << "painted whole once at most";
        EXPECT_GT(glm::distance(far.transform->Position(), camera), 0.01f) << "the camera drifted";
        // Six comparisons, ten frames apart, catch the picture at different points between two
        // paintings.
        for (int frame = 0; frame < 60; frame += 10) {
            play(10);
            // If the picture were not in use here, both screenshots would be drawn whole and the
            // comparison would prove nothing.
            ASSERT_TRUE(far.stillBackground && still.Shows(*flow().terrainRenderer));
            const Picture shown = Rendering::Screenshot();
            EXPECT_EQ(PixelsDifferingByMoreThan(shown, ScreenshotDrawnWhole(far), 1), 0) << "frame " << frame;
        }
        harness.SaveScreenshot(fmt::format("flow-moved-{}x{}", width, height));
    }
}

TEST_F(FlowGameTest, ALevelIsPlayedByPointerToItsSummaryAndTheWormEatsEveryTappedAnswer) {
    // Read before play, because the player may already have progress; the end of the test expects
    // this number plus the level's four trials.
    const int stored = progress().GetSetting<int32_t>(ProgressID::flowGameProgress, 0);
    StartLetters();
    harness.Run(0.5);
    harness.SaveScreenshot("flow-start");
    const std::vector<State>& states = WatchTheWorm();
    Answer(true);
    // Long enough for the worm to take up the chase, and too short for it to reach the answer.
    harness.Run(0.15);
    EXPECT_EQ(worm().State(), State::EATING);
    harness.SaveScreenshot("flow-chase");
    WaitUntil([&] { return worm().State() == State::EATEN; }, "the bite", 5);
    harness.SaveScreenshot("flow-bite");
    // The worm turning idle is not enough: the level's animation must have ended too before the
    // next answer is given.
    WaitUntil([&] { return !flow().levelAnimPlaying() && worm().State() == State::IDLE; }, "the digestion", 10);
    EXPECT_EQ(states, (std::vector<State>{State::EATING, State::EATEN, State::IDLE}));
    EXPECT_EQ(flow().levelProgress, 1);
    Play("W");
    PlayToTheEnd();
    WaitUntil([] { return static_cast<bool>(FindComponent<LevelSummaryBase>()); }, "the summary");
    harness.Run(1);
    harness.SaveScreenshot("flow-end");
    // The trial played wrong counts as well, so four trials give a progress of 4.
    EXPECT_EQ(flow().levelProgress, 4);
    EXPECT_EQ(harness.CountLogged("ERROR"), 0);
    LeaveLevel();
    // Read only after the level is left, by which time the new progress has to be stored.
    EXPECT_EQ(progress().GetSetting<int32_t>(ProgressID::flowGameProgress, 0), stored + 4);
}

// Each mode gets a level of its own with three trials, of which the first and last are played
// wrong, so the mode's feedback is met at the start and at the end of a level.
TEST_F(FlowGameTest, EveryWrongAnswerModeIsPlayedByPointerToTheEnd) {
    for (const char* mode : {"EndNoFeedback", "EndShowCorrect", "ForceCorrect", "DisableAnswer"}) {
        SCOPED_TRACE(mode);
        StartLetters(fmt::format("moduleParams: TrialWrongFeedback={}\n", mode), 3);
        Play("WRW");
        EXPECT_TRUE(game().levelEnded());
        EXPECT_EQ(harness.CountLogged("ERROR"), 0);
        LeaveLevel();
        harness.Run(5.5);
    }
}

TEST_F(FlowGameTest, WhenTheChasedAnswerVanishesTheWormDigestsAndIsIdleAgain) {
    StartLetters();
    const Ref<BaseTrialObject> answer = trial().GetTargetAnswerObject(true);
    ASSERT_TRUE(answer);
    // The worm is sent to the middle, keeping its depth, before it is told to eat.
    worm().SetTargetLogicalPosition({0, 0, worm().transform->Position().z});
    flow().Eat(answer, true, 1);
    harness.Step(2);
    // Makes sure the chase has begun. Otherwise the worm would be idle from the start and the wait
    // below would pass without testing anything.
    ASSERT_EQ(worm().State(), State::EATING);
    // The answer is hidden while the worm is still after it, so there is nothing left to bite. The
    // worm still has to finish its round, or Eating() would stay true.
    answer->sceneObject->SetActive(false);
    WaitUntil([&] { return worm().State() == State::IDLE && !flow().Eating(); }, "the worm to be idle", 5);
    EXPECT_FALSE(flow().levelAnimPlaying());
}

TEST_F(FlowGameTest, AnAnswerOverTheSubmarinePushesItAsideAndItComesBackOnceTheWayIsClear) {
    StartLetters();
    const Ref<SceneObject> submarine = flow().submarine;
    const Vec3 home = submarine->transform->Position();
    const Ref<BaseTrialObject> answer = trial().GetTargetAnswerObject(false);
    ASSERT_TRUE(answer);
    // Put 0.1 to the right of the submarine's home, so the way out is to the left and the
    // submarine's x has to fall.
    answer->transform->SetPosition({home.x + 0.1f, home.y, answer->transform->Position().z});
    // It slides slowly, over seconds.
    harness.Run(4);
    EXPECT_TRUE(submarine->GetComponent<ItemOverSubmarineFix>()->colliding);
    const Vec3 pushed = submarine->transform->Position();
    EXPECT_LT(pushed.x, home.x - 0.01f) << "away from the answer on its right";
    answer->transform->SetPosition({0, 0, answer->transform->Position().z});
    // It coasts on a little, then settles back.
    harness.Run(40);
    // Coming back half of the way is enough. A submarine pushed 0.2 away has to end less than 0.1
    // from home.
    EXPECT_LT(glm::distance(submarine->transform->Position(), home), glm::distance(pushed, home) / 2);
}

TEST_F(FlowGameTest, ThePointerLeadsTheWormNoFartherThanTheMiddleRingAndTheCamerasFollowWithinBounds) {
    StartLetters();
    harness.MoveMouse({0, 0});
    harness.Run(0.2);
    const Vec3 goal = worm().TargetLogicalPosition();
    // The pointer is in the far corner of the screen, but the worm's goal is held to a distance of
    // 0.4 from the centre.
    EXPECT_NEAR(glm::length(Vec2(goal)), 0.4f, 1e-4);
    harness.Run(6);
    const Vec2 camera = LogicalOf(flow().mainCamera->sceneObject);
    // The camera may go 0.2 to either side and up to 0.2 upwards, but not below 0. The small extra
    // allows for rounding.
    EXPECT_LE(std::abs(camera.x), 0.2f + 1e-5f);
    EXPECT_LE(camera.y, 0.2f + 1e-5f);
    EXPECT_GE(camera.y, -1e-5f);
    // The background camera moves three times as far as the main one: at 0.2 it stands at 0.6. The
    // next test checks the same ratio in every frame.
    EXPECT_NEAR(LogicalOf(flow().backgroundCamera->sceneObject).x, 3 * camera.x, 1e-4);
    EXPECT_NEAR(LogicalOf(flow().backgroundCamera->sceneObject).y, 3 * camera.y, 1e-4);
}

TEST_F(FlowGameTest, TheSeabedFlowsInCalmStepsTogetherWithTheDriftAndAHurryingCameraIsShownEveryFrame) {
    StartLetters();
    harness.MoveMouse({0, 0});
    harness.Run(1);
    const std::shared_ptr<Material> seabed = flow().terrainRenderer->SharedMaterial();
    ASSERT_TRUE(seabed && seabed->texture);
    // Texture offsets are fractions of the texture, so multiplying by its height turns them into
    // texels. With a height of 256, an offset that lags by 0.01 is 2.56 texels behind, still under
    // the limit of 3.
    const float texels = static_cast<float>(seabed->texture->Height());
    const auto backgroundFollows = [&] {
        const Vec2 camera = LogicalOf(flow().mainCamera->sceneObject);
        EXPECT_NEAR(LogicalOf(flow().backgroundCamera->sceneObject).x, 3 * camera.x, 1e-4);
        EXPECT_NEAR(LogicalOf(flow().backgroundCamera->sceneObject).y, 3 * camera.y, 1e-4);
    };
    // The camera held: the offset grows every frame, the picture takes it up a few times a second, a step at a time.
    flow().cameraSpeed = 0;
    int steps = 0;
    float lastShown = seabed->textureOffset.y;
    for (int frame = 0; frame < 180; ++frame) {
        harness.Step();
        const float shown = seabed->textureOffset.y;
        EXPECT_LT((flow().scrollingTerrainOffset.y - shown) * texels, 3) << "it keeps up with the flow";
        if (shown != lastShown) {
            ++steps;
            lastShown = shown;
        }
        backgroundFollows();
    }
    // 180 frames are three seconds, so this allows between 4 and 10 steps a second, 12 to 30 in
    // all.
    EXPECT_GE(steps, 3 * 4);
    EXPECT_LE(steps, 3 * 10);
    // A camera that hurries after the worm moves every frame.
    flow().cameraSpeed = 20 * FlowGame::DEFAULT_CAMERA_SPEED;
    GameObjectExtensions::SetLogicalPosition(worm().sceneObject, 0.4f, -0.3f);
    harness.MoveMouse({1280, 720});
    int moves = 0;
    Vec2 last = LogicalOf(flow().mainCamera->sceneObject);
    for (int frame = 0; frame < 20; ++frame) {
        harness.Step();
        const Vec2 camera = LogicalOf(flow().mainCamera->sceneObject);
        // The comparison adds 1 for a frame in which the camera moved and 0 otherwise.
        moves += camera != last;
        last = camera;
        backgroundFollows();
    }
    // Two of the twenty frames may stand still, which leaves room for the camera to start or
    // arrive.
    EXPECT_GE(moves, 18);
}

TEST_F(FlowGameTest, TheAnswersSpinAtTheirOwnSpeedInCalmSteps) {
    StartLetters();
    const Ref<BaseTrialObject> answer = trial().GetTargetAnswerObject(false);
    ASSERT_TRUE(answer);
    const Ref<FlowItem> look = answer->GetComponent<FlowItem>();
    ASSERT_TRUE(look && look->graphicObject);
    harness.Step();
    // A known speed in degrees per second replaces the item's own, so the angle after two seconds
    // can be worked out.
    look->rotationSpeed = 10;
    const Ref<Transform> picture = look->graphicObject->transform;
    const Quat start = picture->LocalRotation();
    Quat last = start;
    int steps = 0;
    for (int frame = 0; frame < 120; ++frame) {
        harness.Step();
        const Quat turn = picture->LocalRotation();
        steps += turn != last;
        last = turn;
    }
    // Undoing the first rotation leaves the turn made since then. At 10 degrees a second, 120
    // frames give 20 degrees; the margin of 1.5 covers the step that may still be due.
    EXPECT_NEAR(glm::degrees(glm::angle(glm::inverse(start) * last)), 10 * 2.0f, 1.5f);
    EXPECT_GE(steps, 2 * 4);
    EXPECT_LE(steps, 2 * 10);
}

TEST_F(FlowGameTest, TenLevelsInARowLeaveTheMemoryFlat) {
    const std::vector<double> resident = ResidentAfterLevels(10, [&] { StartLetters(); });
    // Compared with the third level, not the first, so that what is loaded once does not count as
    // growth.
    EXPECT_LT(resident.back() - resident[2], 4.0);
}

TEST_F(FlowGameTest, StartedDirectlyTheRobotPlaysTheTestLevelToItsEnd) {
    harness.StartScene("FlowGame");
    ASSERT_TRUE(WaitForAnswers());
    EXPECT_EQ(harness.CountLogged("starting level with test values"), 1);
    // The test player's worm is of a random length.
    worm().SetProgress(200);
    // The robot is switched on only after the worm has its length, and then plays without help
    // from the test.
    Tolvani::TolvaniInstance()->SetTestRobotActive(true);
    harness.Run(4);
    harness.SaveScreenshot("flow-robot");
    WaitUntil([&] { return game().levelEnded(); }, "the level's end", 300);
    EXPECT_EQ(harness.CountLogged("ERROR"), 0);
}

// Starts the whole game in the edition given as parameter, so the level list below is that
// edition's own.
struct FlowEditions : testing::WithParamInterface<GameID>, GameFixture {
    FlowEditions() : GameFixture(GetParam()) {}
};

TEST_P(FlowEditions, EveryShippedFlowLevelIsPlayedToItsSummary) {
    int played = 0;
    for (const std::shared_ptr<GameLevel>& level : GameLevels::Instance().GetLevelList()) {
        // Levels without settings are passed over first, before their module settings are asked
        // for.
        if (!level->settings || level->moduleSettings().gameModule != IngameModule::FlowGame) continue;
        SCOPED_TRACE(level->FullName());
        StartLevel(level->FullName());
        // A trial may have no wrong answer on show, in which case the lookup gives nothing and the
        // right one is played instead.
        Play(trial().GetTargetAnswerObject(false) ? "W" : "R");
        PlayToTheEnd();
        // An edition can be set to have no summary, and waiting for one there would fail.
        if (GameSettings::rewardSettings.levelSummary != LevelSummaryType::None)
            WaitUntil([] { return static_cast<bool>(FindComponent<LevelSummaryBase>()); }, "the summary");
        LeaveLevelAndItsScreens();
        ++played;
    }
    // Exactly one flow level is expected in each edition. Without this check the test would pass
    // even if the loop found none.
    EXPECT_EQ(played, 1);
    EXPECT_EQ(harness.CountLogged("ERROR"), 0);
}

// Test names may hold only letters, digits and underscores, so the edition's enum name serves as
// the suffix.
INSTANTIATE_TEST_SUITE_P(Editions, FlowEditions, testing::Values(GameID::Pimora, GameID::WendraLearnEditable),
                         [](const auto& info) { return std::string(EnumName(info.param)); });

struct Shape {
    int width, height;
};

struct FlowShapes : testing::WithParamInterface<Shape>, FlowGameTest {
    FlowShapes() : FlowGameTest(GetParam().width, GetParam().height) {}
};

// Runs at three widths and heights, from 4:3 to wider than 16:9, because the ring has to fit the
// narrow screen as well as the wide one.
TEST_P(FlowShapes, TheRingOfAnswersIsInViewWithLargeLetters) {
    StartLetters();
    harness.Run(0.5);
    const std::string shape = fmt::format("{}x{}", GetParam().width, GetParam().height);
    harness.SaveScreenshot("flow-start-" + shape);
    for (const Ref<BaseTrialObject>& answer : game().ShownTrialObjects()) {
        // Viewport positions run from 0 to 1 over the screen whatever its shape, so the same
        // margins serve for all three: 5 percent at the sides, 8 percent above and below.
        const Vec3 seen = Camera::Main()->WorldToViewportPoint(answer->transform->Position());
        EXPECT_GT(seen.x, 0.05f);
        EXPECT_LT(seen.x, 0.95f);
        EXPECT_GT(seen.y, 0.08f);
        EXPECT_LT(seen.y, 0.92f);
        // The world scale takes in the scale of the label's parents, so an answer that is shrunk
        // as a whole is measured at the size it is shown.
        const float capitals = 0.71f * answer->text->fontSize * answer->text->transform->WorldScale().y / 2;
        EXPECT_GE(capitals, 0.06f) << answer->text->text;
    }
    Answer(true);
    harness.Run(0.3);
    harness.SaveScreenshot("flow-middle-" + shape);
    PlayToTheEnd();
    harness.Run(2);
    harness.SaveScreenshot("flow-end-" + shape);
}

INSTANTIATE_TEST_SUITE_P(Screens, FlowShapes, testing::Values(Shape{1024, 768}, Shape{1280, 720}, Shape{1600, 720}));

}
}
