/*
 * Plays the board-throwing game in a running harness and checks how boards stand, how answers and
 * throws behave and how the stall fits the screen; two plain tests cover the arc and column
 * arithmetic without a game. The base fixture writes a small level as text, starts it and reads
 * the boards back from the item factory, and the parameterised fixtures derive from it to vary
 * edition and screen size. A test that runs several levels plays and leaves each one before it
 * starts the next. Layout checks first project world boxes to pixels, so that boards, planks,
 * frame and button share one space.
 */
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/mesh/MeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/text/Label.h"
#include "ingame/games/shootingrange/ShootingRangeGame.h"
#include "ingame/games/shootingrange/ShootingRangeItems.h"
#include "ingame/games/shootingrange/ShootingRangeProps.h"
#include "ingame/items/factories/BaseItemFactory.h"
#include "shell/Tolvani.h"
#include "support/game/GameFixture.h"
#include "support/game/ScreenCheck.h"
#include "ui/objects/GameObjectExtensions.h"
#include "ui/visuals/scenery/StillBackdrop.h"

namespace WendraGame {
namespace {

// Defaults to one edition at 1280x720; derived fixtures pass their own values, because the screen
// is chosen when the fixture is constructed and not per level.
class ShootingRangeTest : public GameFixture {
protected:
    explicit ShootingRangeTest(GameID edition = GameID::WendraLearnEditable, int width = 1280, int height = 720)
        : GameFixture(edition, width, height) {}

    ShootingRangeGame& range() const { return game<ShootingRangeGame>(); }

