/*
 * Plays the climbing game and checks the wall, the climber and the ending, and how the moving wall
 * is drawn. Most tests start a small level through Climbing::Start, give scripted answers, look
 * into the running ClimbingGame and then finish the level, so that each leaves through the
 * summary. The rendering tests step frames themselves and compare the shown picture with one drawn
 * whole, or track which frames were drawn in parts. The parameterised tests at the end repeat the
 * play on several screens and with the shipped levels of two editions.
 */
#include "avatar/PlayerAvatar.h"
#include "content/GameLevels.h"
#include "core/run/Game.h"
#include "engine/animation/Animator.h"
#include "engine/base/Palette.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/FramePacing.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Rendering.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/mesh/MeshRenderer.h"
#include "engine/routine/Time.h"
#include "engine/text/Label.h"
#include "ingame/games/climbing/ClimbItems.h"
#include "ingame/games/climbing/Climber.h"
#include "ingame/games/climbing/ClimbingGame.h"
#include "ingame/levelsummary/LevelSummaryBase.h"
#include "ingame/trial/BaseTrialBehaviour.h"
#include "shell/Tolvani.h"
#include "support/Harness.h"
#include "support/game/GameFixture.h"
#include "support/game/ScreenCheck.h"
#include "ui/objects/GameObjectExtensions.h"
#include "ui/visuals/scenery/StillBackdrop.h"

namespace WendraGame::climbinggame {
namespace {

TEST(ClimbingWall, PointsFallInTheQuadrantOfTheirSigns) {
    // The quadrant is 0 or 1 for the upper half and 2 or 3 for the lower, with the odd one on the
    // right. A zero counts as positive on both axes, so the centre falls in 1, a point straight
    // below in 3 and one straight to the left in 0.
    const struct {
        Vec3 target;
        int quadrant;
    } cases[] = {{{-1, 1, 0}, 0}, {{1, 1, 0}, 1},  {{-1, -1, 0}, 2}, {{1, -1, 0}, 3},
                 {{0, 0, 0}, 1},  {{0, -1, 0}, 3}, {{-1, 0, 0}, 0}};
    for (const auto& [target, quadrant] : cases)
        EXPECT_EQ(ClimbingGame::FindQuadrantForPos({0, 0, 0}, target), quadrant) << target.x << ", " << target.y;
}

class Climbing : public GameFixture {
protected:
    explicit Climbing(GameID edition = GameID::Pimora, int width = 1280, int height = 720)
        : GameFixture(edition, width, height) {}

    /// Each letter of the content is one trial, and the others are its distractors.
    void Start(const std::string& settings, int trials = 10) {
        // A level of 3 trials gets the lines a, i and u. The string has ten letters and substr
        // stops at its end, so asking for more than 10 still gives 10 trials.
        std::string content;
        for (const char letter : std::string_view("aiusemotkl").substr(0, trials))
            content += fmt::format("{}\n", letter);
        StartLevelText("template: ClimbingGame\nadaptationSettings.adaptation: PseudoRandomAdaptation\n"
                       "adaptationSettings.minItems: 3\nadaptationSettings.maxItems: 3\n" +
                       settings + "\ncontent:\n" + content);
    }

    void ExpectTheSummary() {
        // The limit is wide because the ending, a flight or a bored climber, plays out before the
        // summary comes.
        WaitUntil([] { return static_cast<bool>(FindComponent<LevelSummaryBase>()); }, "the summary", 120);
        LeaveLevel();
    }

    ClimbingGame& climbing() const { return game<ClimbingGame>(); }

