/*
 * Checks the scrolling level map by playing it: a map is opened, pawns are tapped, and the walk,
 * the iris, the level and the saved layout are compared with what they should be. Progress written
 * before a map opens decides what it restores, so the tests set or remove settings first and open
 * afterwards. Most checks go through the newest batch of pawns, which is looked up again on use
 * because finishing a level adds another. Waiting is done on conditions in game time, and walks
 * are timed against the length of their curve. Two plain tests cover the byte layout of a saved
 * batch and the curve that paths follow, and a parameterised one looks at the map in three screen
 * shapes.
 */
#include "levelselector/map/MapScreen.h"
#include "avatar/TimedAvatarScaler.h"
#include "content/GameLevel.h"
#include "content/GameLevels.h"
#include "core/run/Game.h"
#include "economy/PlayerInventory.h"
#include "economy/cards/CardsMap.h"
#include "economy/cards/TreasureChest.h"
#include "economy/coins/CoinCounterNew.h"
#include "economy/inventory/InventoryActivator.h"
#include "economy/inventory/InventoryCard.h"
#include "economy/inventory/InventoryContents.h"
#include "economy/inventory/InventoryHandler.h"
#include "economy/shop/ShopInventory.h"
#include "economy/shop/ShopScreen.h"
#include "engine/base/Bytes.h"
#include "engine/base/Random.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/input/KeyCode.h"
#include "engine/physics/Joint.h"
#include "engine/physics/RigidBody.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Picture.h"
#include "engine/render/Rendering.h"
#include "engine/render/mesh/Mesh.h"
#include "engine/render/mesh/MeshRenderer.h"
#include "engine/routine/Time.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/Transform.h"
#include "engine/text/Label.h"
#include "ingame/GameHandler.h"
#include "levelselector/map/BezierCurve.h"
#include "levelselector/map/MapLevelCreator.h"
#include "levelselector/map/MapLevelProgress.h"
#include "levelselector/map/MapPaths.h"
#include "levelselector/map/Scroll.h"
#include "levelselector/map/ScrollTable.h"
#include "player/records/PlayerProgress.h"
#include "shell/Tolvani.h"
#include "shell/settings/GameSettings.h"
#include "support/game/GameFixture.h"
#include "support/game/ScreenCheck.h"
#include "support/game/Wardrobe.h"
#include "ui/layout/ZoomFill.h"
#include "ui/limits/ExtraActivityLimits.h"
#include "ui/objects/GameObjectExtensions.h"