    // Builds a level with one line per letter to ask for and `extra` distractor lines. Both
    // minItems and maxItems are 1 + extra, so the number of boards is fixed: the default of 3
    // gives four boards, the right one and three distractors. `settings` is pasted in as a whole
    // line of the level text, and may be empty.
    void StartRange(const std::string& settings, std::string_view letters = "aisu", int extra = 3) {
        std::string content;
        for (const char letter : letters)
            content += fmt::format("{}\n", letter);
        constexpr std::string_view DISTRACTORS = "mtklrnpv";
        // There are eight distractor letters and at() throws past the end, so `extra` may be 8 at
        // most, which makes nine boards.
        for (int i = 0; i < extra; ++i)
            content += fmt::format("{} itemType=\"DISTRACTOR\"\n", DISTRACTORS.at(i));
        StartLevelText(
            fmt::format("template: ShootingRangeGame\ncontentType: Letters\nadaptation: "
                        "PseudoRandomAdaptation\nminItems: {}\nmaxItems: {}\nadaptationParams: itemOccurs=1\n"
                        "{}\ncontent:\n{}",
                        1 + extra, 1 + extra, settings, content));
    }
    // Collects the factory's active objects that are shooting boards and skips the rest. The list
    // is a snapshot: after a new trial it has to be fetched again.
    std::vector<Ref<ShootingTrialObject>> Boards() const {
        std::vector<Ref<ShootingTrialObject>> boards;
        for (const Ref<BaseTrialObject>& object : game().trialItemFactory()->activeTrialObjects)
            if (const auto board = object.As<ShootingTrialObject>()) boards.push_back(board);
        return boards;
    }
};

TEST_F(ShootingRangeTest, SevenBoardsOnThreePlanksStand3And2And2AndTakeTapsOnlyOnceAllAreUp) {
    StartRange("", "a", 6);
    const std::vector<Ref<ShootingTrialObject>> boards = Boards();
    ASSERT_EQ(boards.size(), 7u);
    auto& factory = *game().trialItemFactory().As<ShootingRangeItemFactory>();
    // Boards are counted under the height of their plank. The key is copied from the plank's own
    // position, so boards on the same plank share exactly the same float.
    std::map<float, int> perPlank;
    for (const Ref<ShootingTrialObject>& board : boards) {
        float nearest = 0, best = 99;
        // A board does not stand at exactly its plank's height, so it is counted for the plank
        // with the smallest vertical gap; 99 is just a start value larger than the gaps expected
        // here.
        for (const Ref<SceneObject>& plank : factory.planks) {
            const float gap = std::abs(board->transform->Position().y - plank->transform->Position().y);
            if (gap < best) best = gap, nearest = plank->transform->Position().y;
        }
        ++perPlank[nearest];
        EXPECT_EQ(board->rotatingItem->CurrentRotation(), RotatingItem::RotationPosition::VISIBLE);
    }
    std::vector<int> counts;
    for (const auto& [y, count] : perPlank)
        counts.push_back(count);
    // Sorting drops which plank holds which number, so the check is on the 3, 2 and 2 alone and
    // not on their order from bottom to top.
    std::ranges::sort(counts);
    EXPECT_EQ(counts, (std::vector<int>{2, 2, 3}));

    // A new trial's boards are not clickable while they turn up.
    Play("R");
    harness.Step();
    bool sawTurning = false;
    WaitUntil(
        [&] {
            // Fetched anew on each poll, since the boards of the next trial replace those held in
            // `boards`.
            const auto now = Boards();
            for (const Ref<ShootingTrialObject>& board : now)
                if (board->rotatingItem->IsRotating()) {
                    sawTurning = true;
                    EXPECT_FALSE(trial().GetTargetAnswerObject(true));
                }
            // A target counts only after a board has been seen turning; otherwise one found before
            // the turn began would end the wait at once. The level's end also stops the wait, as
            // no further boards would come then.
            return game().levelEnded() || (sawTurning && trial().GetTargetAnswerObject(true));
        },
        "the next boards to stand");
}

TEST_F(ShootingRangeTest, ALevelIsPlayedByPointerToItsSummaryUnderEveryWrongAnswerMode) {
    // All four modes run in one fixture, so each pass leaves its level and lets time run before
    // the next starts. RWRW holds two right answers, hence the count of 2 whichever way the mode
    // treats the wrong ones.
    for (const std::string mode : {"ForceCorrect", "EndShowCorrect", "DisableAnswer", "EndNoFeedback"}) {
        SCOPED_TRACE(mode);
        StartRange("moduleParams: TrialWrongFeedback=" + mode);
        Play("RWRW");
        EXPECT_EQ(game().correctTrialsInLevel(), 2);
        EXPECT_EQ(range().RunningAnimationCount(), 0u);
        LeaveLevel();
        harness.Run(5.5);
    }
}

TEST_F(ShootingRangeTest, ARightBoardIsHitAndAWrongOneMissedWhenTheLevelTellsMistakes) {
    StartRange("moduleParams: TrialWrongFeedback=DisableAnswer");
    int hits = 0;
    // Counts hits over the whole test without a reset: still 0 after the wrong board, then 1 after
    // the right one.
    ThrownObject::OnItemHit().Add([&](Ref<SceneObject>, Ref<SceneObject>) { ++hits; });
    ASSERT_TRUE(Answer(false));
    harness.Run(1.5);
    EXPECT_EQ(hits, 0) << "the ball flies through a wrong board";
    ASSERT_TRUE(Answer(true));
    harness.Run(1.5);
    EXPECT_EQ(hits, 1);
    // The handler refers to the local `hits`, so it has to be removed before that variable goes
    // out of scope.
    ThrownObject::OnItemHit().Clear();
}

TEST_F(ShootingRangeTest, AThrowThatIsTheLastAnimationToEndLetsTheLevelGoOn) {
    StartRange("");
    const Ref<SceneObject> board = Boards().front()->sceneObject;
    // The flag is raised by hand and the throw is the one animation running, so the throw's end is
    // what has to lower it again.
    range().SetLevelAnimPlaying(true);
    range().Throw(board, true, {});
    EXPECT_EQ(range().RunningAnimationCount(), 1u);
    WaitUntil([&] { return range().RunningAnimationCount() == 0; }, "the throw's end", 5);
    EXPECT_FALSE(range().levelAnimPlaying());
}

// With speed 10 and gravity of 9.81 as an example, a target 2 away needs sin(2 theta) = 2 * 9.81 /
// 100 = 0.196, which gives about 5.7 degrees for the low arc and 84.3 for the high one.
TEST(Trajectory, ALowThrowTakesTheFlatterArcAndOneOutOfReachFliesAtFortyFiveDegrees) {
    const Vec3 low = Trajectory::CalculateAngle(Vec3(0), {2, 0, 0}, 10, PreferredTrajectory::LOW);
    const Vec3 high = Trajectory::CalculateAngle(Vec3(0), {2, 0, 0}, 10, PreferredTrajectory::HIGH);
    EXPECT_LT(low.y, high.y);
    EXPECT_NEAR(glm::length(low), 1, 1e-5f);
    // The flat arc lands on the target: range = v^2 sin(2 theta) / g.
    const float theta = std::asin(low.y);
    EXPECT_NEAR(100 * std::sin(2 * theta) / std::abs(Physics::gravity.y), 2, 1e-3f);
    // The reach is greatest at 45 degrees, v^2 / g or about 10.2 at that gravity, so 100 cannot be
    // reached and y is expected to be sin 45 = 0.7071.
    const Vec3 far = Trajectory::CalculateAngle(Vec3(0), {100, 0, 0}, 10, PreferredTrajectory::LOW);
    EXPECT_NEAR(far.y, std::sqrt(0.5f), 1e-4f);
}

TEST(ShootingRangeColumns, BoardsGoFromThePlanksMiddleOutwards) {
    // Odd indices go left and even ones right, one column further out each time: index 3 is -2 and
    // index 4 is 2. So the first boards on a plank stay together around its middle.
    const float expected[] = {0, -1, 1, -2, 2, -3};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(ShootingRangeItemFactory::Column(i), expected[i]);
}

// The sky, the grass, the stall's wall and the open curtains stand still, so they are shown from a picture painted once
// for the view: on every shape of screen, and while the boards stand and the awning flaps in front, it must be what
// they would paint themselves. Open, the curtains hang behind the boards and the figure, which cover them as before.
TEST_F(ShootingRangeTest, TheStillStallIsWhatItsSkyGrassWallAndCurtainsWouldPaintOnEveryScreen) {
    StartRange("");
    ASSERT_TRUE(WaitForAnswers());
    for (const Ref<SceneObject>& curtain : range().curtains)
        EXPECT_EQ(curtain->GetComponent<SpriteRenderer>()->sortingLayer, SortingLayer::Background);
    ExpectTheStillPictureIsWhatItsLayersPaint(harness, *SceneObject::Find("Backdrop")->GetComponent<StillBackdrop>());
}

TEST_F(ShootingRangeTest, TheRobotPlaysTheSceneWhenItIsStartedDirectly) {
    harness.StartScene("ShootingRangeGame");
    ASSERT_TRUE(WaitForAnswers());
    Tolvani::TolvaniInstance()->SetTestRobotActive(true);
    WaitUntil([&] { return game().levelEnded(); }, "the level's end", 400);
}

TEST_F(ShootingRangeTest, TenLevelsInARowLeaveTheMemoryFlat) {
    const std::vector<double> resident =
        ResidentAfterLevels(10, [&] { StartLevel("Nearly all the letters:Throwing h b f l"); });
    // Measured from the third reading, so that what the first levels load once and keep does not
    // count as growth.
    EXPECT_LT(resident.back() - resident[2], 4.0);
}

// Where a world box falls on the screen, in pixels from the bottom left corner.
Rect OnScreen(const Bounds& box, Vec2 screen) {
    const Camera& camera = *Camera::Main();
    const Vec3 low = camera.WorldToViewportPoint(box.Min());
    const Vec3 high = camera.WorldToViewportPoint(box.Max());
    return Rect::FromMinMax(Vec2(std::min(low.x, high.x), std::min(low.y, high.y)) * screen,
                            Vec2(std::max(low.x, high.x), std::max(low.y, high.y)) * screen);
}

// Moves each side outwards by the same amount, so width and height change by twice that. A
// negative `by` shrinks the rectangle: a 1000 wide one grown by -50 becomes 900 wide.
Rect Grown(Rect rect, float by) {
    return {rect.x - by, rect.y - by, rect.width + 2 * by, rect.height + 2 * by};
}

class RangeLayout : public testing::WithParamInterface<std::pair<int, int>>, public ShootingRangeTest {
protected:
    // GetParam is static and is set before the fixture is constructed, so it can already choose
    // the screen here.
    RangeLayout() : ShootingRangeTest(GameID::Pimora, GetParam().first, GetParam().second) {}

