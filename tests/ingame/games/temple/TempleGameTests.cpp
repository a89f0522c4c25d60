/*
 * Checks the temple game, in which an avatar moves over a floor of 16 by 16 tiles to the symbol
 * that fits a hint. The tests cover the mapping between tiles and world, the search for tiles near
 * the avatar, and what answers do to stones, avatar and camera. TempleTest starts small levels
 * from text, and its tests reach into the running TempleGame to set tiles or positions by hand. A
 * level runs from its trials through the ending with the ladder to the summary, so loops over
 * several levels finish or skip one before starting the next.
 */
#include "adaptation/Trial.h"
#include "adaptation/tasks/TempleGameAdaptation.h"
#include "avatar/motion/AvatarAnimationAdjuster.h"
#include "content/GameLevels.h"
#include "core/run/Game.h"
#include "engine/base/Palette.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/text/Label.h"
#include "ingame/games/temple/TempleGame.h"
#include "ingame/games/temple/TempleLadder.h"
#include "ingame/games/temple/TempleSymbols.h"
#include "ingame/items/factories/BaseItemFactory.h"
#include "ingame/levelsummary/LevelSummaryBase.h"
#include "player/records/PlayerProgress.h"
#include "shell/Tolvani.h"
#include "support/game/GameFixture.h"
#include "support/game/ScreenCheck.h"
#include "ui/objects/GameObjectExtensions.h"

namespace WendraGame::templegame {
namespace {

TEST(TempleFloorMaths, JumpsAreForTilesBeyondTheEightNeighbours) {
    const struct {
        int x, y;
        bool jump;
    } cases[] = {{1, 0, false}, {1, 1, false}, {0, -1, false}, {2, 0, true}, {2, 1, true}, {-2, -2, true}};
    // More than one tile along either axis asks for a jump: from (5, 5) the diagonal (6, 6) is a
    // step, while (7, 6) is a jump although its row is next door.
    for (const auto& [x, y, jump] : cases)
        EXPECT_EQ(TempleGame::IsJumpRequired(5, 5, 5 + x, 5 + y), jump) << x << ", " << y;
}

class TempleTest : public GameFixture {
protected:
    explicit TempleTest(GameID edition = GameID::Pimora, int width = 1280, int height = 720)
        : GameFixture(edition, width, height) {}

    TempleGame& temple() const { return game<TempleGame>(); }

    void Start(const std::string& extra = "", int trials = 6) {
        // The extra text goes before the content, among the level's settings. Ten words are more
        // than enough for the four items a trial may have.
        StartLevelText(fmt::format("template: TempleGame\ntrialCount: {}\nmaxItems: 4\n{}\ncontent:\nworm\nball\nsun\n"
                                   "tree\nbird\nflower\ncar\ncat\ndog\nfish\n",
                                   trials, extra));
    }

    Ref<TempleTrialObject> Symbol(bool target) const {
        // An entry may be empty or have no item, so both are checked before IsTarget. The first
        // match is returned, or null if no symbol of that kind is there.
        for (const Ref<TempleTrialObject>& symbol : temple().TrialSymbols())
            if (symbol && symbol->Item() && symbol->IsTarget() == target) return symbol;
        return nullptr;
    }

