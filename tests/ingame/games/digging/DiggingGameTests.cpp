/*
 * Runs the digging game through a headless-style harness at three levels: the window arithmetic
 * alone, a small scene that holds just the block grid, and whole levels played from their first
 * trial to the diamond. The block tests move the centre and read back which cells exist and how
 * many blocks are in use. The level tests start from a text or a shipped level, tap or play
 * answers, and follow the centre cell, which moves with the dig. A level left open would still be
 * there for the next start, so the tests that start several close one before the next.
 */
#include "content/GameLevels.h"
#include "core/util/ColorExtensions.h"
#include "engine/base/Exceptions.h"
#include "engine/base/Palette.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/text/Label.h"
#include "ingame/games/digging/BlockDigger.h"
#include "ingame/games/digging/Blocks.h"
#include "ingame/games/digging/DiggingAvatar.h"
#include "ingame/games/digging/DiggingEnding.h"
#include "ingame/games/digging/DiggingGame.h"
#include "ingame/items/factories/BaseItemFactory.h"
#include "ingame/levelsummary/LevelSummaryBase.h"
#include "shell/Tolvani.h"
#include "support/Harness.h"
#include "support/game/GameFixture.h"
#include "support/game/ScreenCheck.h"
#include "ui/objects/GameObjectExtensions.h"
#include "ui/visuals/scenery/StillBackdrop.h"

#include <fmt/ranges.h>
#include <gmock/gmock.h>

#include <iostream>

namespace WendraGame::digging {
namespace {

/// A world of the default size, with the game's own blocks and one theme.
constexpr std::string_view EARTH = R"(
- {name: Camera, tag: MainCamera, position: [0, 0, -10], Camera: {orthographic: true, orthographicSize: 3}}
- name: Earth
  BlockGrid: {}
  Blocks:
    grid: .
    backgroundTemplate: res:games/digging/Background
    foregroundTemplate: res:games/digging/Foreground
    rockTemplate: res:games/digging/Rock
    itemTemplate: res:games/digging/ItemBlock
    blockSprites: [games/digging/earth1]
    themes:
      - {ground: res:games/digging/Ground-grass, colors: ["#B98A6A", "#5E4150", "#FFE49A"]}
      - {ground: res:games/digging/Ground-moss, colors: ["#9C8AA0", "#4A3B5C", "#C9ECFF"]}
      - {ground: res:games/digging/Ground-sand, colors: ["#D9AE74", "#70503F", "#FFF1C2"]}
)";

// GoogleTest builds a new fixture for each test, so a theme, a dug cell or a filled pool in one
// test can't reach the next. No game runs here: the tests call Blocks directly.
class BlockWorld : public testing::Test {
protected:
    // The harness member is complete before this body runs. The one step after loading gives the
    // scene's components a frame to set themselves up before a test touches the grid.
    BlockWorld() {
        harness.StartSceneText(std::string(EARTH));
        harness.Step();
    }

    // Dereferences without a check, so the object named Earth and its Blocks component must stay
    // in the scene text under that name.
    Blocks& earth() const { return *harness.Find("Earth")->GetComponent<Blocks>(); }

    /// The rows and the columns that hold a group, as [first, last].
    std::pair<Coordinate, Coordinate> Extent() const {
        // The extremes start the wrong way round so that the first cell replaces both. Rows and
        // columns are compared separately, so a corner of the result need not itself be a cell in
        // use. On an empty grid the starting extremes come back unchanged.
        Coordinate low{INT32_MAX, INT32_MAX}, high{INT32_MIN, INT32_MIN};
        for (const Coordinate& at : earth().grid->UsedCoordinates()) {
            low = {std::min(low.row, at.row), std::min(low.column, at.column)};
            high = {std::max(high.row, at.row), std::max(high.column, at.column)};
        }
        return {low, high};
    }