    // What the child sees of a board standing up: its face and its post (the shadow behind it is no part of it).
    static Bounds BoardBox(const ShootingTrialObject& board) {
        // Starts empty instead of with a default box, which would pull the union towards wherever
        // that box lies. A board without mesh parts gives the default box.
        std::optional<Bounds> box;
        for (const Ref<MeshRenderer>& part : board.sceneObject->GetComponentsInChildren<MeshRenderer>()) {
            if (!box)
                box = part->WorldBounds();
            else
                box->Encapsulate(part->WorldBounds());
        }
        return box.value_or(Bounds{});
    }
};

TEST_P(RangeLayout, EveryBoardStandsApartInsideTheFrameAndClearOfTheSoundButton) {
    const Vec2 screen(static_cast<float>(GetParam().first), static_cast<float>(GetParam().second));
    // Nine is the most StartRange can make, one right letter and all eight distractors.
    for (int count = 1; count <= 9; ++count) {
        SCOPED_TRACE(fmt::format("{} boards", count));
        StartRange("", "a", count - 1);
        const std::vector<Ref<ShootingTrialObject>> boards = Boards();
        ASSERT_EQ(std::ssize(boards), count);
        // The frame is the wall's wooden rim; what stands in the stall stays inside its inner edge.
        const Bounds wall = SceneObject::Find("Stall/Wall")->GetComponent<Renderer>()->WorldBounds();
        // The rim is taken as 5% of the wall's width on all four sides, so top and bottom are also
        // inset by a share of the width.
        const Rect inner = Grown(OnScreen(wall, screen), -0.05f * OnScreen(wall, screen).width);
        const Rect view{0, 0, screen.x, screen.y};
        const Rect button = ScreenRectOf(*harness.Find("ReplayButton")->GetComponent<RectTransform>());
        std::vector<Rect> shown;
        for (const Ref<ShootingTrialObject>& board : boards) {
            // Stops the test if a board is not upright, since the box of a half-turned board would
            // say nothing about the layout.
            ASSERT_EQ(board->rotatingItem->CurrentRotation(), RotatingItem::RotationPosition::VISIBLE);
            const Rect box = OnScreen(BoardBox(*board), screen);
            const std::string name = board->text->text;
            EXPECT_GE(box.y, inner.y) << name << " below the frame";
            EXPECT_LE(box.Max().y, inner.Max().y) << name << " over the frame's top";
            // The wall may reach past the screen's sides on narrow shapes, so the tighter of frame
            // and view is the limit.
            EXPECT_GE(box.x, std::max(inner.x, view.x)) << name;
            EXPECT_LE(box.Max().x, std::min(inner.Max().x, view.Max().x)) << name;
            EXPECT_FALSE(box.Overlaps(button)) << name << " under the sound button";
            // Each board is compared with those measured before it, which covers every pair once.
            // Growing one box by 2 pixels demands a visible gap and not merely no overlap.
            for (const Rect& other : shown)
                EXPECT_FALSE(Grown(box, 2).Overlaps(other)) << name << " touches another board";
            shown.push_back(box);
        }
        auto& factory = *game().trialItemFactory().As<ShootingRangeItemFactory>();
        for (const Ref<SceneObject>& plank : factory.planks)
            EXPECT_FALSE(OnScreen(plank->GetComponent<Renderer>()->WorldBounds(), screen).Overlaps(button))
                << plank->name << " under the sound button";
        if (count == 9)
            harness.SaveScreenshot(fmt::format("range-9-boards-{}x{}", GetParam().first, GetParam().second));
        PlayToTheEnd();
        LeaveLevel();
    }
}

// The name function gives suffixes such as 800x600, using only characters allowed in a test name.
INSTANTIATE_TEST_SUITE_P(Sizes, RangeLayout,
                         testing::Values(std::pair(800, 600), std::pair(1280, 720), std::pair(1920, 1080)),
                         [](const auto& info) { return fmt::format("{}x{}", info.param.first, info.param.second); });

class ShootingRangeScreens : public testing::WithParamInterface<std::tuple<GameID, int, int>>,
                             public ShootingRangeTest {
protected:
    ShootingRangeScreens()
        : ShootingRangeTest(std::get<0>(GetParam()), std::get<1>(GetParam()), std::get<2>(GetParam())) {}

    // Each edition has its own shipped throwing level, so the name follows the edition under test.
    std::string LevelName() const {
        return std::get<0>(GetParam()) == GameID::Pimora ? "Practice:Letters Throwing"
                                                         : "Nearly all the letters:Throwing h b f l";
    }
    void Picture(std::string_view moment) const {
        const auto [edition, width, height] = GetParam();
        harness.SaveScreenshot(fmt::format("range-{}-{}x{}-{}", EnumName(edition), width, height, moment));
    }
};

TEST_P(ShootingRangeScreens, TheShippedLevelShowsLargeAnswersInViewAndIsPlayedToItsSummary) {
    StartLevel(LevelName());
    harness.Run(0.3);
    Picture("start");
    for (const Ref<ShootingTrialObject>& board : Boards()) {
        EXPECT_GE(CapitalShare(*board->text), 0.06f) << board->text->text;
        const Vec3 at = Camera::Main()->WorldToViewportPoint(board->text->transform->Position());
        // Keeps the text's centre 3% of the screen away from each edge, about 31 pixels at the
        // sides of a 1024 wide screen.
        EXPECT_TRUE(at.x > 0.03f && at.x < 0.97f && at.y > 0.03f && at.y < 0.97f) << board->text->text;
    }
    ASSERT_TRUE(Answer(true));
    // A short run, so that the picture shows the throw under way and not its result.
    harness.Run(0.2);
    Picture("throw");
    PlayToTheEnd();
    harness.Run(1.5);
    Picture("end");
    LeaveLevel();
    // Read after leaving, and expected to be exactly 1 because this fixture starts the level once.
    EXPECT_EQ(playedLevels().GetTimesTried(LevelName()), 1);
}

INSTANTIATE_TEST_SUITE_P(Screens, ShootingRangeScreens,
                         testing::Values(std::tuple(GameID::Pimora, 1024, 768),
                                         std::tuple(GameID::WendraLearnEditable, 1280, 720),
                                         std::tuple(GameID::Pimora, 1600, 720)));

}
}