namespace WendraGame {
namespace {

using Cell = MapScreenGrid::Coordinate;

// Bytes become two upper-case digits with single spaces between, so {0x0B, 0xFF} gives "0B FF" and
// no bytes give an empty text.
std::string Hex(const Bytes& bytes) {
    std::string text;
    for (const uint8_t byte : bytes)
        text += fmt::format("{}{:02X}", text.empty() ? "" : " ", byte);
    return text;
}

TEST(MapLevelProgress, ABatchIsSavedInSixteenBitFieldsAndReadBackWithItsGameKinds) {
    MapLevelProgress record;
    record.areaFirstColumn = 2;
    record.areaLastColumn = 11;
    record.levelPawns = std::vector{MapLevelProgress::Pawn("A", 1, 5)};
    record.decoratorPawns.emplace();
    // Read low byte first: index 0, columns 2 and 11, a zero byte for not finished, FF FF for no
    // selected pawn (-1), one level pawn, then its id length 1, the letter 41, row 1, column 5,
    // and last a count of 0 decorations. The pawn's generic game kind takes up no bytes.
    EXPECT_EQ(Hex(record.Serialize()), "00 00 02 00 0B 00 00 FF FF 01 00 01 41 01 00 05 00 00 00");
    // A cell is its row and then its column, both signed, so column -1 becomes FF FF.
    EXPECT_EQ(Hex(Cell(3, -1).Serialize()), "03 00 FF FF");

    // 70000 does not fit in sixteen bits. The index and this column keep their low sixteen bits,
    // 70000 - 65536 = 4464, and writing them raises no error.
    MapLevelProgress::Pawn flow("S:L", 4, 70000);
    flow.module = IngameModule::FlowGame;
    record.index = 70000;
    record.selectedLevelPawnIndex = 1;
    record.isSelectedLevelFinished = true;
    record.levelPawns->push_back(flow);
    // Paths are left out of the saved bytes: one is put in here and none comes back below.
    record.paths.push_back({Cell(0, 0)});
    MapLevelProgress read;
    read.Deserialize(record.Serialize());
    EXPECT_EQ(read.index, 4464);
    ASSERT_EQ(read.levelPawns->size(), 2u);
    EXPECT_EQ((*read.levelPawns)[0].module, IngameModule::Generic);
    EXPECT_EQ((*read.levelPawns)[1].id, "S:L");
    EXPECT_EQ((*read.levelPawns)[1].module, IngameModule::FlowGame);
    EXPECT_EQ((*read.levelPawns)[1].column, 70000 - 65536);
    // The selected index counts from 0 in levelPawns, so 1 is the flow pawn. With two pawns an
    // index of 2 is past the end and gives no pawn instead of failing.
    EXPECT_EQ(read.SelectedLevelPawn()->id, "S:L");
    EXPECT_TRUE(read.IsFinished());
    EXPECT_TRUE(read.paths.empty());
    read.selectedLevelPawnIndex = 2;
    EXPECT_FALSE(read.SelectedLevelPawn());

    // An id with a bar in it cannot be saved. Serialize refuses it rather than writing a record
    // that would read back differently.
    record.levelPawns->push_back(MapLevelProgress::Pawn("a|b", 0, 0));
    EXPECT_THROW((void)record.Serialize(), ArgumentException);
    // Seven zero bytes cover index, columns and the finished flag, FF FF is no selection, and the
    // last FF FF is a pawn count of -1, which must throw.
    const Bytes negative = {0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_ANY_THROW(read.Deserialize(negative));
    // The bytes end halfway through the first column's field, so reading must throw instead of
    // filling in the rest.
    const Bytes short_ = {0, 0, 2};
    EXPECT_ANY_THROW(read.Deserialize(short_));
}

TEST(BezierCurve, AChainRunsThroughItsPointsAndSharesTheParameterByLength) {
    Harness harness;
    const Ref<SceneObject> object = SceneObject::Create("Curve");
    BezierCurve& curve = *object->AddComponent<BezierCurve>();
    curve.SetPoints({Vec3(0), Vec3(10, 0, 0)});
    EXPECT_NEAR(curve.Length(), 10, 0.01f);
    EXPECT_NEAR(curve.PointAt(0.5f).x, 5, 0.01f);
    // Parameters outside 0 to 1 are held at the ends of the curve, so -1 gives the first point and
    // 2 the last.
    EXPECT_EQ(curve.PointAt(-1), Vec3(0));
    EXPECT_EQ(curve.PointAt(2), Vec3(10, 0, 0));
    // DirectionAt is the curve's derivative, not a unit vector. A cubic starts at three times the
    // step to its first handle, so 9 on a line of length 10 puts that handle 3 units from the
    // start.
    EXPECT_NEAR(glm::length(curve.DirectionAt(0) - Vec3(9, 0, 0)), 0, 0.001f);

    curve.SetPoints({Vec3(0), Vec3(1, 0, 0), Vec3(1, 0, 9)});
    EXPECT_EQ(curve.Points().size(), 3u);
    // The pieces are about 1 and 9 long. Shared by length, 0.5 lies some 5 units along and well
    // into the second piece; with half the parameter for each piece it would be the joint itself,
    // where z is 0.
    EXPECT_GT(curve.PointAt(0.5f).z, 0.5f);
    const auto& segments = curve.Segments();
    // Both vectors point away from the joint, one back along the first piece and one on along the
    // second. A dot product of -1 means they are opposite, so the chain passes the joint without a
    // kink.
    const Vec3 end = Math::Normalized(segments[0]->P2() - segments[0]->P3());
    const Vec3 start = Math::Normalized(segments[1]->P1() - segments[1]->P0());
    EXPECT_NEAR(glm::dot(end, start), -1, 0.001f);
    // One point makes no piece. The earlier three points must not linger, so both the list and the
    // length are emptied.
    curve.SetPoints({Vec3(1)});
    EXPECT_TRUE(curve.Points().empty());
    EXPECT_EQ(curve.Length(), 0);
}

/// The map screen of a Pimora player who has already begun on it, played by pointer.
class MapScreenTest : public GameFixture {
protected:
    // Must come before a module is activated: it makes the map screen the level selector, which is
    // where the game returns when a level is left.
    MapScreenTest() { BaseLevelSelector::OverrideLevelSelector(SceneName::MapScreen); }

    void Open() {
        Game::Instance()->ActivateModule(SceneName::MapScreen, true);
        WaitForMap();
    }

    // An instance alone is not enough, since taps count only while EnableInputs holds. The
    // instance is tested first because there is none while another screen is up.
    void WaitForMap() {
        WaitUntil([] { return MapScreen::Instance() && MapScreen::Instance()->EnableInputs(); }, "the map");
        harness.Run(0.5);
    }

    // The map is looked up on each call, so a reference kept from before a level must not be used
    // after it. Both helpers need an open map.
    static MapScreen& Map() { return *MapScreen::Instance(); }
    static MapLevelBatch& Last() { return *Map().levelCreator->LastLevel(); }

    // Pawns of other kinds in the container are passed over, so a batch that offers a chest
    // instead of levels gives an empty list.
    static std::vector<Ref<MapLevelPawn>> LevelPawns() {
        std::vector<Ref<MapLevelPawn>> pawns;
        for (const Ref<MapPawn>& pawn : Last().levels->Pawns())
            if (const auto level = dynamic_cast<MapLevelPawn*>(pawn.Get())) pawns.emplace_back(level);
        return pawns;
    }

    // Names come in the container's order with repeats kept, so comparing two lists also compares
    // order and number.
    static std::vector<std::string> Names(const MapPawnContainer& container) {
        std::vector<std::string> names;
        for (const Ref<MapPawn>& pawn : container.Pawns())
            names.push_back(pawn->sceneObject->name);
        return names;
    }

    static Cell AvatarCell() { return Map().playerPawn->GetComponent<GridPositioner>()->GetPosition(); }

    /// A level pawn that the avatar has a way to walk to.
    static Ref<MapLevelPawn> FarPawn() {
        // PlayersPosition is the cell where the avatar stands to enter the level. The pawn it
        // already stands at is no use here, nor is one without a way, and a way of a single point
        // would be a walk of no length.
        for (const Ref<MapLevelPawn>& pawn : LevelPawns()) {
            const auto way = Last().FindPathPoints(AvatarCell(), pawn->PlayersPosition());
            if (pawn->PlayersPosition() != AvatarCell() && way && way->size() > 1) return pawn;
        }
        // Throwing ends the test with the cause named, rather than letting a later wait run out.
        throw InvalidOperationException("No level is a walk away from the avatar");
    }

    /// Taps the pawn and waits for the avatar to set off, returning the walk's path.
    Ref<levelselector::MapPath> TapAndSetOff(const Ref<MapPawn>& pawn) {
        // The path is searched for only once the avatar moves, and the walk is still under way on
        // return. The result can be empty, so a caller that reads it has to check first.
        harness.Tap(pawn->sceneObject);
        WaitUntil([] { return Map().AvatarIsMoving(); }, "the walk");
        return FindComponent<FootstepPath>();
    }
};

TEST_F(MapScreenTest, TheInventorysOwnFigureTriesACrownOnAndOffWhileThePawnStepsAside) {
    Open();
    const Ref<InventoryActivator> activator = FindComponent<InventoryActivator>();
    ASSERT_TRUE(activator);
    TryOnTheCrown(harness, progress(), *activator, "MapScreen_Wardrobe");
}

TEST_F(MapScreenTest, AChosenLevelIsWalkedToAndStartedAndItsBatchIsFollowedByTheNext) {
    Open();
    EXPECT_EQ(Last().index, 0);
    // A batch is ten columns wide, 2 to 11 here. Its levels keep to columns 5 to 8, at least three
    // columns in from either edge.
    EXPECT_EQ(Last().firstColumn, 2);
    EXPECT_EQ(Last().lastColumn, 11);
    const auto pawns = LevelPawns();
    ASSERT_EQ(pawns.size(), 3u);
    for (const Ref<MapLevelPawn>& pawn : pawns) {
        EXPECT_GE(pawn->Positioner()->column, 5);
        EXPECT_LE(pawn->Positioner()->column, 8);
        EXPECT_EQ(pawn->Alpha(), 1);
    }
    // The layout is stored as soon as the map is open, before a level has been chosen.
    EXPECT_TRUE(progress().Contains(ProgressID::mapScreenProgress));
    harness.SaveScreenshot("MapScreen_FirstBatch");

    const Ref<MapLevelPawn> chosen = FarPawn();
    // The name is copied because the map and its pawns are gone by the time the level runs. A
    // level pawn's object bears the full name of its level.
    const std::string level = chosen->sceneObject->name;
    const Ref<levelselector::MapPath> path = TapAndSetOff(chosen);
    ASSERT_TRUE(path);
    const float length = path->Curve()->Length();
    const double setOff = Time::time;
    // The layout is saved with the avatar at the pawn, so that a visit cut short here starts there.
    const auto saved = progress().GetSetting<Cell>(ProgressID::mapScreenPlayerPosition);
    EXPECT_EQ(saved, chosen->PlayersPosition());
    harness.Run(0.2);
    harness.SaveScreenshot("MapScreen_Walking");
    WaitUntil([] { return !Map().AvatarIsMoving(); }, "the end of the walk");
    // The avatar walks ten units a second, so a path 25 units long takes 2.5 seconds.
    EXPECT_NEAR(Time::time - setOff, length / 10, 0.1);
    EXPECT_EQ(AvatarCell(), chosen->PlayersPosition());
    // On arrival the levels that were not chosen have begun to fade, while the chosen one is left
    // out of the check.
    for (const Ref<MapLevelPawn>& pawn : pawns)
        if (pawn != chosen) EXPECT_LT(pawn->Alpha(), 1);
    const double arrived = Time::time;
    harness.Run(0.4);
    harness.SaveScreenshot("MapScreen_Iris");
    WaitUntil([] { return Map().zoom->zoom == 0; }, "the iris to close");
    // The iris needs three quarters of a second from the arrival. The 0.4 seconds run for the
    // screenshot are part of that, as the time was taken before them.
    EXPECT_NEAR(Time::time - arrived, 0.75, 0.1);
    WaitUntil([] { return static_cast<bool>(GameModule::FindModule<BaseTrialGame>()); }, "the level");
    EXPECT_EQ(game().currentLevel()->FullName(), level);

    const int coinsBefore = progress().CoinCount();
    // Whichever game the batch drew: a memory board, say, takes pairs, not the single right answers the fixture gives.
    ASSERT_TRUE(WaitForAnswers());
    // A level skipped this way counts as finished: its batch is marked so below and a new one
    // follows. AbortLevel, used in the next test, leaves the batch open.
    game().DoLevelSkip(true);
    LeaveLevel();
    // Screens that the level queued, such as the letters learned, come first.
    while (!MapScreen::Instance()) {
        // Between two screens there may be no module to leave; the round then just lets a second
        // pass and looks again.
        if (const Ref<GameModule> screen = GameModule::FindModule()) screen->ExitModule();
        harness.Run(1);
    }
    WaitForMap();
    // Taken after the queued screens have been left, so coins paid by them are counted along with
    // those of the level.
    const int received = progress().CoinCount() - coinsBefore;
    EXPECT_EQ(Map().levelCreator->levelBatches.size(), 2u);
    EXPECT_EQ(Last().index, 1);
    // The new batch begins right after column 11 and is again ten wide, 12 to 21. The finished one
    // stays on the map before it.
    EXPECT_EQ(Last().firstColumn, 12);
    EXPECT_EQ(Last().lastColumn, 21);
    EXPECT_TRUE(Map().levelCreator->levelBatches[0]->isFinished);
    // The marker shows only a change of the coins; a level that paid none leaves it hidden.
    if (received > 0) {
        const Ref<SceneObject> marker = harness.Find("Coin Marker");
        EXPECT_EQ(marker->GetComponentInChildren<Label>()->text, std::to_string(received));
    }
    harness.SaveScreenshot("MapScreen_NextBatch");
}

TEST_F(MapScreenTest, AnAbortedLevelLeavesTheSamePawnsAndEscapeDuringTheWalkKeepsTheMap) {
    Open();
    // Names are noted rather than pawns, because the map is closed and opened again before the
    // comparison.
    const std::vector<std::string> before = Names(*Last().levels);
    // Escape while the avatar walks: no level, and the map is the child's again.
    const Ref<MapLevelPawn> chosen = FarPawn();
    TapAndSetOff(chosen);
    harness.Press(KeyCode::Escape);
    // The map takes no input during the walk's follow-up, so its taking input again shows that the
    // choice was dropped. The faded pawns and the iris have to be put back as well.
    WaitForMap();
    EXPECT_TRUE(MapScreen::Instance());
    for (const Ref<MapLevelPawn>& pawn : LevelPawns())
        EXPECT_EQ(pawn->Alpha(), 1);
    EXPECT_FALSE(Map().zoom->sceneObject->ActiveSelf());

    // A tap on the pawn the avatar already stands at goes on at once, without a walk of no length.
    EXPECT_EQ(AvatarCell(), chosen->PlayersPosition());
    harness.Tap(chosen->sceneObject);
    WaitUntil([] { return static_cast<bool>(GameModule::FindModule<BaseTrialGame>()); }, "the level");
    WaitForAnswers();
    game().AbortLevel(true);
    WaitUntil([] { return static_cast<bool>(MapScreen::Instance()); }, "the map again");
    WaitForMap();
    // An aborted level adds no batch. The same one comes back, with the same names in the same
    // order and still unfinished.
    EXPECT_EQ(Map().levelCreator->levelBatches.size(), 1u);
    EXPECT_EQ(Names(*Last().levels), before);
    EXPECT_FALSE(Last().isFinished);
}

TEST_F(MapScreenTest, EveryLevelOfAFreshMapCanBeWalkedToWhateverTheDraw) {
    // Decorations and pawns once boxed in the cell before a level, and with it the figure that was put there.
    for (const uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        SCOPED_TRACE(seed);
        Random::Seed(seed);
        // Both settings must go before the map opens. A kept layout would be restored instead of
        // drawn from the seed, and a kept position could put the avatar away from the fresh map's
        // start.
        progress().RemoveSetting(ProgressID::mapScreenProgress);
        progress().RemoveSetting(ProgressID::mapScreenPlayerPosition);
        Open();
        for (const Ref<MapLevelPawn>& pawn : LevelPawns()) {
            // There is no way to check for the level whose cell the avatar already occupies.
            if (pawn->PlayersPosition() == AvatarCell()) continue;
            const auto way = Last().FindPathPoints(AvatarCell(), pawn->PlayersPosition());
            EXPECT_TRUE(way && way->size() > 1) << pawn->sceneObject->name;
        }
        Game::Instance()->ActivateModule(SELECTOR, true);
        // WaitForMap accepts any map that takes input, so the old one has to be gone before the
        // next seed opens its own.
        WaitUntil([] { return !MapScreen::Instance(); }, "the map to close");
        harness.Run(5.5);
    }
}

TEST_F(MapScreenTest, TheKeptBatchesAreRenumberedFromColumnZeroOnceTheyPassColumnNineHundredAndNinetyNine) {
    const LevelList levels = GameLevels::Instance().GetLevelList();
    std::vector<MapLevelProgress> records(2);
    for (int i = 0; i < 2; ++i) {
        records[i].index = 100 + i;
        // The batches cover columns 1002 to 1011 and 1012 to 1021, side by side, with a level at
        // 1005 and 1015 and a birch at 1003 and 1013.
        records[i].areaFirstColumn = 1002 + 10 * i;
        records[i].areaLastColumn = 1011 + 10 * i;
        records[i].levelPawns = std::vector{MapLevelProgress::Pawn(levels[i]->FullName(), 1, 1005 + 10 * i)};
        // The game kind has to be filled in, since a pawn saved as generic without one is left out
        // when the map is rebuilt.
        records[i].levelPawns->back().module = levels[i]->moduleSettings().gameModule;
        records[i].decoratorPawns = std::vector{MapLevelProgress::Pawn("Birch", 3, 1003 + 10 * i)};
    }
    progress().SetSetting(ProgressID::mapScreenProgress, records);
    progress().SetSetting(ProgressID::mapScreenPlayerPosition, Cell(2, 1015));
    Open();
    // Saving writes the columns as the open map now holds them, so that the renumbering can be
    // read from the settings.
    Map().SaveLevels();
    const auto saved = progress().GetSetting<std::vector<MapLevelProgress>>(ProgressID::mapScreenProgress);
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[0].areaFirstColumn, 0);
    EXPECT_EQ(saved[0].areaLastColumn, 9);
    EXPECT_EQ(saved[1].areaFirstColumn, 10);
    EXPECT_EQ(saved[1].areaLastColumn, 19);
    // Everything moves by the first batch's left edge, 1002: the level from 1005 to 3, the birch
    // from 1003 to 1, and the avatar from 1015 to 13. Moving them by different amounts would tear
    // pawns and avatar from their batch.
    EXPECT_EQ(saved[0].levelPawns->at(0).column, 3);
    EXPECT_EQ(saved[0].decoratorPawns->at(0).column, 1);
    EXPECT_EQ(progress().GetSetting<Cell>(ProgressID::mapScreenPlayerPosition).Column, 13);
}

TEST_F(MapScreenTest, ASavedGenericPawnIsRebuiltWithItsGameAndLeftOutWithoutOne) {
    Open();
    LoadLevels("#Test:Generic\ntemplate: Generic-PseudoRandom\ncontentType: Letters\ncontent:\na, i, s\n");
    MapLevelProgress record;
    record.areaFirstColumn = 2;
    record.areaLastColumn = 11;
    // Two pawns of one generic level: the first keeps the default kind, Generic, and the second
    // gets a real game below. Only the second can be built, as the first does not tell which game
    // to start.
    record.levelPawns =
        std::vector{MapLevelProgress::Pawn("Test:Generic", 0, 3), MapLevelProgress::Pawn("Test:Generic", 4, 9)};
    record.levelPawns->back().module = IngameModule::ClassicGame;
    record.decoratorPawns.emplace();
    const std::vector<Ref<MapPawn>> made = Last().levels->AddPawns(record, Map().grid);
    ASSERT_EQ(made.size(), 1u);
    const auto pawn = dynamic_cast<MapLevelPawn*>(made.front().Get());
    ASSERT_TRUE(pawn);
    EXPECT_EQ(pawn->gameLevel->moduleSettings().gameModule, IngameModule::ClassicGame);
    EXPECT_EQ(pawn->Positioner()->GetPosition(), Cell(4, 9));
    // The pawn left out is reported once, and the other one is still made.
    EXPECT_EQ(harness.CountLogged("was saved without a game"), 1);
}

TEST_F(MapScreenTest, AChestOfAnOlderBatchLeavesItsOwnBatchAndPaysOnce) {
    GameSettings::newPlayerReward.initialTreasureChestPrefab = "Map Treasure Chest";
    Open();
    // The setting is shared by the whole game, so it is cleared as soon as the first batch has its
    // chest and before the next batch is drawn.
    GameSettings::newPlayerReward.initialTreasureChestPrefab.clear();
    ASSERT_TRUE(Last().ContainsTreasure());
    EXPECT_TRUE(LevelPawns().empty());
    // The chest stands among the misc pawns, not among the levels, which is why the batch has no
    // level pawns.
    const Ref<MapPawn> chest = Last().misc->Pawns().front();
    harness.Tap(chest->sceneObject);
    WaitUntil([] { return static_cast<bool>(FindComponent<TreasureCardsMenu>()); }, "the chest's cards");
    harness.SaveScreenshot("MapScreen_Chest");
    // The component is searched for among inactive objects too, so that it is found whatever the
    // opening has switched off.
    const Ref<TreasureChest> opened = chest->GetComponentInChildren<TreasureChest>(Inactive::Include);
    // Closing is announced straight to the chest instead of by tapping through its cards. This is
    // what lets the map go on to the next batch.
    opened->NotifyClosing();
    WaitUntil([] { return Map().levelCreator->levelBatches.size() == 2 && Map().EnableInputs(); }, "the next batch");
    EXPECT_FALSE(Map().levelCreator->levelBatches[0]->ContainsTreasure());
    // The chest must be gone from the saved records as well as from the batch in memory, as the
    // map is rebuilt from those records on a later visit.
    const auto saved = progress().GetSetting<std::vector<MapLevelProgress>>(ProgressID::mapScreenProgress);
    for (const MapLevelProgress& record : saved)
        for (const MapLevelProgress::Pawn& pawn : *record.decoratorPawns)
            EXPECT_NE(pawn.id, "Map Treasure Chest");
    // Three levels are asked for; the chooser adds one that gives progress when none of its draws does.
    EXPECT_GE(LevelPawns().size(), 3u);
}

TEST_F(MapScreenTest, AShopThatCannotOpenGivesTheChildTheMapBack) {
    Open();
    // A drawn batch need not hold a shop, so one is added by name. Without its inventory prefab it
    // has nothing to open and refuses.
    const Ref<MapPawn> shop = Last().AddLevels(std::vector<std::string>{"Shop Pawn - Clothes"}).front();
    ASSERT_TRUE(shop);
    dynamic_cast<MapShopPawn&>(*shop).shopInventoryPrefab = nullptr;
    harness.ExpectError("since shop inventory isn't set");
    harness.Tap(shop->sceneObject);
    // The refusal is awaited first. Otherwise WaitForMap could pass on the state from before the
    // tap was dealt with.
    WaitUntil([this] { return harness.CountLogged("since shop inventory isn't set") > 0; }, "the shop's refusal");
    WaitForMap();
    EXPECT_TRUE(MapScreen::Instance());
    EXPECT_FALSE(Map().zoom->sceneObject->ActiveSelf());
    for (const Ref<MapLevelPawn>& pawn : LevelPawns())
        EXPECT_EQ(pawn->Alpha(), 1);
}

TEST_F(MapScreenTest, PastTheExtraActivityLimitAShopIsRefusedWithANoticeAndTheLevelsStayOnOffer) {
    // The limit and the time left, here none, are set before the map opens.
    GameSettings::generalSettings.limitExtraActivitySecondsPerLevel = 120;
    GameSettings::generalSettings.strictLimitExtraActivities = true;
    progress().SetSetting(ProgressID::extraActivityTimeRemaining, 0.0f);
    Open();
    const Ref<MapPawn> shop = Last().AddLevels(std::vector<std::string>{"Shop Pawn - Clothes"}).front();
    ASSERT_TRUE(shop);
    harness.Run(1);
    harness.Tap(shop->sceneObject);
    WaitUntil([] { return !FindComponents<PlaySomeLevelsFirstNotice>().empty(); }, "the notice");
    harness.Run(0.5);
    harness.SaveScreenshot("MapScreen_PlayLevelsFirst");
    EXPECT_FALSE(Map().zoom->sceneObject->ActiveSelf());
    // A refused shop must not stay behind as the batch's choice, and the iris must not have
    // started to close.
    EXPECT_FALSE(Last().selectedLevel);
    // Five more seconds show that nothing follows late: the map is still up and its levels can
    // still be tapped.
    harness.Run(5);
    EXPECT_TRUE(MapScreen::Instance());
    for (const Ref<MapLevelPawn>& pawn : LevelPawns())
        EXPECT_TRUE(GameObjectExtensions::IsClickable(pawn->sceneObject)) << pawn->sceneObject->name;
}

TEST_F(MapScreenTest, ASolidDecorationKnockedLooseFallsFreeAndIsNoLongerSaved) {
    Open();
    Ref<Map3DPawn> solid;
    for (const Ref<MapPawn>& pawn : Last().decorators->Pawns())
        if (const auto found = dynamic_cast<Map3DPawn*>(pawn.Get()); found && found->ShouldSave())
            solid = Ref<Map3DPawn>(found);
    // At most 40 single decorations are tried, so bad luck with the draw cannot hang the test. A
    // draw may also yield no pawn, which is skipped.
    if (!solid) {
        // A batch whose decorations are all pictures: add solid ones until one stands.
        for (int i = 0; i < 40 && !solid; ++i)
            if (const Ref<MapPawn> made = Last().AddDecorators(1).front())
                if (const auto found = dynamic_cast<Map3DPawn*>(made.Get())) solid = Ref<Map3DPawn>(found);
    }
    ASSERT_TRUE(solid);
    const std::string name = solid->sceneObject->name;
    const Ref<RigidBody> body = solid->GetComponentInChildren<RigidBody>();
    // The joint is what holds the decoration up, so gravity stays off until it breaks.
    const Ref<Joint> joint = body->GetComponent<Joint>();
    ASSERT_TRUE(joint);
    EXPECT_FALSE(body->useGravity);

    // With limits this low almost any push breaks the joint, so the result does not hang on the
    // exact strength of the impulse.
    joint->breakForce = 0.001f;
    joint->breakTorque = 0.001f;
    // As a giant's step does: a heavy one is let go first, and the push turns it against its joint.
    body->isKinematic = false;
    body->AddTorque(Vec3(0, 0, 60), ForceMode::Impulse);
    // A broken joint is destroyed and its Ref then reads as empty. The lambda takes the Ref by
    // reference to see that happen.
    WaitUntil([&] { return !joint; }, "the joint to break", 2);
    EXPECT_TRUE(body->useGravity);
    EXPECT_EQ(body->sceneObject->layer, Layers::Index("3D"));
    EXPECT_FALSE(solid->ShouldSave());
    // Another decoration may bear the same name, so a saved pawn counts as the fallen one only if
    // its cell matches too.
    const MapLevelProgress saved = Last().GetProgress();
    for (const MapLevelProgress::Pawn& pawn : *saved.decoratorPawns)
        if (pawn.id == name) EXPECT_NE(Cell(pawn.row, pawn.column), solid->Positioner()->GetPosition());
}

/// Whether a triangle of the mesh that the renderer draws now lies over the world's place, seen from above.
bool Covers(const MeshRenderer& renderer, Vec3 world) {
    const Mesh& mesh = *renderer.mesh;
    // The place is brought into the mesh's own space and its height dropped, so the test is made
    // in the plane of x and z.
    const Vec3 local = renderer.transform->InverseTransformPoint(world);
    const Vec2 at(local.x, local.z);
    // The sign tells on which side of the line from a to b the point lies. With a at (0, 0) and b
    // at (1, 0), the point (0, 1) gives 1 and (0, -1) gives -1.
    const auto side = [](Vec2 a, Vec2 b, Vec2 p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); };
    for (size_t i = 0; i + 2 < mesh.triangles.size(); i += 3) {
        const auto corner = [&](size_t k) {
            const Vec3 v = mesh.vertices[mesh.triangles[i + k]];
            return Vec2(v.x, v.z);
        };
        const float s0 = side(corner(0), corner(1), at), s1 = side(corner(1), corner(2), at),
                    s2 = side(corner(2), corner(0), at);
        // A point inside is on the same side of all three edges. Both signs are accepted because
        // triangles may be wound either way, and a point on an edge gives 0 and counts as covered.
        if ((s0 >= 0 && s1 >= 0 && s2 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0)) return true;
    }
    return false;
}

TEST_F(MapScreenTest, TheTableUnderThePaperIsCutAwayAndTheMapLooksAsOnTheWholeTableAtRestAndWhileItRolls) {
    Open();
    const Ref<ScrollTable> table = FindComponent<ScrollTable>();
    ASSERT_TRUE(table);
    const MeshRenderer& cloth = *table->GetComponent<MeshRenderer>();
    Scroll& scroll = *Map().scroll;
    // Gives a world place halfway along the visible paper and the given distance from its middle
    // line. The span is read on each call because it changes as the scroll rolls.
    const auto onPaper = [&](float across) {
        const Vec2 span = scroll.PaperSpan();
        return scroll.transform->TransformPoint(Vec3((span.x + span.y) / 2, across, 0));
    };
    const auto expectAsWhole = [&](const char* when) {
        SCOPED_TRACE(when);
        for (const Resolution size : {Resolution{800, 600}, Resolution{1280, 720}}) {
            SCOPED_TRACE(fmt::format("{}x{}", size.width, size.height));
            Screen::SetResolution(size.width, size.height, false);
            // A frame has to pass after the change of size before the cut and the picture fit the
            // new screen.
            harness.Step();
            EXPECT_FALSE(Covers(cloth, onPaper(0))) << "under the middle of the paper";
            // The cloth reaches a little way in under the paper. With a height of 10 and an inset
            // of 1 the place is at -4.5, between the paper's edge at -5 and the cut at -4.
            EXPECT_TRUE(Covers(cloth, onPaper(table->inset / 2 - scroll.paperHeight / 2))) << "under the paper's rim";
            EXPECT_TRUE(Covers(cloth, onPaper(scroll.paperHeight))) << "beside the paper";
            // No frame passes between the two pictures, so even a rolling map stands equally in
            // both. Disabling the table brings the whole cloth back for the second one.
            const Picture cut = Rendering::Screenshot();
            table->SetEnabled(false);
            const Picture whole = Rendering::Screenshot();
            table->SetEnabled(true);
            // The cut's corners lay the cloth's picture within rounding: a step or two at the edge of a stripe.
            EXPECT_EQ(PixelsDifferingByMoreThan(cut, whole, 2), 0);
        }
    };
    expectAsWhole("at rest");
    scroll.SetTargetDistance(scroll.CurrentDistance() + 4);
    harness.Step(20);
    // Without this check a scroll that had already arrived would make the second round a repeat of
    // the one at rest.
    ASSERT_LT(scroll.CurrentDistance(), scroll.TargetDistance()) << "still rolling";
    expectAsWhole("rolling");
}

TEST_F(MapScreenTest, TheGameEndShowsOnceAndLeadsOnToTheAdventureMap) {
    Open();
    // Switched off first, so that the change made by the new-map button at the end can be seen.
    progress().SetSetting(ProgressID::adventureMapEnabledSetting, false);
    Map().HandleNoMoreLevels();
    harness.Run(1.5);
    ASSERT_TRUE(SceneObject::Find("GameEnd")) << "the game-end screen";
    // This setting remembers that the ending was shown. It is why the second call below brings up
    // nothing.
    EXPECT_EQ(progress().GetSetting<int32_t>(ProgressID::gameFinished, 0), 1);
    EXPECT_TRUE(Camera::Main()->stillBackground) << "the map behind is shown from a picture of it";
    harness.SaveScreenshot("MapScreen_GameEnd");
    Screen::SetResolution(800, 600, false);
    harness.Run(0.2);
    harness.SaveScreenshot("MapScreen_GameEnd800x600");
    Screen::SetResolution(1280, 720, false);
    harness.Run(0.2);
    harness.Click("GameEnd/Board/Buttons/StayButton");
    harness.Run(0.2);
    EXPECT_FALSE(SceneObject::Find("GameEnd"));
    EXPECT_FALSE(Camera::Main()->stillBackground) << "the map is drawn live again";
    Map().HandleNoMoreLevels();
    harness.Run(0.2);
    EXPECT_FALSE(SceneObject::Find("GameEnd")) << "only the first time";

    // Putting the mark back to 0 makes the ending appear once more, this time to try its other
    // button.
    progress().SetSetting(ProgressID::gameFinished, 0);
    Map().HandleNoMoreLevels();
    harness.Run(1);
    harness.Click("GameEnd/Board/Buttons/NewMapButton");
    harness.Run(0.2);
    EXPECT_TRUE(progress().GetSetting<bool>(ProgressID::adventureMapEnabledSetting, false));
}

TEST_F(MapScreenTest, WithCheatsOnEachShopOfTheMapOpensFromTheDevelopersList) {
    Open();
    EXPECT_FALSE(SceneObject::Find("Buttons/Shop Debug List")) << "hidden without cheats";
    // Cheats have to be on before the map is opened again, as the first visit shows no list
    // without them.
    Tolvani::SetCheatsEnabled(true);
    Open();
    const Ref<SceneObject> list = SceneObject::Find("Buttons/Shop Debug List");
    // Switched off before the assertion, which can leave the test early and would otherwise leave
    // cheats on for those that follow.
    Tolvani::SetCheatsEnabled(false);
    ASSERT_TRUE(list);
    const std::vector<Ref<SceneObject>> buttons = list->Children();
    ASSERT_EQ(buttons.size(), 5u);
    EXPECT_FALSE(buttons[2]->GetComponentInChildren<Label>()->text.empty());
    harness.SaveScreenshot("MapScreen_ShopDebugList");
    harness.Click(buttons[2]);
    WaitUntil([] { return Game::Instance()->CurrentModuleIs(SceneName::ShopScreen); }, "the shop");
    // A button's label is the name of the shop inventory it opens, so the two are compared
    // directly.
    EXPECT_EQ(ShopScreen::shopInventory->sceneObject->name, buttons[2]->GetComponentInChildren<Label>()->text);
}

TEST_F(MapScreenTest, CoinsReceivedSinceTheLastVisitFlyIntoTheCounter) {
    Open();
    // The count is kept outside any one map screen. Setting it to the present coins makes the
    // difference exactly the 12 added next.
    MapScreen::lastCoinCount = progress().CoinCount();
    progress().ChangeCoinCount(12);
    Map().UpdateReceivedCoinCount(true);
    const Ref<SceneObject> marker = harness.Find("Coin Marker");
    EXPECT_TRUE(marker->ActiveSelf());
    EXPECT_EQ(marker->GetComponentInChildren<Label>()->text, "12");
    // The counter is held still while the coins fly and released when the marker hides, which has
    // happened after 2.1 seconds.
    EXPECT_FALSE(Map().coinCounter->CanAnimate);
    harness.Run(0.5);
    harness.SaveScreenshot("MapScreen_CoinMarker");
    harness.Run(1.6);
    EXPECT_FALSE(marker->ActiveSelf());
    EXPECT_TRUE(Map().coinCounter->CanAnimate);
    // Unchanged coins show nothing.
    Map().UpdateReceivedCoinCount(true);
    EXPECT_FALSE(marker->ActiveSelf());
}

// The shop card opens a shop only on the adventure map. Once that map has been left, the map screen offers no use
// of it: it would have nothing to add and the card would be gone.
TEST_F(MapScreenTest, TheShopCardIsOfNoUseOnTheMapScreenAfterTheAdventureMap) {
    constexpr int32_t SHOP_CARD = 371354957;
    const auto owned = PlayerInventory::Of(progress());
    owned->AddCard(CardsMap::Instance().GetCardInfo(SHOP_CARD));
    // The inventory is written back to the settings after the card is added, and before the map
    // that reads it is opened.
    progress().SetSetting(ProgressID::playerInventory, owned);
    Game::Instance()->ActivateModule(SceneName::AdventureMapLevelSelector, true);
    // The scene's name can change while loading is still going on, so both are awaited.
    WaitUntil([] { return Scenes::Active()->name == "AdventureMapLevelSelector" && !Game::IsLoadingNextModule(); },
              "the adventure map");
    harness.Run(3);
    Open();
    harness.Click("InventoryButton");
    harness.Run(0.3);
    const Ref<InventoryHandler> inventory = Map().inventory;
    ASSERT_EQ(inventory->CurrentItems().size(), 1u);
    harness.Click(inventory->CurrentItems()[0]->sceneObject);
    harness.Run(0.3);
    EXPECT_FALSE(inventory->selectedCard->UseButton()->ActiveInHierarchy());
    // The card must still be owned, as nothing was there to use it on.
    EXPECT_EQ(PlayerInventory::Of(progress())->GetCardPrefabIDsList(), std::vector<int32_t>{SHOP_CARD});
}

TEST_F(MapScreenTest, AGiantCardFromTheInventoryIsPlayedOnTheMapAndTheLayoutSavedAfterwards) {
    const CardInfo giant = CardsMap::Instance().GetCardInfo(5001);
    // Makes sure the lookup found the card asked for before the rest of the test builds on it.
    ASSERT_EQ(giant.prefabID, 5001);
    const auto owned = PlayerInventory::Of(progress());
    owned->AddCard(giant);
    progress().SetSetting(ProgressID::playerInventory, owned);
    Open();
    harness.Click("InventoryButton");
    harness.Run(0.3);
    const Ref<InventoryHandler> inventory = Map().inventory;
    ASSERT_EQ(inventory->CurrentItems().size(), 1u);
    harness.Click(inventory->CurrentItems()[0]->sceneObject);
    harness.Run(0.3);
    ASSERT_TRUE(inventory->selectedCard->UseButton()->ActiveInHierarchy());
    // With the saved layout removed, its mere presence later shows that a new save was made.
    progress().RemoveSetting(ProgressID::mapScreenProgress);
    harness.Click(inventory->selectedCard->UseButton());
    EXPECT_TRUE(Map().AnimatingCard);
    harness.Run(0.6);
    harness.SaveScreenshot("MapScreen_CardPlaying");
    WaitUntil([] { return !Map().AnimatingCard; }, "the card's play");
    EXPECT_TRUE(TimedAvatarScaler::Find());
    EXPECT_TRUE(PlayerInventory::Of(progress())->GetCardsOfCategory(CardCategory::MAP).empty());
    WaitUntil([] { return Map().GiantMode(); }, "the giant");
    // No layout is saved at the moment the giant appears; it follows within the next 3.2 seconds.
    EXPECT_FALSE(progress().Contains(ProgressID::mapScreenProgress));
    harness.Run(3.2);
    EXPECT_TRUE(progress().Contains(ProgressID::mapScreenProgress));
    harness.SaveScreenshot("MapScreen_Giant");

    // A giant walks straight across, a quarter slower. The cell is in a front row, so that nothing stands before it.
    const Cell from = AvatarCell();
    Cell to = Cell::Invalid;
    // Free cells are sought from the right, leaving out the batch's outermost columns: for columns
    // 2 to 11 that is 10 down to 3, trying rows 4, 3 and 2 in each. The first one without a pawn
    // or the avatar ends both loops.
    for (int column = Last().lastColumn - 1; column > Last().firstColumn && !to.IsValid(); --column)
        for (int row : {4, 3, 2})
            if (Cell cell(row, column);
                cell != from && std::ranges::none_of(Map().levelCreator->GetAllPawns(), [&](const Ref<MapPawn>& pawn) {
                    return pawn->Positioner()->GetPosition() == cell;
                })) {
                to = cell;
                break;
            }
    ASSERT_TRUE(to.IsValid());
    const Vec3 target = Map().grid->GetWorldPositionOnCoordinates(to);
    // The tap goes to the ground at the cell's place on the screen, as no pawn stands there to be
    // tapped.
    harness.Tap(Vec2(Camera::Main()->WorldToScreenPoint(target)));
    WaitUntil([] { return Map().AvatarIsMoving(); }, "the giant's walk");
    const Ref<levelselector::MapPath> path = FindComponent<FootstepPath>();
    ASSERT_TRUE(path);
    // Start and goal only: the way is not led through the cells between them, as an ordinary walk
    // may be.
    EXPECT_EQ(path->PathCoordinates().size(), 2u);
    const float length = path->Curve()->Length();
    const double setOff = Time::time;
    WaitUntil([] { return !Map().AvatarIsMoving(); }, "the end of the giant's walk");
    // Three quarters of the usual ten units a second is 7.5, so 15 units take 2 seconds instead of
    // 1.5.
    EXPECT_NEAR(Time::time - setOff, length / 7.5, 0.1);
    EXPECT_EQ(AvatarCell(), to);
}

/// What a parent sees of the map at each shape of screen.
class MapScreenTour : public testing::WithParamInterface<ScreenShape>, public GameFixture {
protected:
    // The parameter is set before the fixture is built, so the game starts at the tested size
    // instead of being resized later.
    MapScreenTour() : GameFixture(GameID::Pimora, GetParam().width, GetParam().height) {
        BaseLevelSelector::OverrideLevelSelector(SceneName::MapScreen);
    }
};

TEST_P(MapScreenTour, TheMapShowsItsLevelsClearOfTheButtons) {
    Game::Instance()->ActivateModule(SceneName::MapScreen, true);
    WaitUntil([] { return MapScreen::Instance() && MapScreen::Instance()->EnableInputs(); }, "the map");
    harness.Run(1);
    const std::string name = fmt::format("tour-MapScreen-{}", GetParam().name);
    // The map is wider than the screen, so what runs past the edges is allowed here.
    ExpectTidyScreen(Vec2(GetParam().width, GetParam().height), name, Edges::MayBePassed);
    harness.SaveScreenshot(name);
}

// The widths and heights give the named shapes: 1024 by 768 is 4 to 3, 1280 by 720 is 16 to 9 and
// 1600 by 720 is 20 to 9.
INSTANTIATE_TEST_SUITE_P(Screens, MapScreenTour,
                         testing::Values(ScreenShape{"fi-4x3", GameID::Pimora, 1024, 768},
                                         ScreenShape{"fi-16x9", GameID::Pimora, 1280, 720},
                                         ScreenShape{"fi-20x9", GameID::Pimora, 1600, 720}),
                         ShapeName);

}
}