    Harness harness;
};

TEST(BlockWindow, CornersKeepTheWindowBelowTheSurface) {
    // The window starts half its size before the centre and its last cell is nine further on:
    // centre {7, 3} gives 7 - 5 = 2 and 3 - 5 = -2, then {2 + 9, -2 + 9} = {11, 7}. Rows stop at
    // the surface: centre row -1 would give -6 and is held at 0. Rows 5 and 6 stand on either side
    // of the point where the top begins to move, giving 0 and 1. Columns have no such limit and
    // may be negative.
    const struct {
        Coordinate center, topLeft, bottomRight;
    } cases[] = {
        {{-1, 0}, {0, -5}, {9, 4}}, {{7, 3}, {2, -2}, {11, 7}}, {{5, 0}, {0, -5}, {9, 4}}, {{6, 0}, {1, -5}, {10, 4}}};
    for (const auto& [center, topLeft, bottomRight] : cases) {
        SCOPED_TRACE(center.ToString());
        EXPECT_EQ(Blocks::TopLeft(center, 10, 10), topLeft);
        EXPECT_EQ(Blocks::BottomRight(center, 10, 10), bottomRight);
    }
    EXPECT_EQ(Coordinate({2, -3}).ToString(), "[r: 2, c: -3]");
    EXPECT_EQ(Coordinate({1, 2}).Hash(), 637u + 7 + 2);
}

TEST_F(BlockWorld, TheFirstWindowIsTenRowsByTenColumnsWithTheSurfaceOnTop) {
    // Row -1 is above the surface, yet the window is still a full ten rows, 0 to 9, because the
    // bottom is counted from the held top.
    earth().SetCenter({-1, 0});
    const auto [low, high] = Extent();
    EXPECT_EQ(low, Coordinate({0, -5}));
    EXPECT_EQ(high, Coordinate({9, 4}));
    EXPECT_EQ(earth().grid->UsedCoordinates().size(), 100u);
    int grounds = 0;
    for (const Coordinate& at : earth().grid->UsedCoordinates()) {
        const Ref<Transform> group = earth().grid->GetBlockGroup(at);
        ASSERT_TRUE(Blocks::GetBlock<BackgroundBlock>(group));
        // A surface cell has two children, its earth and a ground strip; a deeper one has its
        // earth alone. The comparison adds 1 for each group with two. Since the next check allows
        // one child below row 0, a total of 10 means that all ten surface columns have their
        // strip.
        grounds += group->sceneObject->ChildCount() == 2;
        if (at.row != 0) EXPECT_EQ(group->sceneObject->ChildCount(), 1) << at.ToString();
    }
    EXPECT_EQ(grounds, 10);
    // The same centre again builds and removes nothing.
    const int inUse = earth().BlocksInUse();
    earth().SetCenter({-1, 0});
    EXPECT_EQ(earth().BlocksInUse(), inUse);
}

TEST_F(BlockWorld, MovingTheCentreBuildsWhatComesInAndDropsWhatLeavesTheOuterWindow) {
    // Centre column 1 makes the window -4 to 5. Column 5 must be built, but column -5 stays,
    // because cells are dropped by a wider limit than the one they are built by. Small moves to
    // and fro therefore don't rebuild the same cells.
    earth().SetCenter({0, 1});
    EXPECT_EQ(Extent().second.column, 5) << "column 5 is built";
    EXPECT_EQ(Extent().first.column, -5) << "and nothing is removed";
    // Moves one column at a time, as a dig does. At centre 6, column -4 is exactly 10 away and
    // stays, while column -5 is 11 away and goes.
    for (int column = 2; column <= 6; ++column)
        earth().SetCenter({0, column});
    EXPECT_EQ(Extent().first.column, -4) << "column -5 is more than 10 to the left of 6";
    // The last centre row at which the window still begins at row 0, so the next step down is the
    // one that drops the surface.
    earth().SetCenter({5, 6});
    EXPECT_EQ(Extent().first.row, 0);
    // Taken just before the step so that the comparison below measures that step alone. The row
    // that leaves has two blocks in a cell and the row that arrives has one, so the count must
    // fall.
    const int inUse = earth().BlocksInUse();
    earth().SetCenter({6, 6});
    EXPECT_EQ(Extent().first.row, 1) << "row 0 leaves at once";
    EXPECT_EQ(Extent().second.row, 10);
    EXPECT_LT(earth().BlocksInUse(), inUse) << "row 0's ground strips went back to their pool";
    EXPECT_FALSE(earth().grid->GetBlockGroup(0, 6));
}

TEST_F(BlockWorld, ThemesApplyTheirColoursAndTheIndexWrapsRound) {
    // There are three themes, so 7 becomes 7 % 3 = 1. Setting the index is separate from painting:
    // the colours come with ApplyTheme.
    earth().SetSelectedThemeIndex(7);
    EXPECT_EQ(earth().SelectedThemeIndex(), 1);
    earth().ApplyTheme(earth().themes[1]);
    // A cell well below the surface. Its colour is the theme's first while the earth is whole and
    // the second once it is dug.
    const Ref<BackgroundBlock> plain = earth().GetBlock<BackgroundBlock>(3, 0);
    EXPECT_EQ(plain->CurrentRenderer()->color, Color::FromHex(0x9C8AA0));
    plain->SetIsDigged(true);
    EXPECT_EQ(plain->CurrentRenderer()->color, Color::FromHex(0x4A3B5C));
    // The same block object is asked afterwards, so the reset clears the dug mark in place and
    // does not replace the block.
    earth().ResetBlocks();
    EXPECT_FALSE(plain->IsDigged());
}

TEST_F(BlockWorld, DiggingWipesABlockThroughItsMaskAndARockLeavesForItsPool) {
    const Ref<Transform> group = earth().grid->GetBlockGroup(2, 0);
    // The answer's block is added to a group that already holds the earth of cell {2, 0}; the two
    // are told apart by type, which is why GetBlock takes one.
    const Ref<ItemBlock> answer = earth().CreateItemBlock(group);
    EXPECT_EQ(answer->CurrentRenderer()->color, earth().ItemBlockColor);
    // An inactive answer block must look like the earth around it, so both its colour and its
    // sprite are compared with the plain earth; either one alone could leave its outline visible.
    answer->SetIsActive(false);
    EXPECT_EQ(answer->CurrentRenderer()->color, earth().BlockColor);
    EXPECT_EQ(answer->CurrentRenderer()->sprite, earth().GetBlock<BackgroundBlock>(2, 0)->CurrentRenderer()->sprite);
    // Turning the mask makes the wipe run the way the figure digs. The angle is compared with a
    // tolerance since it is read back from a rotation.
    answer->SetDirection(DigStep::Right);
    EXPECT_NEAR(answer->mask->transform->LocalEulerAngles().z, 180, 1e-3);
    // Progress is handed to the mask as its threshold, so at 0.5 the block is half wiped and must
    // still be drawn.
    answer->SetDiggingProgress(0.5f);
    EXPECT_FLOAT_EQ(answer->mask->threshold, 0.5f);
    EXPECT_TRUE(answer->CurrentRenderer()->Enabled());
    // Progress past the end is held at 1, so a frame that overshoots the step's length is harmless
    // to the value. At 1 the block and its mask both stop drawing.
    answer->SetDiggingProgress(1.2f);
    EXPECT_FLOAT_EQ(answer->DiggingProgress(), 1);
    EXPECT_FALSE(answer->CurrentRenderer()->Enabled());
    EXPECT_FALSE(answer->mask->Enabled());

    const Ref<RockBlock> rock = earth().CreateRock(group);
    EXPECT_EQ(rock->GetCoordinate(), Coordinate({2, 0}));
    // A finished rock differs from a finished answer block: its object is switched off and it is
    // no longer found in the cell, so a later lookup of a rock there gives nothing.
    rock->SetDiggingProgress(1);
    EXPECT_FALSE(rock->sceneObject->ActiveSelf()) << "back in its pool";
    EXPECT_FALSE(earth().GetBlock<RockBlock>(2, 0));
    // AddOrGetBlockGroup makes a bare group at {40, 40}, far outside the window, without the earth
    // that a foreground block needs. The call must throw and not leave a block hanging there.
    EXPECT_THROW(earth().CreateForegroundBlock(earth().grid->AddOrGetBlockGroup(40, 40)), InvalidOperationException)
        << "a cell without earth";
}

TEST(DiggingSounds, StepsAndDigsGoThroughTheirClipsInTurn) {
    Harness harness;
    harness.StartSceneText("- {name: Sounds, DiggingGameSounds: {footStepSounds: [games/digging/step1, "
                           "games/digging/step2, games/digging/step3], digSounds: [games/digging/dig1, "
                           "games/digging/dig2]}}");
    DiggingGameSounds& sounds = *harness.Find("Sounds")->GetComponent<DiggingGameSounds>();
    // The caller gives the step number, and the clip is that number modulo the three clips: step 3
    // plays the first again.
    for (const int step : {0, 1, 2, 3}) {
        sounds.PlayFootstepSound(step);
        EXPECT_EQ(sounds.lastPlayed, sounds.footStepSounds[std::size_t(step % 3)]) << step;
    }
    for (const int dig : {0, 1, 2}) {
        // No number is given here, so the sounds object has to remember its own turn: the third
        // call comes back to the first of two clips. The clip is checked before any frame runs,
        // which means that the routine must play it as it starts and not after a first wait.
        const RoutineHandle loop = sounds.StartRoutine(sounds.PlayDirtDiggingSound(2));
        EXPECT_EQ(sounds.lastPlayed, sounds.digSounds[std::size_t(dig % 2)]) << dig;
        // The loop was asked to last 2 seconds. It is looked at after 1.9 and after 2.1, which
        // leaves a tenth on either side for the length of a frame.
        harness.Run(1.9);
        EXPECT_TRUE(loop.IsRunning());
        harness.Run(0.2);
        EXPECT_FALSE(loop.IsRunning()) << "the loop lasts its step";
    }
}

// Adds to the general game fixture what the digging tests share: a level made from letters, the
// answers that have a block, and the common ending. The edition and the screen size pass through
// the constructor so that the parameterised fixtures below can choose them.
class Digging : public GameFixture {
protected:
    explicit Digging(GameID edition = GameID::Pimora, int width = 1280, int height = 720)
        : GameFixture(edition, width, height) {}