    // Returns copies of the positions, so they can still be compared after the level and its rocks
    // are gone.
    std::vector<Vec3> RockPlaces() const {
        std::vector<Vec3> places;
        for (const Ref<SceneObject>& rock : climbing().rocks)
            places.push_back(rock->transform->LocalPosition());
        return places;
    }
};

TEST_F(Climbing, TheSameSeedBuildsTheSameWall) {
    Start("", 2);
    const std::vector<Vec3> first = RockPlaces();
    // 4 cells a row, in rows 0 to 10 every other row, and the seeded rocks.
    EXPECT_EQ(first.size(), size_t(4 * 6 + climbing().rockAmount));
    EXPECT_EQ(climbing().CellKey(3, 0), climbing().CellKey(-3, 1)) << "the row stride is one short of a row";
    PlayToTheEnd();
    ExpectTheSummary();
    Start("", 2);
    // The positions are compared exactly, without a tolerance: the same seed must repeat the same
    // arithmetic, not just a similar wall.
    EXPECT_EQ(RockPlaces(), first);
    PlayToTheEnd();
    ExpectTheSummary();
}

TEST_F(Climbing, ARightFirstPickClimbsAndTheStonesSitApartOnRocks) {
    Start("");
    harness.Run(1);
    const std::vector<Ref<ClimbTrialObject>> stones = climbing().trialObjects;
    ASSERT_EQ(stones.size(), 3u);
    for (size_t i = 0; i < stones.size(); ++i) {
        const Ref<Transform> rock = stones[i]->GetComponent<ClimbTarget>()->AttachedRock;
        ASSERT_TRUE(rock) << "each stone has a rock on screen";
        // Depth is left out here: what counts is how far the rock lies from the climber on the
        // face of the wall.
        EXPECT_GE(glm::distance(Vec2(rock->Position()), Vec2(climbing().monkeyRobot->transform->Position())), 2.4f);
        // Looking only at the stones before this one compares each pair once: 3 stones make 3
        // pairs. The small allowance below the distance of 2 is for float rounding.
        for (size_t j = 0; j < i; ++j)
            EXPECT_GE(glm::distance(rock->Position(), stones[j]->GetComponent<ClimbTarget>()->AttachedRock->Position()),
                      2 - 1e-4f);
        EXPECT_GE(CapitalShare(*stones[i]->text), 0.06f) << stones[i]->text->text;
        EXPECT_GE(ContrastRatio(stones[i]->text->color, Palette::PAPER), 7.f);
    }
    harness.SaveScreenshot("ClimbingStart");
    const float before = climbing().monkeyRobot->transform->Position().y;
    Play("R");
    // The climb has to be over before the height is read again, and the next trial taking answers
    // is the sign of that.
    ASSERT_TRUE(WaitForAnswers());
    EXPECT_GT(climbing().monkeyRobot->transform->Position().y, before + 1) << "three moves up the wall";
    Answer(false);
    harness.Run(0.4);
    harness.SaveScreenshot("ClimbingWrong");
    PlayToTheEnd();
    ExpectTheSummary();
}

TEST_F(Climbing, SevenRightOfTenFliesOffTheCliffAndTwoOfThreeIsBored) {
    // The modes differ in what happens after a wrong answer, and the ending must depend on the
    // share of right answers in each of them.
    for (const std::string mode : {"EndNoFeedback", "EndShowCorrect", "ForceCorrect", "DisableAnswer"}) {
        SCOPED_TRACE(mode);
        Start("moduleParams: TrialWrongFeedback=" + mode);
        // 7 right of 10 is 0.70, enough for the flight, while 2 of 3 further down is about 0.67
        // and is not. The two scripts close in on the limit from both sides.
        Play("RRWRRWRRWR");
        // The mesh pointer may still be empty while this waits, so it is tested before it is used.
        WaitUntil([&] { return climbing().roboWingsMesh && climbing().roboWingsMesh->Enabled(); }, "the wings", 120);
        harness.Run(2);
        if (mode == "DisableAnswer") harness.SaveScreenshot("ClimbingFlight");
        WaitUntil([&] { return !climbing().cameraFollowsPlayer; }, "the camera settling at the cliff", 10);
        ExpectTheSummary();

        Start("moduleParams: TrialWrongFeedback=" + mode, 3);
        // The script is as long as the level, so the third answer leads straight into the ending.
        Play("RWR");
        const Ref<Animator> animator = climbing().playerAvatar()->GetAnimator();
        WaitUntil(
            [&] {
                // Layer 0 is left out. Having the state is not enough, as a layer has it whether
                // or not it is in use; a weight of 1 shows that the layer is fully blended in.
                for (int layer = 1; layer < animator->LayerCount(); ++layer)
                    if (animator->HasState(layer, "BoringEnding") && animator->GetLayerWeight(layer) == 1) return true;
                return false;
            },
            "the bored child", 60);
        harness.Run(2);
        if (mode == "DisableAnswer") harness.SaveScreenshot("ClimbingBored");
        // Checked after the bored ending has run for a while, so that a late take-off would show
        // too.
        EXPECT_FALSE(climbing().roboWingsMesh->Enabled());
        ExpectTheSummary();
    }
}

TEST_F(Climbing, AnEndingClimbThatGainsNoHeightTakesOffAndEnds) {
    Start("", 3);
    Play("RRR");
    // The rocks may go only now, since the three right answers needed them to climb by.
    WaitUntil([&] { return game().levelEnded(); }, "the level's end");
    // No rock is left to climb by: every round of the ending's climb would be the same, for ever.
    for (const Ref<SceneObject>& rock : climbing().rocks)
        rock->SetActive(false);
    WaitUntil([&] { return climbing().roboWingsMesh->Enabled(); }, "the take-off", 60);
    ExpectTheSummary();
}

TEST_F(Climbing, APauseHoldsTheLimbsAndTheBodyWhereTheyAre) {
    Start("");
    Play("R");
    ASSERT_TRUE(WaitForAnswers());
    const Climber& climber = *climbing().monkeyRobot;
    // Gathers the body and the four limbs on each call, so poses taken at two moments can be
    // compared as a whole.
    const auto pose = [&] {
        std::vector<Vec3> at{climber.transform->Position()};
        for (const Ref<Transform>& limb :
             {climber.monkeyLeftHand, climber.monkeyRightHand, climber.monkeyLeftLeg, climber.monkeyRightLeg})
            at.push_back(limb->Position());
        return at;
    };
    // The climber moves a little even when it waits for an answer, so an equal pose shows that the
    // pause took hold and not merely that nothing was going on.
    ExpectAPauseHolds(pose);
    PlayToTheEnd();
    ExpectTheSummary();
}

TEST_F(Climbing, EachWireRunsFromTheBodyIntoItsLimbBeforeAndAfterAClimb) {
    Start("");
    const Climber& climber = *climbing().monkeyRobot;
    const auto expectJoined = [&](std::string_view when) {
        // Read on each call, because body and limbs have moved by the time of the second check.
        const Bounds now = climber.body->GetComponent<MeshRenderer>()->WorldBounds();
        std::vector<Bounds> ends;
        for (const Ref<Transform>& limb :
             {climber.monkeyLeftHand, climber.monkeyRightHand, climber.monkeyLeftLeg, climber.monkeyRightLeg})
            ends.push_back(limb->GetComponent<MeshRenderer>()->WorldBounds());
        int wires = 0;
        for (const Ref<LineRenderer>& wire : climber.sceneObject->GetComponentsInChildren<LineRenderer>()) {
            ASSERT_FALSE(wire->positions.empty()) << when;
            ++wires;
            // The first point of a wire belongs to the body and the last to a limb. The check
            // accepts the box of any limb, so it does not tell which wire goes where.
            EXPECT_TRUE(now.Contains(wire->positions.front())) << when << ": a wire starts off the body";
            EXPECT_TRUE(
                std::ranges::any_of(ends, [&](const Bounds& end) { return end.Contains(wire->positions.back()); }))
                << when << ": a wire ends short of its limb";
        }
        // Four limbs with two lines each make 8. The count also keeps the loop from passing when
        // it finds no wires at all.
        EXPECT_EQ(wires, 8) << "a wire and its shadow for each limb";
    };
    harness.Run(1);
    expectJoined("on the first grips");
    harness.SaveScreenshot("ClimbingWires");
    Play("R");
    ASSERT_TRUE(WaitForAnswers());
    harness.Run(1);
    expectJoined("after a climb");
    PlayToTheEnd();
    ExpectTheSummary();
}

// The camera drifts after the hovering climber by a fraction of a pixel a frame, and climbs with it. It is shown from
// whole pixels of the wall, and the wall is drawn from one picture of it: shown moved by whole pixels now and then,
// with only the strips that came into view drawn in the frame, or painted into it, the screen must still be what
// everything draws from there.
TEST_F(Climbing, TheWallIsOnePictureMovedInWholePixelsAsTheCameraDrifts) {
    Start("");
    ASSERT_TRUE(WaitForAnswers());
    StillBackdrop& still = *FindComponent<StillBackdrop>();
    Camera& camera = *climbing().mainCam;
    const SpriteRenderer& tile = *harness.Find("Wall/Tile1")->GetComponent<SpriteRenderer>();
    // The picture is painted when a frame is drawn, as a window draws them: every frame, or now and then at rest.
    const auto play = [&](int frames, int drawnEvery = 1) {
        for (int frame = 0; frame < frames; ++frame) {
            harness.Step();
            // With drawnEvery at 12, frames 11, 23 and so on up to 239 are drawn, 20 of 240. The
            // frame count should be a multiple of drawnEvery, so that the last step is drawn and
            // the check after it sees the current picture.
            if (frame % drawnEvery != drawnEvery - 1) continue;
            Rendering::DrawFrame();
            ASSERT_TRUE(still.Shows(tile) && camera.stillBackground) << "frame " << frame;
        }
    };
    // Counts both ways of moving the picture: painted anew at its new place, or only shown
    // shifted.
    const auto moves = [&] { return still.Moves() + still.MovesShown(); };
    const auto expectTheWallAsItPaints = [&](std::string_view when) {
        const Vec3 at = camera.transform->Position();
        // The height of the view at the depth of the tile, divided by the pixel rows, is the size
        // of one pixel on the wall. With a half height of 3.6 on 720 rows that is 7.2 / 720 =
        // 0.01, and a camera at 1.23 stands on pixel 123.
        const float pixel = 2 * camera.HalfViewSize(tile.transform->Position().z - at.z).y / camera.PixelRect().height;
        EXPECT_NEAR(at.y / pixel, std::round(at.y / pixel), 1e-3f) << when << ": on whole pixels of the wall";
        // The reference is the same view with everything drawn afresh. A difference of 1 passes as
        // rounding, and not one pixel may differ by more.
        EXPECT_EQ(PixelsDifferingByMoreThan(Rendering::Screenshot(), ScreenshotDrawnWhole(camera), 1), 0) << when;
    };
    for (const auto [width, height] : {std::pair{1280, 720}, std::pair{800, 600}}) {
        SCOPED_TRACE(fmt::format("{}x{}", width, height));
        Screen::SetResolution(width, height, false);
        // The new size gets two frames to settle before the counters are read, so the painting it
        // causes is not taken for one caused by the drift.
        play(2);
        const float y = camera.transform->Position().y;
        const int moved = moves(), paintings = still.Paintings();
        play(180);
        EXPECT_GT(std::abs(camera.transform->Position().y - y), 0.01f) << "the camera drifted";
        EXPECT_GT(moves(), moved + 5) << "moved a few times a second";
        EXPECT_LE(still.Paintings() - paintings, 1) << "shown moved, the strips drawn in the frame";
        expectTheWallAsItPaints("drifting");
        // Between two frames drawn at rest the camera may drift by more than a pixel, in several steps.
        const int restMoved = moves();
        play(240, 12);
        EXPECT_GT(moves(), restMoved + 3) << "moved at rest";
        expectTheWallAsItPaints("drawn now and then");
    }
    // A climb moves the picture by more than its strips may cover, so it is painted moved.
    const float y = camera.transform->Position().y;
    // Here only the painted moves are counted, without the shown ones, because the bound below
    // sets them against the paintings.
    const int painted = still.Moves(), paintings = still.Paintings();
    ASSERT_TRUE(Answer(true));
    play(420); // three moves up, and the camera after them
    EXPECT_GT(camera.transform->Position().y, y + 1) << "the camera climbed";
    EXPECT_GT(still.Moves(), painted) << "painted moved";
    // Each painted move may account for one painting, with one more allowed: after 4 moves, up to
    // 5 paintings pass.
    EXPECT_LE(still.Paintings() - paintings, still.Moves() - painted + 1) << "painted whole once at most";
    expectTheWallAsItPaints("after a climb");
    PlayToTheEnd();
    ExpectTheSummary();
}

// A window draws only what changed. Where it draws a part of the screen anew after the wall's picture moved by a pixel,
// the rest of the screen would still show the wall where it was, a pixel off: it draws the whole screen then.
TEST_F(Climbing, AWindowShowsEveryStepOfTheWallOverTheWholeScreen) {
    Start("");
    ASSERT_TRUE(WaitForAnswers());
    const StillBackdrop& still = *FindComponent<StillBackdrop>();
    const auto moves = [&] { return still.Moves() + still.MovesShown(); };
    Rendering::DrawFrame(); // the window's first picture, which paints the wall's
    FramePacer pacer;
    // shownMoves is the count of wall moves at the last drawing of the whole screen, and the loop
    // below brings it up to date only there.
    int shownMoves = moves(), partly = 0, whole = 0;
    for (int frame = 0; frame < 10 * 60; frame++) {
        harness.Step();
        if (!pacer.ShouldDraw(Time::realTime)) continue;
        // Copied before drawing, so the same areas can be drawn and then counted whatever happens
        // to the pacer's own list.
        const std::vector<Rect> areas(pacer.ChangedAreas().begin(), pacer.ChangedAreas().end());
        Rendering::DrawFrame(areas);
        pacer.Drawn(Time::realTime);
        // An empty list stands for the whole screen, so every move of the wall so far is now
        // visible everywhere.
        if (areas.empty()) {
            whole++;
            shownMoves = moves();
            continue;
        }
        partly++;
        // A drawing in parts is right only if the wall has not moved since the last whole one. A
        // move in between raises the count and fails here, with the frame named.
        EXPECT_EQ(moves(), shownMoves) << "frame " << frame << ": drawn in " << areas.size() << " parts";
    }
    // Both kinds must occur: without drawings in parts the check in the loop would never run, and
    // without whole ones the wall would not have been seen to move.
    EXPECT_GT(partly, 10) << "the climber breathes and its wires sway between the wall's steps";
    EXPECT_GT(whole, 10) << "the wall moved";
    PlayToTheEnd();
    ExpectTheSummary();
}

TEST_F(Climbing, TenLevelsInARowLeaveTheMemoryFlat) {
    const std::vector<double> resident = ResidentAfterLevels(10, [&] { Start("", 4); });
    // Measured against the third reading, so what the first levels load and keep does not count as
    // growth.
    EXPECT_LT(resident.back() - resident[2], 4.0);
}

struct ClimbingAspects : testing::WithParamInterface<Vec2>, Climbing {
    ClimbingAspects() : Climbing(GameID::WendraLearnEditable, int(GetParam().x), int(GetParam().y)) {}
};

TEST_P(ClimbingAspects, TheStonesStayReadableAndInSight) {
    const std::string size = fmt::format("{}x{}", GetParam().x, GetParam().y);
    Start("", 10);
    // Three right answers follow each look, so the stones are checked in the first trial and again
    // in the fourth, with the climber higher up the wall.
    for (const std::string& stage : {"Start", "Middle"}) {
        harness.Run(1);
        for (const Ref<ClimbTrialObject>& stone : climbing().trialObjects) {
            EXPECT_GE(CapitalShare(*stone->text), 0.06f) << stone->text->text;
            // Takes the rectangle in screen pixels, so all four edges can be held against the size
            // of the screen. Letters cut off by an edge would have a corner outside it.
            const Rect letters = GameObjectExtensions::GetScreenRect(stone->sceneObject, *Camera::Main());
            EXPECT_TRUE(letters.x >= 0 && letters.y >= 0 && letters.Max().x <= float(Screen::Width()) &&
                        letters.Max().y <= float(Screen::Height()))
                << stone->text->text << " is cut at " << size;
        }
        harness.SaveScreenshot("Climbing" + stage + size);
        Play("RRR");
        ASSERT_TRUE(WaitForAnswers());
    }
    PlayToTheEnd();
    WaitUntil([&] { return climbing().roboWingsMesh->Enabled(); }, "the flight", 60);
    harness.Run(1.5);
    harness.SaveScreenshot("ClimbingEnd" + size);
    // The module is looked up on each poll and not kept, because the game may leave its scene
    // meanwhile. A module that is gone counts as finished too.
    WaitUntil(
        [] {
            const Ref<ClimbingGame> module = GameModule::FindModule<ClimbingGame>();
            return !module || module->levelState() == LevelState::StartingReward;
        },
        "the reward", 60);
}

// The sizes become part of the test names, as in 1024x768. Googletest wants these names unique and
// made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Screens, ClimbingAspects, testing::Values(Vec2(1024, 768), Vec2(1280, 720), Vec2(1600, 720)),
                         [](const auto& info) { return fmt::format("{}x{}", info.param.x, info.param.y); });

struct ClimbingEditions : testing::WithParamInterface<GameID>, Climbing {
    ClimbingEditions() : Climbing(GetParam()) {}
};

TEST_P(ClimbingEditions, EveryShippedClimbingLevelIsPlayedToItsEnd) {
    int played = 0;
    for (const std::shared_ptr<GameLevel>& level : GameLevels::Instance().GetLevelList()) {
        // Levels without settings are passed over before their module is read.
        if (!level->settings || level->moduleSettings().gameModule != IngameModule::ClimbingGame) continue;
        SCOPED_TRACE(level->FullName());
        StartLevel(level->FullName());
        harness.Run(1);
        for (const Ref<ClimbTrialObject>& stone : climbing().trialObjects)
            EXPECT_GE(CapitalShare(*stone->text), 0.06f) << stone->text->text;
        // Starts with a wrong answer where the trial has one to pick. Unlike the classic shipped
        // levels, these are then played out and not skipped, so each ending is reached as well.
        Play(trial().GetTargetAnswerObject(false) ? "WR" : "RR");
        PlayToTheEnd();
        LeaveLevelAndItsScreens();
        ++played;
    }
    // Fails an edition in which the filter above let no level through.
    EXPECT_GT(played, 0);
}

TEST_P(ClimbingEditions, TheRobotPlaysTheTestLevel) {
    harness.StartScene("ClimbingGame");
    ASSERT_TRUE(WaitForAnswers());
    // Switched on only once the first trial takes answers. From here the robot does all the
    // answering, and the test just waits.
    Tolvani::TolvaniInstance()->SetTestRobotActive(true);
    WaitUntil(
        [] {
            const Ref<ClimbingGame> module = GameModule::FindModule<ClimbingGame>();
            return !module || module->levelState() == LevelState::StartingReward;
        },
        "the reward", 300);
}

// The name function has to return a std::string, so the enum's name is converted.
INSTANTIATE_TEST_SUITE_P(Editions, ClimbingEditions, testing::Values(GameID::Pimora, GameID::WendraLearnEditable),
                         [](const auto& info) { return std::string(EnumName(info.param)); });

}
}