    void ExpectSummary() {
        // The limit is long because the ending plays before the summary. The level is left
        // afterwards, so that a test can start another.
        WaitUntil([] { return static_cast<bool>(FindComponent<LevelSummaryBase>()); }, "the summary", 120);
        LeaveLevel();
    }
};

TEST_F(TempleTest, TheFloorMapsTilesToTheWorldAndBack) {
    Start();
    TempleGame& t = temple();
    // Tile and world differ by 8 on both axes: tile 0 lies at -8 and tile 15 at 7. On the way back
    // the nearest tile is taken, so -8.4 is tile 0 and 7.49 is tile 15, while 9 would be tile 17
    // and is refused.
    EXPECT_EQ(t.GetWorldPosForTile(0, 0, 0), Vec3(-8, 0, -8));
    EXPECT_EQ(t.GetWorldPosForTile(15, 15, 0), Vec3(7, 0, 7));
    int x = 0, y = 0;
    EXPECT_TRUE(t.GetTileForWorldPos({-8.4f, 0, 7.49f}, x, y));
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 15);
    EXPECT_FALSE(t.GetTileForWorldPos({9, 0, 0}, x, y));
    EXPECT_FALSE(t.GetTile(16, 0));
    EXPECT_EQ(t.tiles.size(), 256u);
}

TEST_F(TempleTest, TheSearchSpiralsOutSkipsTheColumnBeyondAndSortsRowsFirstWhenHorizontal) {
    Start();
    TempleGame& t = temple();
    // With the camera gone and the whole floor usable, the number of tiles found follows from
    // positions alone. The last tile is set by hand, since the avatar hasn't walked yet.
    t.movingCamera = nullptr;
    t.lastPlayerX = 9;
    t.lastPlayerY = 8;
    for (const Ref<TempleTile>& tile : t.tiles)
        tile->SetUsable(true);
    std::vector<Ref<TempleTile>> found;
    // A reach of 4 spans a square of 9 by 9, which without its middle has the 80 positions; 80 - 4
    // - 1 = 75.
    t.FindNearTiles(8, 8, found, 4, false, true, false);
    // 80 positions around the start, less the four beyond it in its column and the tile last left.
    EXPECT_EQ(found.size(), 75u);
    int x = 0, y = 0;
    t.GetTileForWorldPos(found.front()->OriginalPos(), x, y);
    EXPECT_EQ(std::pair(x, y), std::pair(9, 9)) << "(9, 8) was the last tile";

    t.FindNearTiles(8, 8, found, 4, true, true, true);
    std::vector<float> keys;
    for (const Ref<TempleTile>& tile : found) {
        t.GetTileForWorldPos(tile->OriginalPos(), x, y);
        // A row away weighs half as much again as a column away: (7, 8) has key 1, (7, 7) has 1.5
        // and (10, 8) has 2. Tiles beside the avatar thus come before those as far off in other
        // rows.
        keys.push_back(std::max(float(std::abs(x - 8)), 1.5f * float(std::abs(y - 8))));
    }
    EXPECT_TRUE(std::ranges::is_sorted(keys));
    t.GetTileForWorldPos(found.front()->OriginalPos(), x, y);
    EXPECT_EQ(std::pair(x, y), std::pair(7, 8)) << "the only tile of key 1 left in the avatar's row";

    // From the corner 5 by 5 tiles are in reach; less the start and four in its column, 25 - 1 - 4
    // = 20 are left. The same vector is then passed with a start outside the floor, and must be
    // emptied, not left as it was.
    t.FindNearTiles(0, 0, found, 4, false, false, false);
    EXPECT_EQ(found.size(), 20u) << "at a corner only the square's part within the floor, less the column beyond";
    t.FindNearTiles(16, 0, found, 4, false, false, false);
    EXPECT_TRUE(found.empty());
}

TEST_F(TempleTest, RightAnswersMoveTheAvatarAndAWrongTileSinksWhileTheAvatarStays) {
    Start();
    harness.SaveScreenshot("temple-start");
    TempleGame& t = temple();
    const Ref<TempleTrialObject> wrong = Symbol(false);
    ASSERT_TRUE(wrong);
    // The stone is taken from the symbol before the answer, since the symbol may be cleared away
    // with its trial.
    const Ref<TempleTile> sinking = wrong->Tile();
    const std::pair home{t.currentPlayerX, t.currentPlayerY};
    ASSERT_TRUE(Answer(false));
    harness.Run(1.5);
    harness.SaveScreenshot("temple-wrong");
    EXPECT_FALSE(sinking->Usable());
    EXPECT_LT(sinking->transform->Position().y, sinking->TileHeight - 0.5f);
    EXPECT_EQ(std::pair(t.currentPlayerX, t.currentPlayerY), home);

    const Ref<TempleTrialObject> right = Symbol(true);
    ASSERT_TRUE(right);
    int x = 0, y = 0;
    t.GetTileForWorldPos(right->Tile()->OriginalPos(), x, y);
    ASSERT_TRUE(Answer(true));
    // Waiting for the next answers gives the walk time to end, so both the tile numbers and the
    // wrapper's place in the world can be compared.
    ASSERT_TRUE(WaitForAnswers());
    EXPECT_EQ(std::pair(t.currentPlayerX, t.currentPlayerY), std::pair(x, y));
    EXPECT_NEAR(t.playerWrapper->Position().x, t.GetWorldPosForTile(x, y, 0).x, 0.05f);
    EXPECT_NEAR(t.playerWrapper->Position().z, t.GetWorldPosForTile(x, y, 0).z, 0.05f);
    EXPECT_TRUE(t.GetTile(x, y)->Usable());
    harness.SaveScreenshot("temple-moved");
    PlayToTheEnd();
    ExpectSummary();
}

// Arriving on its stone, the avatar faces a point right above it: the turn to there must not go over its head.
TEST_F(TempleTest, TheAvatarStaysUprightThroughItsWalksAndJumps) {
    Start("", 6);
    TempleGame& t = temple();
    const Transform& avatar = *t.avatarAdjuster->transform;
    // Five of the six trials are answered, so the last one stays open and the ending with its
    // climb doesn't start during the watch.
    for (int answer = 0; answer < 5; ++answer) {
        ASSERT_TRUE(WaitForAnswers());
        ASSERT_TRUE(Answer(true));
        for (int frame = 0; frame < 240; ++frame) {
            harness.Step();
            // The height of the up vector is the cosine of the lean, so 0.99 allows about 8
            // degrees. It is checked frame by frame because a tumble in the middle of a turn would
            // be over at its end.
            ASSERT_GT(avatar.Up().y, 0.99f)
                << "answer " << answer << ", frame " << frame << ": up " << fmt::format("{}", avatar.Up());
        }
    }
    harness.SaveScreenshot("temple-upright");
}

// The damping nears a stone's goal ever more slowly: the stone stands still on it as soon as the rest can no longer be
// seen, and not while it creeps on by hundredths of a pixel, drawn anew on every frame.
TEST_F(TempleTest, ASinkingStoneStandsStillOnItsGoalOnceTheRestIsUnderAFifthOfAPixel) {
    Start();
    ASSERT_TRUE(WaitForAnswers());
    TempleGame& t = temple();
    // Off the floor GetTile gives null, so at one edge the neighbour on the other side of the
    // avatar serves instead.
    Ref<TempleTile> tile = t.GetTile(t.currentPlayerX, t.currentPlayerY + 1);
    if (!tile) tile = t.GetTile(t.currentPlayerX, t.currentPlayerY - 1);
    ASSERT_TRUE(tile);
    tile->SetUsable(false);
    tile->AnimationDelay = 0;
    // Sinking changes just the height, so the goal keeps the stone's own x and z. TargetY is read
    // after SetUsable, as losing its use is what gives the stone a new goal.
    const Vec3 goal = {tile->transform->Position().x, tile->TargetY(), tile->transform->Position().z};
    const auto pixelsLeft = [&] {
        const Camera& camera = *Camera::Main();
        return glm::length(Vec2(camera.WorldToScreenPoint(tile->transform->Position())) -
                           Vec2(camera.WorldToScreenPoint(goal)));
    };
    float lastRest = pixelsLeft();
    int frames = 0;
    // The heights are compared exactly, as the stone has to be put onto its goal and not just come
    // near it. The limit of 600 frames ends the loop should that not happen.
    for (; tile->transform->Position().y != goal.y && frames < 600; frames++) {
        // Taken before the step, so after the loop it holds the length of the final jump onto the
        // goal.
        lastRest = pixelsLeft();
        EXPECT_GT(lastRest, 0.05f) << "still moving at frame " << frames;
        harness.Step();
    }
    EXPECT_EQ(tile->transform->Position().y, goal.y);
    EXPECT_LT(lastRest, 0.25f) << "the last step to the goal is seen";
    // The version tells whether the transform was changed, so an equal number ten frames later
    // shows that the stone has really come to rest.
    const std::uint32_t version = tile->transform->Version();
    harness.Step(10);
    EXPECT_EQ(tile->transform->Version(), version) << "a stone on its goal stands still";
}

// While the camera moves the whole room is drawn anew on every frame, so it stands still on its goal as soon as the
// rest can no longer be seen, not while it creeps on by hundredths of a pixel.
TEST_F(TempleTest, TheCameraFollowingARightAnswerCreepsInCalmStepsAndStandsStillOnItsGoal) {
    Start();
    ASSERT_TRUE(WaitForAnswers());
    TempleGame& t = temple();
    const Camera& camera = *t.movingCamera;
    ASSERT_TRUE(Answer(true));
    // Until the answer takes effect the camera stands on its old goal, and the loop below would
    // end at once with nothing measured.
    WaitUntil([&] { return camera.transform->Position() != t.CameraGoal(); }, "the camera setting off", 2);
    // How far on the floor that the camera looks at a move of the camera shows it.
    const auto pixelsOf = [&](Vec3 move) {
        const Vec3 floor = t.cameraTargetPos;
        return glm::length(Vec2(camera.WorldToScreenPoint(floor)) - Vec2(camera.WorldToScreenPoint(floor + move)));
    };
    int frames = 0, moves = 0, calmMoves = 0, calmFrames = 0;
    for (; camera.transform->Position() != t.CameraGoal() && frames < 600; frames++) {
        const Vec3 was = camera.transform->Position();
        const float rest = pixelsOf(was - t.CameraGoal());
        EXPECT_GT(rest, 0.05f) << "still moving at frame " << frames;
        harness.Step();
        const float step = pixelsOf(camera.transform->Position() - was);
        moves += step > 0;
        // Creeping, a pixel or less a frame, it is shown in the steps of calm motion, up to the last onto its goal.
        if (rest < 8 && camera.transform->Position() != t.CameraGoal()) {
            // Frames near the goal are counted apart, without the final one. Calm motion shows
            // small changes gathered into steps of over 1.5 pixels, so most of these frames should
            // have no move: of 30 frames, at most 9 may.
            calmFrames++;
            calmMoves += step > 0;
            if (step > 0) EXPECT_GT(step, 1.5f) << "a calm step at frame " << frames;
        }
        if (camera.transform->Position() == t.CameraGoal()) EXPECT_LT(step, 2.5f) << "the last step to the goal";
    }
    EXPECT_LT(frames, 600);
    // A camera that jumped to its goal would pass the checks in the loop with hardly a frame
    // looked at; these two counts rule that out.
    EXPECT_GT(moves, 10);
    EXPECT_GT(calmFrames, 10);
    EXPECT_LT(calmMoves * 3, calmFrames) << "the room is drawn anew for a third of the creep at most";
    const std::uint32_t version = camera.transform->Version();
    harness.Step(10);
    EXPECT_EQ(camera.transform->Version(), version) << "a camera on its goal stands still";
}

// The room and its floor stand still in a picture while the avatar breathes with its torch and the stones settle or a
// wrong one sinks among the others; where they meet, the edges of both are smoothed as in the scene drawn whole. Where
// two stones' faces meet at one depth, a pixel of the seam shows whichever is drawn last: a few a frame, which the
// filter spreads a little.
TEST_F(TempleTest, TheRoomShownFromItsStillPictureLooksAsDrawnWholeWhileTheAvatarAndTheStonesMove) {
    Start();
    ASSERT_TRUE(WaitForAnswers());
    ExpectTheStillSceneryLooksAsDrawnWhole(harness, 120);
    ASSERT_TRUE(Answer(false));
    // The short run lets the wrong stone start on its way down, so that the second comparison is
    // made while it moves.
    harness.Run(0.2);
    ExpectTheStillSceneryLooksAsDrawnWhole(harness, 120);
}

TEST_F(TempleTest, EveryWrongAnswerModePlaysToTheSummary) {
    for (const TrialWrongFeedback mode : EnumValues<TrialWrongFeedback>()) {
        SCOPED_TRACE(EnumName(mode));
        Start("", 3);
        // The mode is set on the running trial, so it has to come after Start, which creates that
        // trial.
        trial().feedback.wrong = mode;
        Play("WRW");
        ExpectSummary();
        harness.Run(5.5);
    }
}

TEST_F(TempleTest, TheEndingLowersTheLadderNextToTheAvatarPutsTheTorchDownAndClimbsOut) {
    Start("", 1);
    TempleGame& t = temple();
    Play("R");
    WaitUntil([&] { return t.ladder->sceneObject->ActiveSelf(); }, "the ladder", 20);
    // The ladder comes down on the side towards the middle, so it finds a stone even at the edge:
    // an avatar in column 0 gets it in column 1, one in column 15 in column 14.
    const int expected = t.currentPlayerX < 8 ? t.currentPlayerX + 1 : t.currentPlayerX - 1;
    int x = 0, y = 0;
    harness.Run(2);
    harness.SaveScreenshot("temple-ladder");
    t.GetTileForWorldPos(t.ladder->transform->Position(), x, y);
    EXPECT_EQ(x, expected);
    EXPECT_EQ(y, t.currentPlayerY);
    // Stones out of use are sent down to one common depth in the ending, while the avatar's own
    // and the ladder's must stay up to stand on.
    for (const Ref<TempleTile>& tile : t.tiles)
        if (!tile->Usable()) EXPECT_FLOAT_EQ(tile->TargetY(), -4.2f);
    EXPECT_TRUE(t.GetTile(t.currentPlayerX, t.currentPlayerY)->Usable());
    // On a floor 16 tiles wide one step is 1/16 of the width, and the curve must still be close to
    // 0 there.
    EXPECT_LT(t.unusableTilesSpread.Evaluate(1.0f / 16), 0.1f) << "the ladder's stone, one step away, stays";
    EXPECT_TRUE(t.GetTile(expected, t.currentPlayerY)->Usable());
    // The torch counts as put down once its parent is the ladder's tile. By its position alone it
    // could still be in the avatar's hand.
    WaitUntil(
        [&] { return t.torch && t.torch->sceneObject->Parent() == t.GetTile(expected, t.currentPlayerY)->sceneObject; },
        "the torch on the floor", 20);
    const float before = t.playerWrapper->Position().y;
    harness.Run(3);
    harness.SaveScreenshot("temple-climb");
    EXPECT_GT(t.playerWrapper->Position().y, before + 1) << "reeled up with the ladder";
    ExpectSummary();
}

TEST_F(TempleTest, ASkippedLevelPlaysNoEnding) {
    Start("", 4);
    // The reference turns false once the scene is gone, so the loop stops there. Watching many
    // frames also catches an ending that would start late.
    const Ref<TempleGameLadder> ladder = temple().ladder;
    game().SkipLevel(false);
    for (int frame = 0; frame < 120 && ladder; ++frame) {
        harness.Step();
        EXPECT_FALSE(ladder && ladder->sceneObject->ActiveSelf());
    }
}

TEST_F(TempleTest, TheDifficultyPositionRisesWithRightAnswersAndIsKeptForTheNextLevel) {
    // Starting from 0 makes the comparisons below independent of earlier play.
    progress().SetSetting(ProgressID::TempleGameDifficultyProgress, 0.0f);
    Start("", 8);
    PlayToTheEnd();
    ExpectSummary();
    const float after = progress().GetSetting(ProgressID::TempleGameDifficultyProgress, 0.0f);
    EXPECT_GE(after, 1) << "eight right answers fill the first group of four hints";
    harness.Run(5.5);
    Start("", 2);
    // The value is read from the running adaptation and not from the stored progress, to show that
    // the new level has taken it over.
    auto* adaptation = dynamic_cast<TempleGameAdaptation*>(game().adaptation().get());
    ASSERT_TRUE(adaptation);
    EXPECT_FLOAT_EQ(adaptation->PlayerDifficultyProgress(), after);
    // Two wrong trials must pull the position below where the first level left it, so it can fall
    // as well as rise.
    Play("WW");
    ExpectSummary();
    EXPECT_LT(progress().GetSetting(ProgressID::TempleGameDifficultyProgress, 0.0f), after);
}

TEST_F(TempleTest, WithFewerTilesThanItemsTheTargetIsStillPlacedAndWithNoneTheNearTilesRise) {
    Start();
    TempleGame& t = temple();
    // Puts the items back before placing them again, so that one trial can be laid out repeatedly
    // on different stones.
    const auto regenerate = [&] {
        game().trialItemFactory()->ResetTrialItems();
        return *t.GenerateTrial();
    };
    // Only one usable stone near the avatar: it must carry the target.
    harness.ExpectError("Didn't find usable tiles for all trial items");
    // One hit could be luck: a blind choice among four items would give the target five times in a
    // row once in 1024.
    for (int round = 0; round < 5; ++round) {
        for (const Ref<TempleTile>& tile : t.tiles)
            tile->SetUsable(false);
        // The avatar's own stone stays usable, but the search leaves out its start, so this adds
        // no place for a symbol.
        t.GetTile(t.currentPlayerX, t.currentPlayerY)->SetUsable(true);
        std::vector<Ref<TempleTile>> near;
        // The first flag lets unusable tiles through, without which nothing would be found here.
        // The first tile found is then made the trial's single place.
        t.FindNearTiles(t.currentPlayerX, t.currentPlayerY, near, 4, true, false, false);
        ASSERT_FALSE(near.empty());
        near.front()->SetUsable(true);
        regenerate();
        ASSERT_EQ(t.TrialSymbols().size(), 1u);
        EXPECT_TRUE(t.TrialSymbols().front()->IsTarget());
    }
    harness.ExpectError("Didn't find any usable tiles near player");
    // Now even the avatar's stone is out of use, so the game has to raise stones itself before it
    // can place a symbol.
    for (const Ref<TempleTile>& tile : t.tiles)
        tile->SetUsable(false);
    regenerate();
    EXPECT_FALSE(t.TrialSymbols().empty());
    EXPECT_TRUE(Symbol(true));
    EXPECT_FALSE(t.bannerText->text.empty());
}

TEST_F(TempleTest, AHintSideWithNoOptionLeavesNothingAndAFullOneGivesOneOfItsOptions) {
    Start();
    TempleGame& t = temple();
    // The slash parts two lists of options, and the tile decides between them. From (5, 5) the
    // tile (6, 6), a step away, takes the list before the slash, and (7, 5), two columns off, the
    // one after it; with -1, -1 the first list is taken.
    t.currentPlayerX = 5;
    t.currentPlayerY = 5;
    const struct {
        const char* hint;
        int x, y;
        std::vector<std::string> results;
    } cases[] = {
        {"Go (a, b/c) now", 6, 6, {"Go a now", "Go b now"}},
        {"Go (a, b/c) now", 7, 5, {"Go c now"}},
        {"Go (a/ , ) now", 7, 5, {"Go  now"}},
        {"Go (a/c now", 7, 5, {"Go (a/c now"}},
        {"Go (a/c) now", -1, -1, {"Go a now"}},
    };
    // Among several options any may come, so the text has to be one of the allowed results. A side
    // of blanks gives nothing and leaves two spaces, and a bracket that isn't closed stays as
    // written.
    for (const auto& [hint, x, y, results] : cases) {
        std::string text = hint;
        t.FormatHintText(x, y, text);
        EXPECT_THAT(results, testing::Contains(text)) << hint;
    }
}

TEST_F(TempleTest, ASymbolWithoutAPictureShowsTheMissingSignInWordAndPictureLevels) {
    for (const bool words : {false, true}) {
        Start(words ? "moduleParams: useTextItems=true" : "", 2);
        TempleGame& t = temple();
        game().trialItemFactory()->ResetTrialItems();
        // The pictures are removed between the reset and the new layout, because the symbols get
        // their sprites when they are placed.
        for (const TrialItemPtr& item : game().activeTrial()->items)
            item->image.clear();
        harness.AllowError("No sprite file name given");
        t.GenerateTrial();
        ASSERT_FALSE(t.TrialSymbols().empty());
        for (const Ref<TempleTrialObject>& symbol : t.TrialSymbols()) {
            EXPECT_EQ(symbol->symbolRenderer->sprite, t.missingSymbolSprite);
            EXPECT_EQ(symbol->TextEnabled(), words);
        }
        game().SkipLevel(false);
        harness.Run(5.5);
    }
}

TEST_F(TempleTest, APauseHidesTheSymbolsAndBringsBackOnlyWhatEachShowed) {
    for (const bool words : {false, true}) {
        Start(words ? "moduleParams: useTextItems=true" : "", 2);
        TempleGame& t = temple();
        // The method is called directly in place of a real pause. Showing again must not switch
        // both parts on: a picture level has just the billboard, a word level just the text.
        t.OnSetTrialItemsVisible(false);
        for (const Ref<TempleTrialObject>& symbol : t.TrialSymbols()) {
            EXPECT_FALSE(symbol->symbolBillboard->sceneObject->ActiveInHierarchy());
            EXPECT_FALSE(symbol->textHolder->sceneObject->ActiveInHierarchy());
        }
        t.OnSetTrialItemsVisible(true);
        for (const Ref<TempleTrialObject>& symbol : t.TrialSymbols()) {
            EXPECT_EQ(symbol->symbolBillboard->sceneObject->ActiveInHierarchy(), !words);
            EXPECT_EQ(symbol->textHolder->sceneObject->ActiveInHierarchy(), words);
        }
        PlayToTheEnd();
        ExpectSummary();
        harness.Run(5.5);
    }
}

TEST_F(TempleTest, TenLevelsInARowLeaveTheMemoryFlat) {
    const std::vector<double> resident = ResidentAfterLevels(10, [&] { Start("", 2); });
    // The first two levels may still load things that are kept, so growth is counted from the
    // third reading.
    EXPECT_LT(resident.back() - resident[2], 4.0);
}

struct TempleAspects : testing::WithParamInterface<ScreenShape>, TempleTest {
    TempleAspects() : TempleTest(GetParam().edition, GetParam().width, GetParam().height) {}
};

TEST_P(TempleAspects, TheHintAndTheWordsStayReadableAndInSight) {
    const std::string size = GetParam().name;
    harness.StartScene("TempleGame");
    // The layout is checked twice with two right answers between, because by then the avatar and
    // the camera have moved.
    for (const std::string& stage : {"Start", "Middle"}) {
        ASSERT_TRUE(WaitForAnswers());
        harness.Run(1.5);
        const Rect banner = ScreenRectOf(*temple().banner->GetComponent<RectTransform>());
        temple().bannerText->GetLayout();
        fmt::print("{} hint \"{}\": font {:.1f} in a banner {:.0f} px high\n", size, temple().bannerText->text,
                   temple().bannerText->fontSize, banner.height);
        // A plate is compared with those checked before it, so four plates give six pairs and none
        // is compared with itself.
        std::vector<std::pair<std::string, Rect>> plates;
        for (const Ref<TempleTrialObject>& symbol : temple().TrialSymbols()) {
            const Rect rect = GameObjectExtensions::GetScreenRect(symbol->textHolder->sceneObject, *Camera::Main());
            EXPECT_TRUE(rect.x >= 0 && rect.y >= 0 && rect.Max().x <= float(Screen::Width()) &&
                        rect.Max().y <= float(Screen::Height()))
                << symbol->text->text << " is cut at " << size;
            EXPECT_FALSE(rect.Overlaps(banner)) << symbol->text->text << " under the banner at " << size;
            // A plate taken back from an earlier trial shows its word in ink again, not in the last answer's colour.
            EXPECT_GE(ContrastRatio(symbol->text->color, Palette::PAPER), 7.0f) << symbol->text->text;
            EXPECT_GE(CapitalShare(*symbol->text), 0.06f) << symbol->text->text << " at " << size;
            for (const auto& [word, other] : plates)
                EXPECT_FALSE(rect.Overlaps(other)) << symbol->text->text << " covers " << word << " at " << size;
            plates.emplace_back(symbol->text->text, rect);
        }
        harness.SaveScreenshot("Temple" + stage + size);
        Play("RR");
    }
    PlayToTheEnd();
    WaitUntil([&] { return temple().ladder->sceneObject->ActiveSelf(); }, "the ladder", 30);
    harness.Run(5);
    harness.SaveScreenshot("TempleEnd" + size);
    LeaveLevelAndItsScreens();
}

INSTANTIATE_TEST_SUITE_P(Screens, TempleAspects, EveryEditionAndShape(), ShapeName);

struct TempleEditions : testing::WithParamInterface<GameID>, TempleTest {
    TempleEditions() : TempleTest(GetParam()) {}
};

TEST_P(TempleEditions, EveryShippedTempleLevelIsPlayedToItsEnd) {
    int played = 0;
    for (const std::shared_ptr<GameLevel>& level : GameLevels::Instance().GetLevelList()) {
        if (!level->settings || level->moduleSettings().gameModule != IngameModule::TempleGame) continue;
        SCOPED_TRACE(level->FullName());
        StartLevel(level->FullName());
        EXPECT_FALSE(temple().bannerText->text.empty());
        // An opening brace in the hint would be a placeholder that was not filled in.
        EXPECT_EQ(temple().bannerText->text.find('{'), std::string::npos) << temple().bannerText->text;
        harness.SaveScreenshot(fmt::format("TempleShipped_{}", EnumName(GetParam())));
        Play("WR");
        PlayToTheEnd();
        LeaveLevelAndItsScreens();
        ++played;
    }
    // The number of temple levels is left open, but none at all would mean that the loop checked
    // nothing.
    EXPECT_GT(played, 0);
}

TEST_P(TempleEditions, TheRobotPlaysTheTestLevel) {
    harness.StartScene("TempleGame");
    ASSERT_TRUE(WaitForAnswers());
    Tolvani::TolvaniInstance()->SetTestRobotActive(true);
    WaitUntil(
        [] {
            // Looked up in each poll, because the module disappears when the scene is left; being
            // gone counts as having passed the reward.
            const Ref<TempleGame> module = GameModule::FindModule<TempleGame>();
            return !module || module->levelState() == LevelState::StartingReward;
        },
        "the reward", 300);
}

// The edition's name becomes part of the test's name, so a failure shows which edition it belongs
// to.
INSTANTIATE_TEST_SUITE_P(Editions, TempleEditions, testing::Values(GameID::Pimora, GameID::WendraLearnEditable),
                         [](const auto& info) { return std::string(EnumName(info.param)); });

}
}