    /// Each letter is one trial's target, with the others as its distractors.
    void Start(const std::string& settings, int trials = 4, int answers = 3) {
        // Takes the first letters of the list, so 4 trials use a, i, u and s. The list has twelve
        // letters; substr stops at its end, so asking for more gives a level of twelve trials.
        std::string content;
        for (const char letter : std::string_view("aiusemotklpr").substr(0, trials))
            content += fmt::format("{}\n", letter);
        // The smallest and largest number of items are the same value, which fixes how many
        // answers a trial shows. An empty settings string leaves just a blank line in the level
        // text.
        StartLevelText(fmt::format("template: DiggingGame\nadaptation: PseudoRandomAdaptation\nminItems: {0}\n"
                                   "maxItems: {0}\n{1}\ncontent:\n{2}",
                                   answers, settings, content));
    }

    DiggingGame& digging() const { return game<DiggingGame>(); }
    Coordinate center() const { return digging().blocks->Center(); }

    std::vector<Ref<BlockTrialObject>> Answers() const {
        std::vector<Ref<BlockTrialObject>> answers;
        // Shown objects that are not block answers are passed over, so callers may use Block and
        // text without a cast. The list is a snapshot and must be fetched again for the next
        // trial.
        for (const Ref<BaseTrialObject>& object : digging().ShownTrialObjects())
            if (const Ref<BlockTrialObject> block = object.As<BlockTrialObject>()) answers.push_back(block);
        return answers;
    }

    void ExpectTheDiamond() {
        // The diamond is awaited before the summary because it belongs to the ending that comes
        // first. The component is looked up again at each poll. Leaving the level at the end lets
        // the caller start another one.
        WaitUntil([&] { return static_cast<bool>(digging().GetComponent<DiggingGameCinematic>()->diamond); },
                  "the diamond", 120);
        WaitUntil([] { return static_cast<bool>(FindComponent<LevelSummaryBase>()); }, "the summary", 60);
        LeaveLevel();
    }
};

TEST_F(Digging, TheFigureDigsInFromTheSurfaceAndTheAnswersLieBelowLeftAndRight) {
    // Three answers is the default, just enough to fill the cells below, left and right. With the
    // centre at {0, 0} those are {1, 0}, {0, -1} and {0, 1}. Which answer gets which cell is left
    // open by comparing without order.
    Start("");
    EXPECT_EQ(center(), Coordinate({0, 0})) << "the opening dug the first cell";
    EXPECT_EQ(digging().digger->digDepthCounter, 1);
    std::vector<Coordinate> places;
    for (const Ref<BlockTrialObject>& answer : Answers()) {
        ASSERT_TRUE(answer->Block);
        places.push_back(answer->Block->GetCoordinate());
        EXPECT_GE(CapitalShare(*answer->text), 0.06f) << answer->text->text;
        EXPECT_GE(ContrastRatio(answer->text->color, Palette::PAPER), 7.f);
    }
    EXPECT_THAT(places, testing::UnorderedElementsAre(Coordinate{1, 0}, Coordinate{0, -1}, Coordinate{0, 1}));
    harness.SaveScreenshot("DiggingStart");

    // The cell straight below is first in the list, so a single answer always goes down.
    EXPECT_EQ(digging().GetSurroundingBlockGroups(1, center()).front(), digging().blocks->grid->GetBlockGroup(1, 0));
    // The request must fail as a whole and not return a shorter list. The failure line inside the
    // try is reached if nothing is thrown.
    try {
        (void)digging().GetSurroundingBlockGroups(15, center());
        ADD_FAILURE() << "15 answers found room";
    } catch (const InvalidOperationException& error) {
        EXPECT_STREQ(error.what(), "Unable to fetch 15 blocks since only 14 are available!");
    }
    // In a tunnel, the cells beside the figure are dug and the answers go below.
    digging().blocks->GetBlock<BackgroundBlock>(0, -1)->SetIsDigged(true);
    digging().blocks->GetBlock<BackgroundBlock>(0, 1)->SetIsDigged(true);
    const std::vector<Ref<Transform>> below = digging().GetSurroundingBlockGroups(3, center());
    EXPECT_EQ(below[1], digging().blocks->grid->GetBlockGroup(1, -1));
    EXPECT_EQ(below[2], digging().blocks->grid->GetBlockGroup(1, 1));
    // Put back before playing on, as the level's own answers lie in these two cells.
    digging().blocks->GetBlock<BackgroundBlock>(0, -1)->SetIsDigged(false);
    digging().blocks->GetBlock<BackgroundBlock>(0, 1)->SetIsDigged(false);
    PlayToTheEnd();
    ExpectTheDiamond();
}

TEST_F(Digging, AnAnswerTwoLeftAndOneDownIsReachedByTwoSideStepsAndThenOneDown) {
    Start("", 2);
    const Coordinate start = center();
    // The answers of a trial of nine: each cell on the way holds one.
    for (const Coordinate& cell :
         {Coordinate{start.row, start.column - 2}, Coordinate{start.row + 1, start.column - 2}})
        digging().blocks->CreateItemBlock(digging().blocks->grid->GetBlockGroup(cell));
    // The dig is started on the item behaviour itself, without a tap, so the target can be a cell
    // that none of the trial's answers is in.
    auto& answers = *digging().itemBehaviour().As<DiggingGameItemBehaviour>();
    answers.StartRoutine(answers.Dig({start.row + 1, start.column - 2}, false));
    EXPECT_TRUE(digging().levelAnimPlaying());
    // The looks are at 1, 3 and 5 seconds and find the centre one cell further each time: {0, -1},
    // {0, -2}, {1, -2}. At the last of them the animation is still playing, which shows that the
    // centre runs ahead of the digging.
    harness.Run(1);
    EXPECT_EQ(center(), Coordinate({start.row, start.column - 1})) << "the first step sets the centre as it begins";
    harness.Run(2);
    EXPECT_EQ(center(), Coordinate({start.row, start.column - 2}));
    harness.Run(2);
    EXPECT_EQ(center(), Coordinate({start.row + 1, start.column - 2})) << "down only after both side steps";
    EXPECT_TRUE(digging().levelAnimPlaying());
    WaitUntil([&] { return !digging().levelAnimPlaying(); }, "the last dig", 3);
    EXPECT_TRUE(digging().blocks->GetBlock<BackgroundBlock>(center())->IsDigged());
    // The trial's own answers now lie behind the figure; the developers' skip ends the level.
    harness.Press(KeyCode::T, {KeyCode::LeftControl});
    ExpectTheDiamond();
}

TEST_F(Digging, AWrongAnswerBesideTheFigureMeetsARockAndTheFigureStays) {
    Start("moduleParams: TrialWrongFeedback=DisableAnswer", 5);
    const Coordinate start = center();
    Ref<BlockTrialObject> wrong;
    // The answers lie below, left and right, and one of them is the target, so at least one
    // distractor shares the figure's row. If both side cells hold distractors, the later one is
    // used.
    for (const Ref<BlockTrialObject>& answer : Answers())
        if (!answer->IsTarget() && answer->Block->GetCoordinate().row == start.row) wrong = answer;
    ASSERT_TRUE(wrong) << "a distractor lies beside the figure";
    const int column = wrong->Block->GetCoordinate().column;
    harness.Tap(wrong->sceneObject);
    // The rock is awaited for half a second and then looked up by the answer's own cell. By 2.5
    // seconds after the tap the whole scene must be over, with the centre unmoved and the digger
    // idle.
    harness.Run(0.5);
    const Ref<RockBlock> rock = digging().blocks->GetBlock<RockBlock>(start.row, column);
    ASSERT_TRUE(rock) << "the rock is in the cell towards the answer";
    EXPECT_TRUE(rock->IsVisible());
    harness.Run(0.8);
    harness.SaveScreenshot("DiggingRock");
    harness.Run(1.2);
    EXPECT_EQ(center(), start);
    EXPECT_FALSE(digging().digger->IsActive());
    // Playing on proves that the disabled answer and the rock don't block the rest of the trial or
    // the level.
    PlayToTheEnd();
    ExpectTheDiamond();
}

TEST_F(Digging, TheFirstOfTwoTargetsGreysAndTheSecondDigs) {
    // The test level shows each of its answers twice, and both are right.
    harness.StartScene("DiggingGame");
    ASSERT_TRUE(WaitForAnswers());
    std::vector<Ref<BlockTrialObject>> targets;
    for (const Ref<BlockTrialObject>& answer : Answers())
        if (answer->IsTarget()) targets.push_back(answer);
    ASSERT_EQ(targets.size(), 2u);
    // A precondition: without feedback for a correct trial the taps below would be testing
    // something else.
    ASSERT_TRUE(trial().feedback.HasCorrectTrialFeedback());
    const Coordinate start = center();
    // The block is kept from before the tap, so the later checks look at the same one after its
    // state has changed twice.
    const Ref<ItemBlock> first = targets[0]->Block;
    harness.Tap(targets[0]->sceneObject);
    harness.Step(2);
    EXPECT_TRUE(targets[0]->GrayOutText());
    EXPECT_EQ(targets[0]->text->color, (Color{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_FALSE(first->IsActive()) << "its block shows plain earth";
    EXPECT_FALSE(digging().digger->IsActive()) << "nothing is dug for the first";
    const Coordinate second = targets[1]->Block->GetCoordinate();
    harness.Tap(targets[1]->sceneObject);
    harness.Step(2);
    // The second tap must undo the first one's grey text and plain block before the dig starts, so
    // both answers look whole again while the figure digs.
    EXPECT_FALSE(targets[0]->GrayOutText());
    EXPECT_TRUE(first->IsActive());
    EXPECT_TRUE(digging().digger->IsActive());
    WaitUntil([&] { return center() == second; }, "the dig to the second", 10);
    EXPECT_NE(center(), start);
    PlayToTheEnd();
    ExpectTheDiamond();
}

TEST_F(Digging, EveryWrongAnswerModePlaysToTheDiamond) {
    // All four levels run in one test, so each pass has to reach the diamond and leave its level
    // before the next Start.
    for (const std::string mode : {"EndNoFeedback", "EndShowCorrect", "ForceCorrect", "DisableAnswer"}) {
        SCOPED_TRACE(mode);
        Start("moduleParams: TrialWrongFeedback=" + mode, 4);
        const Coordinate start = center();
        Play("W");
        // The one mode of the four in which a wrong answer is dug to. The wait for the animation's
        // end comes before the centre is compared.
        if (mode == "EndNoFeedback") {
            WaitUntil([&] { return !digging().levelAnimPlaying(); }, "the dig to the wrong answer", 10);
            EXPECT_NE(center(), start) << "without feedback a wrong block is dug to like a right one";
        }
        // With the W above this makes four letters for the four trials.
        Play("RWR");
        ExpectTheDiamond();
    }
}

// While the child chooses, the earth, the hills and the lamp's glow are shown from one picture painted for the view,
// with the figure and the answers in front of it: on every shape of screen the frame must be what they would paint
// themselves, and again once a dig has slid the earth a cell and built the cells that came into view.
TEST_F(Digging, TheEarthAtRestIsShownFromOnePictureThatLooksAsItWouldDrawItself) {
    Start("", 3);
    StillBackdrop& still = *FindComponent<StillBackdrop>();
    // Run once at rest and once after a dig, so that a picture left over from the old position
    // would be caught. The earth and the answers' blocks must be in the picture, while the
    // answers' own sprites must stay outside it, or the figure would be drawn over them.
    const auto expectTheEarthFromThePicture = [&](std::string_view when) {
        SCOPED_TRACE(when);
        ExpectTheStillPictureIsWhatItsLayersPaint(harness, still);
        EXPECT_TRUE(still.Shows(*digging().blocks->GetBlock<BackgroundBlock>(center())->CurrentRenderer()));
        for (const Ref<BlockTrialObject>& answer : Answers()) {
            EXPECT_TRUE(still.Shows(*answer->Block->CurrentRenderer())) << "its block";
            EXPECT_FALSE(still.Shows(*answer->GetComponent<SpriteRenderer>())) << "it lies in front of the figure";
        }
    };
    expectTheEarthFromThePicture("the first trial");
    EXPECT_TRUE(still.Shows(*harness.Find("Surface/Hills")->GetComponent<SpriteRenderer>()));
    const Coordinate start = center();
    Play("R");
    ASSERT_TRUE(WaitForAnswers());
    // Without a move of the centre the second comparison would only repeat the first.
    EXPECT_NE(center(), start);
    expectTheEarthFromThePicture("after a dig");
    PlayToTheEnd();
    ExpectTheDiamond();
}

TEST_F(Digging, TheEndingDigsOneCellDeeperAndLiftsAColouredDiamondToTheMiddle) {
    Start("", 1);
    Play("R");
    WaitUntil([&] { return game().levelEnded(); }, "the level's end");
    // Read once the level has ended but before the ending digs, so it is the cell of the last
    // answer. The ending must then go from {r, c} to {r + 1, c}.
    const Coordinate last = center();
    const DiggingGameCinematic& ending = *digging().GetComponent<DiggingGameCinematic>();
    WaitUntil([&] { return static_cast<bool>(ending.diamond); }, "the diamond", 30);
    harness.Run(2.2);
    EXPECT_EQ(center(), Coordinate({last.row + 1, last.column}));
    harness.SaveScreenshot("DiggingDiamond");
    const Ref<Diamond> stone = ending.diamond->GetComponent<Diamond>();
    // The colour is checked as hue, saturation and lightness because the hue is free: full
    // saturation rules out a grey stone, and the lightness is 0.55 for a brightened stone and 0.5
    // otherwise.
    const ColorExtensions::HSL color = ColorExtensions::ColorToHSL(stone->StoneColor());
    EXPECT_NEAR(color.saturation, 1, 0.02f);
    EXPECT_NEAR(color.lightness, stone->brighten ? 0.55f : 0.5f, 0.02f);
    // Gives the diamond time to finish rising. It is compared with the camera and not with a fixed
    // point, since the camera's place depends on how far the level was dug; depth is left out.
    harness.Run(2);
    const Vec3 middle = Camera::Main()->transform->Position();
    EXPECT_NEAR(ending.diamond->transform->Position().x, middle.x, 0.05f);
    EXPECT_NEAR(ending.diamond->transform->Position().y, middle.y, 0.05f);
    ExpectTheDiamond();
}

TEST_F(Digging, TheThemeFollowsTheChildsPasses) {
    Start("", 1);
    // The theme is the number of passes modulo 3, so 2 passes give theme 2 and a third gives theme
    // 0 again.
    const int passed = playedLevels().GetTimesPassed();
    EXPECT_EQ(digging().blocks->SelectedThemeIndex(), passed % 3);
    PlayToTheEnd();
    ExpectTheDiamond();
    Start("", 1);
    EXPECT_EQ(digging().blocks->SelectedThemeIndex(), playedLevels().GetTimesPassed() % 3);
    // Makes sure that finishing the first level did count as a pass; otherwise the line above
    // would hold without any change of theme.
    EXPECT_NE(playedLevels().GetTimesPassed(), passed);
    PlayToTheEnd();
    ExpectTheDiamond();
}

TEST_F(Digging, TenLevelsInARowLeaveTheMemoryFlat) {
    // The last of the ten values is compared with the third, so growth in the first two levels,
    // while pools and caches fill, doesn't count.
    const std::vector<double> resident = ResidentAfterLevels(10, [&] { Start("", 4, 5); });
    std::cerr << fmt::format("Resident MiB after each level: {:.1f}\n", fmt::join(resident, ", "));
    EXPECT_LT(resident.back() - resident[2], 4.0);
}

TEST_F(Digging, ALongDigKeepsTheEarthToItsWindow) {
    Start("", 12, 5);
    const Blocks& earth = *digging().blocks;
    const int cells = earth.maxVerticalBlockCount * earth.maxHorizontalBlockCount;
    int most = 0;
    // The local trial hides the fixture's trial() inside the loop. The loop also stops if the
    // level ends early.
    for (int trial = 0; trial < 12 && !game().levelEnded(); ++trial) {
        EXPECT_LE(static_cast<int>(earth.grid->UsedCoordinates().size()), cells);
        // A block for each cell, the surface strips, one trial's answers and a rock for each wrong answer at most.
        EXPECT_LE(earth.BlocksInUse(), cells + earth.maxHorizontalBlockCount + 14 + trial);
        most = std::max(most, earth.BlocksInUse());
        Play("R");
    }
    std::cerr << fmt::format("At most {} blocks in use, at a depth of {} rows\n", most, center().row);
    // At centre row 6 the window starts at row 1, so from there on the surface has left it. A
    // shallower run would not have tested the removal.
    EXPECT_GE(center().row, 6) << "deep enough that the surface's rows were let go";
    PlayToTheEnd();
    ExpectTheDiamond();
}

// GetParam is static in GoogleTest, so it can be read while the base is still being constructed.
// Vec2 holds floats, hence the casts to whole pixels.
struct DiggingAspects : testing::WithParamInterface<Vec2>, Digging {
    DiggingAspects() : Digging(GameID::WendraLearnEditable, int(GetParam().x), int(GetParam().y)) {}
};

TEST_P(DiggingAspects, TheAnswersStayReadableAndInSight) {
    const std::string size = fmt::format("{}x{}", GetParam().x, GetParam().y);
    Start("", 6, 5);
    // The two passes play two trials each, which leaves two of the six for PlayToTheEnd. The wait
    // after each pass makes sure that the next one measures new answers.
    for (const std::string& stage : {"Start", "Middle"}) {
        harness.Run(0.5);
        for (const Ref<BlockTrialObject>& answer : Answers()) {
            EXPECT_GE(CapitalShare(*answer->text), 0.06f) << answer->text->text;
            // The rectangle is taken through the camera, so it is in screen pixels and can be
            // compared with the screen's size on all four sides.
            const Rect letters = GameObjectExtensions::GetScreenRect(answer->sceneObject, *Camera::Main());
            EXPECT_TRUE(letters.x >= 0 && letters.y >= 0 && letters.Max().x <= float(Screen::Width()) &&
                        letters.Max().y <= float(Screen::Height()))
                << answer->text->text << " is cut at " << size;
        }
        harness.SaveScreenshot("Digging" + stage + size);
        Play("RR");
        ASSERT_TRUE(WaitForAnswers());
    }
    PlayToTheEnd();
    WaitUntil([&] { return static_cast<bool>(digging().GetComponent<DiggingGameCinematic>()->diamond); }, "the diamond",
              60);
    harness.Run(3);
    harness.SaveScreenshot("DiggingEnd" + size);
    WaitUntil(
        [] {
            // Looked up at each poll, as the module may be gone by then; a missing module counts
            // as finished, and is tested first so that it is never dereferenced.
            const Ref<DiggingGame> module = GameModule::FindModule<DiggingGame>();
            return !module || module->levelState() == LevelState::StartingReward;
        },
        "the reward", 60);
}

// Whole floats are printed without a decimal point, giving names such as 1024x768. GoogleTest
// allows just letters, digits and underscores there.
INSTANTIATE_TEST_SUITE_P(Screens, DiggingAspects, testing::Values(Vec2(1024, 768), Vec2(1280, 720), Vec2(1600, 720)),
                         [](const auto& info) { return fmt::format("{}x{}", info.param.x, info.param.y); });

struct DiggingEditions : testing::WithParamInterface<GameID>, Digging {
    DiggingEditions() : Digging(GetParam()) {}
};

TEST_P(DiggingEditions, EveryShippedDiggingLevelIsPlayedToItsEnd) {
    int played = 0;
    for (const std::shared_ptr<GameLevel>& level : GameLevels::Instance().GetLevelList()) {
        // Settings are tested first because moduleSettings is not to be asked of a level without
        // them. Levels of other games are skipped.
        if (!level->settings || level->moduleSettings().gameModule != IngameModule::DiggingGame) continue;
        SCOPED_TRACE(level->FullName());
        StartLevel(level->FullName());
        for (const Ref<BlockTrialObject>& answer : Answers())
            EXPECT_GE(CapitalShare(*answer->text), 0.06f) << answer->text->text;
        // A wrong answer is played where the current trial has a target object; elsewhere two
        // right ones are played.
        Play(trial().GetTargetAnswerObject(false) ? "WR" : "RR");
        PlayToTheEnd();
        LeaveLevelAndItsScreens();
        ++played;
    }
    // Without this the test would pass if the filter matched no level at all.
    EXPECT_GT(played, 0);
}

TEST_P(DiggingEditions, TheRobotPlaysTheTestLevel) {
    harness.StartScene("DiggingGame");
    ASSERT_TRUE(WaitForAnswers());
    // Switched on after the first answers are up, so that a level that fails to start is reported
    // by the assertion above and not by the long wait.
    Tolvani::TolvaniInstance()->SetTestRobotActive(true);
    WaitUntil(
        [] {
            const Ref<DiggingGame> module = GameModule::FindModule<DiggingGame>();
            return !module || module->levelState() == LevelState::StartingReward;
        },
        "the reward", 300);
}

INSTANTIATE_TEST_SUITE_P(Editions, DiggingEditions, testing::Values(GameID::Pimora, GameID::WendraLearnEditable),
                         [](const auto& info) { return std::string(EnumName(info.param)); });

}
}
