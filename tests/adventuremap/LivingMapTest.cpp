/*
 * Plays the adventure map as a child would and checks what its nodes, shops, pets, creatures and
 * cards do. The main fixture opens the map for each test, puts the figure beside a node and taps;
 * where the drawn content would be a matter of chance, a test places a template or fixes a type
 * instead. Saving the module and opening the map again is the restart that many tests use, after
 * which objects must be looked up anew. Smaller fixtures cover banners, the flying pet and the
 * card rules without opening the map. Rewards, limits and saves are read from the player's
 * progress, so a test can compare what is stored with what is shown.
 */
#include "adventuremap/AdventureMap.h"
#include "adventuremap/AdventureMapLevelSelector.h"
#include "adventuremap/AdventureState.h"
#include "adventuremap/AvatarNavigation.h"
#include "adventuremap/LevelNodes.h"
#include "adventuremap/MapPaths.h"
#include "adventuremap/nodes/EconomyNodes.h"
#include "adventuremap/nodes/Jukebox.h"
#include "adventuremap/nodes/PetNode.h"
#include "adventuremap/nodes/Shopkeeper.h"
#include "adventuremap/pets/PetBehaviours.h"
#include "adventuremap/quests/Banners.h"
#include "adventuremap/quests/Creatures.h"
#include "adventuremap/quests/QuestTexts.h"
#include "adventuremap/rewards/Collectibles.h"
#include "avatar/pets/PlayerPets.h"
#include "core/files/FileOperations.h"
#include "core/run/Game.h"
#include "core/text/Language.h"
#include "economy/AdventureMapCards.h"
#include "economy/PlayerInventory.h"
#include "economy/cards/Card.h"
#include "economy/cards/CardsMap.h"
#include "economy/cards/PetCardBehaviour.h"
#include "economy/cards/TreasureChest.h"
#include "economy/coins/CoinCounterNew.h"
#include "economy/inventory/InventoryActivator.h"
#include "economy/inventory/InventoryContents.h"
#include "economy/inventory/InventoryEquipPopup.h"
#include "economy/inventory/InventoryHandler.h"
#include "economy/shop/ShopContents.h"
#include "economy/shop/ShopInventory.h"
#include "economy/shop/ShopScreen.h"
#include "engine/animation/Animator.h"
#include "engine/base/Text.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/canvas/widgets/Toggle.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/Navigation.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/FramePacing.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/mesh/MeshRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/routine/Time.h"
#include "engine/scene/SceneObject.h"
#include "engine/text/CanvasLabel.h"
#include "levelselector/map/MapCard.h"
#include "player/PlayerHandler.h"
#include "shell/settings/GameSettings.h"
#include "shell/settings/LevelSelectionSettings.h"
#include "support/game/GameFixture.h"
#include "support/game/PlayerFixture.h"
#include "ui/conversation/ConversationSystem.h"
#include "ui/input/GUIHandler.h"
#include "ui/limits/ExtraActivityLimits.h"
#include "ui/menus/MenuManager.h"

#include <set>

namespace WendraGame {
namespace {

// Opens the map in its constructor, so a test body starts with a map that has zoomed in and takes
// taps. Content drawn at random differs from run to run, which is why the helpers search by
// component or place a template.
class LivingMapTest : public GameFixture {
protected:
    LivingMapTest() { OpenMap(); }

    // Also serves as the restart: after Module().Save() a second call activates the module again
    // and builds the map from what was stored. References to map objects from before must not be
    // used afterwards.
    void OpenMap() {
        BaseLevelSelector::OverrideLevelSelector(SceneName::none);
        Game::Instance()->ActivateModule(SceneName::AdventureMapLevelSelector, true);
        WaitForMap();
    }

    // Kept apart from OpenMap because a portal also brings up a new map without the module being
    // activated from here. The instances are checked before the conditions that dereference them.
    void WaitForMap() {
        WaitUntil(
            [] {
                return AdventureMapLevelSelector::HasInstance() && AdventureMap::HasInstance() &&
                       !Module().IsZoomInProgress() && Module().EnableInputs();
            },
            "the map to open");
        harness.Run(2.5);
    }

    // These accessors look up the current instance at each call, so they remain right after a
    // restart or a change of map, where a stored reference would not.
    static AdventureMapLevelSelector& Module() { return *AdventureMapLevelSelector::Instance(); }
    static AdventureMap& Map() { return *AdventureMap::Instance(); }
    static AvatarNavigator& Avatar() { return *AvatarNavigator::Instance(); }
    static MapPathManager& Paths() { return *Map().GetComponent<MapPathManager>(); }

    static std::vector<Ref<MapRandomNode>> RandomNodes() {
        return Map().GetComponent<MapNodeManager>()->FindRandomNodes(false);
    }

    /// The random node whose spawn carries T; a chest is placed on every map.
    template <class T>
    static Ref<MapRandomNode> RandomNodeWith() {
        // Returns the node and not its content, since the node is what gets tapped first. Without
        // a match the result is an empty Ref, which a test has to check unless it looks for a
        // chest.
        for (const Ref<MapRandomNode>& node : RandomNodes())
            if (const Ref<SceneObject> spawned = node->FindSpawnedObject())
                if (spawned->GetComponent<T>()) return node;
        return {};
    }

    /// Puts the figure on the way to the node, a few steps short of it, with the ground walkable around it.
    void StandBeside(const Ref<SceneObject>& target, int32_t nodeID) {
        // A path has two ends, and the figure must stand a quarter of its length from the node's
        // end. For a path from 3 to 7 that is 0.75 for node 7 and 0.25 for node 3. The node needs
        // at least one path, as front() has nothing to return otherwise.
        const MapPath* path = Paths().GetAllPathsForNode(nodeID).front();
        const float t = path->toID == nodeID ? 0.75f : 0.25f;
        Avatar().Warp(path->GetPathPoint(t), true, false);
        // The ground around the figure is baked anew after the warp. The run before the wait gives
        // the bake time to begin; asked at once, IsBaking could still be false and the wait would
        // end too early.
        harness.Run(2);
        ASSERT_TRUE(harness.RunUntil([&] { return !Paths().navMeshSurf->IsBaking(); }));
        harness.Run(1);
    }

    /// Puts the template where the first random node stands, in place of what it drew, and the figure beside it.
    Ref<SceneObject> PlaceOnARandomNode(std::string_view templatePath) {
        // The node lends its position, and its ID leads to a path on which the figure can stand.
        // Node and former content are switched off so that taps meet the placed object.
        const Ref<MapRandomNode> node = RandomNodes().front();
        const Ref<SceneObject> placed = MapRandomNode::InstantiateSpawn(node->sceneObject, node->transform->Position(),
                                                                        Resources::LoadTemplate(templatePath), Map());
        node->sceneObject->SetActive(false);
        if (const Ref<SceneObject> previous = node->FindSpawnedObject()) previous->SetActive(false);
        StandBeside(placed, IdOf(node));
        return placed;
    }

    // The ID belongs to the MapNode component on the same object. It stays the same over a
    // restart, so tests use it to find a node again when the old references are dead.
    static int32_t IdOf(const Ref<MapRandomNode>& node) { return node->GetComponent<MapNode>()->mapObjectID; }

    /// Makes the map's chest one of gems, and opens it by taps with the figure standing by it.
    Ref<MapRandomNode> OpenAChestOfGems() {
        // The type is set before the first tap, so the chest holds gems whatever the map had
        // drawn. It takes two taps: the first makes the node show its chest, the second opens it.
        // Callers get the node back to find the path beside it.
        const Ref<MapRandomNode> node = RandomNodeWith<MapTreasureNode>();
        const Ref<SceneObject> chestObject = node->FindSpawnedObject();
        const Ref<MapTreasureNode> treasure = chestObject->GetComponent<MapTreasureNode>();
        treasure->treasureType = MapTreasureNode::TreasureType::Money;
        StandBeside(node->sceneObject, IdOf(node));
        harness.Tap(node->sceneObject);
        WaitUntil([&] { return chestObject->ActiveSelf(); }, "the chest to show");
        harness.Run(1);
        harness.Tap(chestObject);
        WaitUntil([&] { return treasure->isOpened; }, "the chest to open");
        return node;
    }
};

TEST_F(LivingMapTest, EveryRandomNodeDrawsItsContentOnceAndTheMapKeepsItOverARestart) {
    const std::vector<Ref<MapRandomNode>> nodes = RandomNodes();
    ASSERT_EQ(nodes.size(), 12u) << "four, and eight of the quest region";
    // Node ID to the ID of what it drew, filled before the restart. A node that was not there
    // before would read as 0 afterwards, while each drawn content was checked to have an ID other
    // than 0.
    std::map<int32_t, int32_t> spawned;
    for (const Ref<MapRandomNode>& node : nodes) {
        EXPECT_NE(node->spawnedObjectID, 0) << node->sceneObject->name;
        const Ref<SceneObject> content = node->FindSpawnedObject();
        ASSERT_TRUE(content);
        // Hidden behind the node until the child comes near; a level node stands in the open at once.
        EXPECT_EQ(content->ActiveSelf(), content->GetComponent<MapLevelNode>() != nullptr) << content->name;
        EXPECT_EQ(content->GetComponent<SpawnableNode>()->SpawnerObjectID, IdOf(node));
        spawned[IdOf(node)] = node->spawnedObjectID;
    }
    EXPECT_TRUE(RandomNodeWith<MapTreasureNode>()) << "the map asks for at least one chest";
    harness.SaveScreenshot("LivingMap_Start");

    // Content is drawn only when a node has none yet, so after the restart each node must name the
    // same object as before and that object must exist again.
    Module().Save();
    OpenMap();
    for (const Ref<MapRandomNode>& node : RandomNodes()) {
        EXPECT_EQ(node->spawnedObjectID, spawned[IdOf(node)]);
        EXPECT_TRUE(node->FindSpawnedObject());
    }
}

TEST_F(LivingMapTest, ATappedRandomNodeShowsItsChestWhichDealsItsCardsOnlyOnce) {
    const Ref<MapRandomNode> node = RandomNodeWith<MapTreasureNode>();
    ASSERT_TRUE(node);
    const Ref<SceneObject> chestObject = node->FindSpawnedObject();
    const Ref<MapTreasureNode> treasure = chestObject->GetComponent<MapTreasureNode>();
    // Fixes the chest to cards before it is opened, as the drawn type could be another one.
    treasure->treasureType = MapTreasureNode::TreasureType::Cards;
    StandBeside(node->sceneObject, IdOf(node));
    harness.SaveScreenshot("LivingMap_RandomNode");

    harness.Tap(node->sceneObject);
    WaitUntil([&] { return chestObject->ActiveSelf(); }, "the chest to show");
    EXPECT_FALSE(node->sceneObject->ActiveSelf());
    EXPECT_TRUE(node->Activated);
    harness.Run(1);
    harness.SaveScreenshot("LivingMap_ChestShown");

    harness.Tap(chestObject);
    const Ref<TreasureChest> chest = treasure->treasureScript;
    // The menu exists before its tiles do, so both are waited for; clicking too early would find
    // an empty holder.
    WaitUntil([&] { return chest->CardsMenu() && !chest->CardsMenu()->cardsHolder->Children().empty(); },
              "the chest's cards");
    harness.Run(1.5);
    harness.SaveScreenshot("LivingMap_ChestCards");
    for (const Ref<TreasureCard>& tile : chest->CardsMenu()->cardsHolder->GetComponentsInChildren<TreasureCard>()) {
        harness.Click(tile->GetButton()->sceneObject);
        harness.Run(0.6);
    }
    // Turning the tiles over is not yet the end: the chest counts as opened only when its menu is
    // closed and the cards are stored. The number of cards is therefore taken before the close
    // button is clicked.
    const size_t owned = PlayerInventory::Of(progress())->GetCardPrefabIDsList().size();
    EXPECT_FALSE(treasure->isOpened) << "not before its cards are stored";
    harness.Click(chest->CardsMenu()->closeButton->sceneObject);
    WaitUntil([&] { return treasure->isOpened; }, "the cards to be stored");
    EXPECT_GE(PlayerInventory::Of(progress())->GetCardPrefabIDsList().size(), owned);
    // The player starts without points, so the 1000 are those of this one chest.
    EXPECT_EQ(progress().GetSetting<int32_t>(ProgressID::score, 0), 1000);
    harness.Run(1.5);
    harness.SaveScreenshot("LivingMap_ChestOpened");

    // An opened chest no longer answers, and is opened still after a restart.
    harness.Tap(chestObject);
    harness.Run(2);
    EXPECT_FALSE(MenuManager::Instance()->InMenus());
    Module().Save();
    OpenMap();
    const Ref<MapRandomNode> again = RandomNodeWith<MapTreasureNode>();
    EXPECT_TRUE(again->FindSpawnedObject()->GetComponent<MapTreasureNode>()->isOpened);
}

TEST_F(LivingMapTest, TheStartPortalOfTheNextMapLeadsBackToTheVisitWithItsChestStillOpen) {
    const Ref<MapRandomNode> node = RandomNodeWith<MapTreasureNode>();
    ASSERT_TRUE(node);
    // The ID is noted because both node and chest are destroyed with the meadow. On the way back
    // it leads to the rebuilt node, and from there to its chest.
    const int32_t nodeID = IdOf(node);
    const Ref<SceneObject> chestObject = node->FindSpawnedObject();
    const Ref<MapTreasureNode> treasure = chestObject->GetComponent<MapTreasureNode>();
    treasure->treasureType = MapTreasureNode::TreasureType::Money;
    StandBeside(node->sceneObject, nodeID);
    harness.Tap(node->sceneObject);
    WaitUntil([&] { return chestObject->ActiveSelf(); }, "the chest to show");
    harness.Run(1);
    harness.Tap(chestObject);
    WaitUntil([&] { return treasure->isOpened; }, "the chest to open");
    harness.Run(2);

    // The change of map is asked for directly, so the figure need not walk to the end of the
    // meadow. The scene name may change before the new map is ready, hence the second condition
    // and the WaitForMap that follows.
    Module().GotoNextMap(Avatar().transform->Position(), nullptr);
    WaitUntil(
        [] { return Module().CurrentSceneName() == "MapForest" && !AdventureMapLevelSelector::MapSceneIsChanging; },
        "the forest");
    WaitForMap();
    const Ref<IdentifiableMapObject> start = Map().FindMapObjectByID(Map().startPortalID);
    ASSERT_TRUE(start && start->sceneObject->ActiveSelf());
    harness.Tap(start->sceneObject);
    WaitUntil(
        [] { return Module().CurrentSceneName() == "MapMeadow" && !AdventureMapLevelSelector::MapSceneIsChanging; },
        "the way back", 60);
    WaitForMap();
    // Going back through the start portal returns to the first visit and does not make a second:
    // the name is 1_MapMeadow and not 2_MapMeadow. The content saved under that name is what keeps
    // the chest open.
    EXPECT_EQ(AdventureState::Instance()->CurrentMapInstance(), "1_MapMeadow");
    const Ref<MapNode> again = Map().GetComponent<MapNodeManager>()->FindMapNodeByID(nodeID);
    ASSERT_TRUE(again);
    const Ref<SceneObject> chestAgain = again->GetComponent<MapRandomNode>()->FindSpawnedObject();
    ASSERT_TRUE(chestAgain);
    EXPECT_TRUE(chestAgain->GetComponent<MapTreasureNode>()->isOpened);
    harness.SaveScreenshot("LivingMap_BackToTheOpenedChest");
}

TEST_F(LivingMapTest, AChestOfGemsPaysAtOnceAndTheCounterClimbsAsTheFigureGathersThem) {
    const int before = progress().CoinCount();
    OpenAChestOfGems();
    // The coins are in the player's progress as soon as the chest opens, so nothing is lost if the
    // gems are left lying. The counter on the screen still shows the old number and climbs only as
    // gems are gathered.
    const int paid = progress().CoinCount() - before;
    EXPECT_GT(paid, 0);
    CollectibleRewards& gems = *Module().collectibleRewards;
    EXPECT_GT(gems.AliveGems(), 0);
    EXPECT_EQ(Module().collectibleRewards->coinCounter->CoinCount(), before);
    harness.Run(0.4);
    harness.SaveScreenshot("LivingMap_GemsFlying");

    // The figure walks off and back through the gems, gathering them.
    const Vec3 home = Avatar().transform->Position();
    // Steps to 0.6 on one side and then the other, with three seconds each for gems to be picked
    // up. The loop ends early when none is left, and six rounds are the most it takes.
    for (int i = 0; i < 6 && gems.AliveGems() > 0; ++i) {
        Avatar().Warp(home + Vec3(i % 2 ? 0.6f : -0.6f, 0, 0), true, false);
        harness.Run(3);
    }
    EXPECT_EQ(gems.AliveGems(), 0);
    EXPECT_EQ(gems.coinCounter->CoinCount(), before + paid);
}

TEST_F(LivingMapTest, GemsGatheredByTapsPopACounterOverTheFigureThatCountsThemAndFadesAfterTheLast) {
    // Noted before the chest opens, because the payment is made at that moment. The last number
    // shown over the figure must be this one plus what was paid.
    const int before = progress().CoinCount();
    CollectibleRewards& gems = *Module().collectibleRewards;
    ASSERT_TRUE(gems.fadingCoinCounter);
    EXPECT_FALSE(gems.FloatingCount()) << "hidden until a gem is picked up";
    const Ref<MapRandomNode> node = OpenAChestOfGems();
    const int paid = progress().CoinCount() - before;
    ASSERT_GT(paid, 0);
    harness.Run(1.5);
    EXPECT_FALSE(gems.FloatingCount()) << "nothing is gathered while the figure stands still";

    // The child taps the path a little way off and back again, and the figure gathers the gems as it walks.
    const MapPath* path = Paths().GetAllPathsForNode(IdOf(node)).front();
    // The same quarter as in StandBeside, so the walk starts and ends where the figure already
    // stands.
    const float near = path->toID == IdOf(node) ? 0.75f : 0.25f;
    std::vector<int> counts;
    bool screenshot = false;
    // Called again and again while time runs: it notes each new number shown over the figure,
    // takes one picture at the third, and ends the wait when no gem is left. Repeated numbers are
    // dropped, so the list holds the steps of the count.
    const auto watch = [&] {
        if (const std::optional<std::string> shown = gems.FloatingCount()) {
            const int count = std::stoi(*shown);
            if (counts.empty() || counts.back() != count) counts.push_back(count);
            if (!screenshot && counts.size() >= 3) {
                harness.SaveScreenshot("LivingMap_FloatingCoins");
                screenshot = true;
            }
        }
        return gems.AliveGems() == 0;
    };
    for (int i = 0; i < 8 && gems.AliveGems() > 0; ++i) {
        // Even rounds lead 0.3 of the path towards its middle and odd ones back: from 0.75 to
        // 0.45, or from 0.25 to 0.55. Running out of the four seconds is no failure here, which is
        // why the result is thrown away; the next tap simply sends the figure back.
        const float t = i % 2 ? near : (near > 0.5f ? near - 0.3f : near + 0.3f);
        harness.Tap(Vec2(Camera::Main()->WorldToScreenPoint(path->GetPathPoint(t))));
        (void)harness.RunUntil(watch, 4);
    }
    ASSERT_EQ(gems.AliveGems(), 0) << "the figure walked through every gem";
    ASSERT_FALSE(counts.empty());
    EXPECT_TRUE(std::ranges::is_sorted(counts)) << "it counts up";
    EXPECT_GT(counts.size(), 2u) << "one step for each few gems";
    EXPECT_EQ(counts.back(), before + paid);
    EXPECT_EQ(gems.coinCounter->CoinCount(), before + paid) << "the corner counter has counted on too";
    EXPECT_TRUE(screenshot);

    // Two seconds after the last gem it starts to fade, and two more later it is gone.
    harness.Run(1);
    EXPECT_TRUE(gems.FloatingCount());
    WaitUntil([&] { return !gems.FloatingCount(); }, "the counter to fade", 4);
    WaitUntil([&] { return !gems.fadingCoinCounter->ActiveSelf(); }, "the counter to go", 3);
    EXPECT_FALSE(gems.Enabled());
}

// The progress of a shop counts its offers: 0 means that it was not visited yet, and the first
// visit moves it to 1. The template ClothesShop on the map and the stock of the same name on the
// shop screen belong together.
TEST_F(LivingMapTest, AShopOnTheMapOpensTheShopScreenAndItsFirstVisitMovesTheOfferOn) {
    const Ref<SceneObject> shop = PlaceOnARandomNode("adventuremap/ClothesShop");
    harness.SaveScreenshot("LivingMap_Shop");
    ASSERT_EQ(ShopInventory::GetShopProgress("ClothesShop"), 0);

    harness.Tap(shop);
    WaitUntil([] { return static_cast<bool>(GameModule::FindModule<ShopScreen>()); }, "the shop screen");
    EXPECT_EQ(ShopInventory::GetShopProgress("ClothesShop"), 1);
    harness.Run(1);
    EXPECT_EQ(GameModule::FindModule<ShopScreen>()->shopContents->inventoryPrefab->sceneObject->name, "ClothesShop");
    harness.SaveScreenshot("LivingMap_ShopScreen");
}

TEST_F(LivingMapTest, PastTheExtraActivityLimitAShopIsRefusedWithANoticeWhileLevelsAreStillOffered) {
    // Three things make the limit bite: a time per level, the strict rule, and no time left in the
    // player's progress. The shop is placed afterwards and tapped like an ordinary one.
    GameSettings::generalSettings.limitExtraActivitySecondsPerLevel = 120;
    GameSettings::generalSettings.strictLimitExtraActivities = true;
    progress().SetSetting(ProgressID::extraActivityTimeRemaining, 0.0f);
    const Ref<SceneObject> shop = PlaceOnARandomNode("adventuremap/ClothesShop");

    harness.Tap(shop);
    WaitUntil([] { return static_cast<bool>(FindComponents<PlaySomeLevelsFirstNotice>().size()); }, "the notice");
    harness.Run(0.5);
    harness.SaveScreenshot("LivingMap_PlayLevelsFirst");
    EXPECT_FALSE(Module().IsZoomInProgress());
    harness.Run(5);
    EXPECT_TRUE(FindComponents<PlaySomeLevelsFirstNotice>().empty()) << "the notice goes by itself";
    EXPECT_TRUE(AdventureMapLevelSelector::HasInstance());
    // A refused visit must not move the offer on, so the progress is still 0.
    EXPECT_EQ(ShopInventory::GetShopProgress("ClothesShop"), 0);

    // A level node still offers its levels.
    Ref<MapLevelNode> nearest;
    // A plain search for the smallest distance to the figure. The nearest level node is taken
    // because the camera looks at the figure, which makes that node the likeliest to be on the
    // screen for the tap.
    float best = Math::INFINITE;
    for (const Ref<MapLevelNode>& level : FindComponents<MapLevelNode>()) {
        const float distance = glm::distance(level->transform->Position(), Avatar().transform->Position());
        if (distance < best) best = distance, nearest = level;
    }
    ASSERT_TRUE(nearest);
    harness.Tap(nearest->billboard->FindChild("Picture"));
    WaitUntil([] { return Module().radialLevelMenu->IsOpen(); }, "the level menu");
}

}
}
namespace WendraGame {
namespace {

// Of the four lines with text two remain. Blanks around caption and file go, a line that begins
// with # is dropped even if it has a separator, and a third field such as extra is ignored.
TEST(SongList, EntriesKeepTheirOrderAndLoseTheirBlanksWhileCommentsAndEmptyLinesAreSkipped) {
    const std::vector<SongInfo> songs =
        SongList::Parse("# the songs\n\n  Hop Hop  |  hop.ogg \n#Not | this\nMoon|moon|extra\n");
    ASSERT_EQ(songs.size(), 2u);
    EXPECT_EQ(songs[0].ToString(), "Hop Hop | hop.ogg");
    EXPECT_EQ(songs[1].ToString(), "Moon | moon");
}

TEST_F(LivingMapTest, TheJukeboxPlaysAndStopsItsSongsAndGivesTheMapBackWhenClosed) {
    const Ref<SceneObject> jukebox = PlaceOnARandomNode("adventuremap/Jukebox");
    harness.Tap(jukebox);
    WaitUntil([] { return static_cast<bool>(FindComponents<JukeboxMenu>().size()); }, "the jukebox menu");
    harness.Run(1);
    JukeboxMenu& menu = *FindComponents<JukeboxMenu>().front();
    EXPECT_FALSE(Module().EnableInputs());
    // The songs are the active children beside the button model. Inactive children are passed
    // over, so the four found here are the buttons a child can see.
    std::vector<Ref<SceneObject>> songs;
    for (const Ref<SceneObject>& child : menu.buttonModel->Parent()->Children())
        if (child->ActiveSelf()) songs.push_back(child);
    ASSERT_EQ(songs.size(), 4u);
    EXPECT_EQ(songs[0]->GetComponentInChildren<CanvasLabel>()->text, SongList::Instance().GetSongInfo(0).caption);

    harness.Click(songs[0]);
    harness.Run(1);
    EXPECT_EQ(menu.CurrentSongButton(), songs[0]);
    EXPECT_TRUE(songs[0]->FindChild("Progress")->ActiveSelf());
    EXPECT_GT(songs[0]->FindChild("Progress")->GetComponent<Image>()->fillAmount, 0);
    harness.SaveScreenshot("LivingMap_Jukebox");
    // The same button starts and stops: a second tap on the playing song leaves no current one.
    // The tap on another song then starts from silence.
    harness.Click(songs[0]);
    harness.Run(0.2);
    EXPECT_FALSE(menu.CurrentSongButton()) << "tapping the playing song stops it";
    harness.Click(songs[1]);
    harness.Run(0.2);
    EXPECT_EQ(menu.CurrentSongButton(), songs[1]);

    // Closing has to do two things: stop the song that is still playing and let the map take taps
    // again, which it refused while the menu was open.
    harness.Click(menu.sceneObject->FindDescendant("CloseButton"));
    harness.Run(1);
    EXPECT_FALSE(menu.CurrentSongButton());
    EXPECT_TRUE(Module().EnableInputs());
}

}
}
namespace WendraGame {
namespace {

// Follows one star from the tap to the points. The sign with the count comes first, then the star
// leaves the map, then the banner of the finished set opens; the points are checked only after the
// banner was closed.
TEST_F(LivingMapTest, TheLastStarOfAMapShowsItsCountAndABannerThatGivesPointsAndTheButtonsBack) {
    const Ref<SceneObject> star = PlaceOnARandomNode("adventuremap/GoldStar");
    // Read while the star still exists, so that its absence from the map can be asked for by ID
    // afterwards.
    const int32_t starID = star->GetComponent<DynamicMapObject>()->mapObjectID;
    // A set of its own: the map's random nodes may hold stars too.
    star->GetComponent<MapCollectibleNode>()->collectibleID = "onlystar";
    const int score = progress().GetSetting<int32_t>(ProgressID::score, 0);
    const Vec3 spot = star->transform->Position();
    harness.Tap(star->FindChild("Star"));
    WaitUntil([] { return !FindComponents<MapText>().empty(); }, "the count over the star");
    const Ref<MapText> count = FindComponents<MapText>().front();
    EXPECT_EQ(count->label->text, "1/1");
    EXPECT_TRUE(count->picture->sceneObject->ActiveSelf()) << "the star's picture is on the sign";
    // A sign in the world at the star's spot, whose rising part eases up to 1.5 above it.
    EXPECT_LT(glm::distance(count->transform->Position(), spot), 0.01f);
    // The sign itself stays at the spot and only its popup part moves, so the height is measured
    // in local coordinates.
    const float startHeight = count->popupPart->LocalPosition().y;
    harness.Run(0.5);
    harness.SaveScreenshot("LivingMap_StarFound");
    EXPECT_GT(count->popupPart->LocalPosition().y, startHeight + 0.5f);
    harness.Run(2);
    EXPECT_NEAR(count->popupPart->LocalPosition().y, 1.5f, 0.05f);
    EXPECT_NEAR(count->popupPart->LocalPosition().x, 0, 0.01f);
    // With 0.5 and 2 seconds before it, this reaches 4.9 seconds, when the sign must still be
    // there; 0.2 more make 5.1 and it must be gone. A Ref turns false once its object is
    // destroyed, which is what both checks read.
    harness.Run(2.4);
    EXPECT_TRUE(count) << "the sign stays for five seconds";
    harness.Run(0.2);
    EXPECT_FALSE(count);
    EXPECT_FALSE(Map().FindMapObjectByID(starID));
    // Finds are counted for each visit, with the visit's name in front of the set:
    // 1_MapMeadow-onlystar here. A later visit to the same map would start its own count.
    const std::string key = *AdventureState::Instance()->CurrentMapInstance() + "-onlystar";
    const int32_t found = progress().GetFromDictionary<std::string, int32_t>(ProgressID::CollectiblesFromMap, key);
    EXPECT_EQ(found, 1);
    Module().Save();

    WaitUntil([] { return !FindComponents<CollectibleCompletionBanner>().empty(); }, "the banner");
    const Ref<CollectibleCompletionBanner> banner = FindComponents<CollectibleCompletionBanner>().front();
    // A banner refuses to close until it has opened fully, so a click before CanClose would be
    // lost. While it is open the other buttons are off, and closing must turn them on again.
    WaitUntil([&] { return banner->CanClose(); }, "the banner to open");
    EXPECT_TRUE(GUIHandler::DisabledUIObjects());
    harness.SaveScreenshot("LivingMap_StarsBanner");
    harness.Click(banner->sceneObject->FindDescendant("Close"));
    harness.Run(1.5);
    EXPECT_FALSE(banner->sceneObject->ActiveSelf());
    EXPECT_FALSE(GUIHandler::DisabledUIObjects());
    EXPECT_EQ(progress().GetSetting<int32_t>(ProgressID::score, 0), score + 5000);
}

// Banners and collectibles in small scenes written as text, without the adventure map module. That
// keeps the switching of buttons and the registry of map objects apart from the rest of the map.
class BannerTest : public PlayerFixture {};

TEST_F(BannerTest, ABannerOpenedTwiceOrDestroyedWhileOpenLeavesTheButtonsOn) {
    harness.StartSceneText("- {name: Root}");
    CollectibleCompletionBanner::Open(0, "adventuremap/banners/GoldStarsFound");
    const Ref<CollectibleCompletionBanner> banner = FindComponents<CollectibleCompletionBanner>().front();
    // Open has opened the banner already, so this is a second opening of the same one. If each
    // opening turned the buttons off once more, a single Close would leave them dead.
    banner->OpenBanner();
    harness.Run(1);
    EXPECT_TRUE(GUIHandler::DisabledUIObjects());
    banner->Close();
    EXPECT_FALSE(GUIHandler::DisabledUIObjects()) << "one close undoes two openings";
    banner->OpenBanner();
    // Destroyed at once and without Close, as happens when a scene goes away under an open banner.
    // The buttons must come back by the destruction alone.
    DestroyNow(banner->sceneObject);
    EXPECT_FALSE(GUIHandler::DisabledUIObjects());
}

TEST_F(BannerTest, ACollectiblePlacedInTheSceneLeavesTheRegistryBeforeItGoesSoTheMapStillSaves) {
    harness.StartSceneText(R"(
- {name: Map, AdventureMap: {}}
- {name: Mushroom, SaveableMapObject: {mapObjectID: 12}, MapCollectibleNode: {collectibleID: mushroom, allFoundBannerName: adventuremap/banners/GoldStarsFound}}
)");
    AdventureMap& map = *AdventureMap::Instance();
    // No adventure is running here that could name the visit, so the name under which the content
    // is saved is given by hand.
    map.SaveName = "1_Test";
    // The mushroom comes from the scene and not from a template, and has a saved ID of its own.
    // Once collected it must be out of the map's list before its object goes, or SaveContent would
    // come upon a destroyed object.
    FindComponents<MapCollectibleNode>().front()->Collect();
    harness.Run(0.1);
    EXPECT_NO_THROW(map.SaveContent());
    EXPECT_FALSE(map.FindMapObjectByID(12));
}

TEST_F(BannerTest, AGiftBoxOutsideTheMapCountsNoBoxesAndStillOpensItsBanner) {
    // The category of pets is added to those in use and taken out again at the end. Both work on a
    // single flag, so the other categories keep their setting.
    GameSettings::cardSettings.availableCardCategories |= CardCategory::PETS;
    harness.StartSceneText(R"(
- {name: Map, AdventureMap: {}}
- {template: GUI/Conversation/ConversationPanel}
- {name: Camera, position: [0, 4, -10], Camera: {}}
- {template: adventuremap/GiftBox}
)");
    harness.Run(0.5);
    EXPECT_FALSE(PetState::HasInstance()) << "without the map there is no list of boxes, and no error for it";
    const Ref<MapPetNode> gift = FindComponents<MapPetNode>().front();
    ASSERT_FALSE(gift->IsOpened);
    gift->OpenBox();
    const Ref<ConversationSystem> talk = ConversationSystem::Instance();
    ASSERT_TRUE(harness.RunUntil([&] { return talk->Enabled(); })) << "the gift box talks";
    harness.Run(1);
    // Steps through the talk with the button that is showing: next while there is more to say,
    // exit at the end. The bound of eight keeps a talk that does not end from hanging the test.
    for (int i = 0; i < 8 && talk->Enabled(); ++i) {
        const bool more = talk->nextDialogButton->sceneObject->ActiveInHierarchy();
        harness.Tap((more ? talk->nextDialogButton : talk->exitButton)->sceneObject);
        harness.Run(1);
    }
    ASSERT_FALSE(talk->Enabled());
    EXPECT_TRUE(gift->IsOpened);
    ASSERT_TRUE(harness.RunUntil([] {
        return PetBannerPopup::Instance() && PetBannerPopup::Instance()->sceneObject->ActiveSelf();
    })) << "the pet banner";
    // Without a map there is neither a found box nor a total, so the text is filled with 0 and 0.
    // The pattern comes from the language sheet at run time, which is why fmt needs it wrapped in
    // runtime.
    EXPECT_EQ(PetBannerPopup::Instance()->detailsText->text,
              fmt::format(fmt::runtime(Language::Get("pets_FoundPetsCounter", "Quests")), 0, 0));
    EXPECT_FALSE(PetState::HasInstance());
    GameSettings::cardSettings.availableCardCategories &= ~CardCategory::PETS;
}

}
}
namespace WendraGame {
namespace {

// Each weight is 1.1 less the price as a part of the dearest one: 0, 50 and 100 give 1.1, 0.6 and
// 0.1, which are divided by their sum of 1.8. The 0.1 keeps the dearest pet possible. With only
// free pets there is no dearest price to divide by, and all get the same share.
TEST(PetWeights, CheaperPetsComeMoreOftenAndFreeOnesAllAlike) {
    const auto priced = [](std::vector<int32_t> prices) {
        std::vector<CardInfo> cards;
        for (const int32_t price : prices)
            cards.push_back({.price = price});
        return MapPetNode::PetWeights(cards);
    };
    const std::vector<float> three = priced({0, 50, 100});
    EXPECT_NEAR(three[0], 1.1f / 1.8f, 1e-5f);
    EXPECT_NEAR(three[1], 0.6f / 1.8f, 1e-5f);
    EXPECT_NEAR(three[2], 0.1f / 1.8f, 1e-5f);
    EXPECT_EQ(priced({0, 0}), (std::vector<float>{0.5f, 0.5f}));
}

// Turns the pets on for one test. The base class has opened the map by the time this constructor
// runs, so that first map was still drawn without them; the tests place their gift box themselves.
class LivingMapWithPets : public LivingMapTest {
protected:
    LivingMapWithPets() {
        GameSettings::cardSettings.availableCardCategories |= CardCategory::PETS;
        GameSettings::adventureMapSettings.allowedRandomSpawns.insert("pets");
        // The catalogue is read again after the categories change, here and in the destructor, so
        // that its cards match the setting.
        CardsMap::Instance().Initialize(CardsMap::MAP_FILE_PATH);
    }
    ~LivingMapWithPets() override {
        GameSettings::cardSettings.availableCardCategories &= ~CardCategory::PETS;
        CardsMap::Instance().Initialize(CardsMap::MAP_FILE_PATH);
    }
};

TEST_F(LivingMapWithPets, AGiftBoxTalksThenGivesAPetThatFollowsTheFigureAndIsKeptOverARestart) {
    const Ref<SceneObject> box = PlaceOnARandomNode("adventuremap/GiftBox");
    const Ref<MapPetNode> gift = box->GetComponent<MapPetNode>();
    harness.Run(0.5);
    ASSERT_FALSE(gift->IsOpened);
    EXPECT_TRUE(gift->fluff->ActiveSelf());
    harness.Tap(box);
    const Ref<ConversationSystem> talk = ConversationSystem::Instance();
    WaitUntil([&] { return talk->Enabled(); }, "the gift box to talk");
    harness.Run(1);
    harness.SaveScreenshot("LivingMap_GiftBoxTalks");
    EXPECT_FALSE(gift->IsOpened) << "the box opens when the talk is over";
    // Escape moves the talk on, and the box may open only when the talk is over. The loop gives up
    // after eight presses, and the assertion behind it reports a talk that is still going.
    for (int i = 0; i < 8 && talk->Enabled(); ++i) {
        harness.Press(KeyCode::Escape);
        harness.Run(0.8);
    }
    ASSERT_FALSE(talk->Enabled());
    EXPECT_TRUE(gift->IsOpened);
    // Which pet it is depends on chance, so its ID is kept and compared from here on, also after
    // the restart.
    const int32_t given = gift->givenPetID;
    EXPECT_EQ(CardsMap::Instance().GetCardInfo(given).cardCategory, CardCategory::PETS) << given;
    EXPECT_EQ(PlayerInventory::Of(progress())->GetCardsOfCategory(CardCategory::PETS).size(), 1u);
    WaitUntil([] { return PetBannerPopup::Instance() && PetBannerPopup::Instance()->CanClose(); }, "the pet banner");
    harness.SaveScreenshot("LivingMap_PetBanner");
    harness.Click(PetBannerPopup::Instance()->sceneObject->FindDescendant("Close"));
    harness.Run(1.5);

    const Ref<PlayerPet> pet = PlayerPet::Instance();
    ASSERT_TRUE(pet);
    EXPECT_EQ(pet->PetCardID, given);
    const Vec3 start = Avatar().transform->Position();
    // A tiny warp is enough: the pet has three seconds to come near, and the limit of 4 leaves it
    // room to stand beside the figure.
    Avatar().Warp(start + Vec3(0, 0, 0.1f), true, false);
    harness.Run(3);
    EXPECT_LT(glm::distance(pet->transform->Position(), Avatar().transform->Position()), 4.0f);
    harness.SaveScreenshot("LivingMap_PetFollows");

    Module().Save();
    OpenMap();
    ASSERT_TRUE(PlayerPet::Instance());
    EXPECT_EQ(FindComponents<PlayerPet>().size(), 1u) << "the saved pet comes back, and only once";
    EXPECT_EQ(PlayerPet::Instance()->PetCardID, given);
    int opened = 0;
    // Inactive nodes are included because the box lies hidden or switched off after the restart.
    // Each opened one adds 1.
    for (const Ref<MapPetNode>& node : FindComponents<MapPetNode>(Inactive::Include))
        opened += node->IsOpened;
    EXPECT_GE(opened, 1);
}

TEST_F(LivingMapWithPets, ANewPetFromAGiftBoxIsChosenFromTheBannerAndTakesThePlaceOfTheOldOneBehindTheFigure) {
    const auto inventory = PlayerInventory::Of(progress());
    inventory->AddCard(CardsMap::Instance().GetCardInfo(4001));
    progress().SetSetting(ProgressID::playerInventory, inventory);
    // Using the card makes the pet the current one in the player's progress; HandlePlayerPet then
    // brings it onto the map. Both are needed before the test can ask for the instance.
    CardsMap::Instance().GetCard(4001)->Use();
    Module().HandlePlayerPet();
    harness.Run(1);
    ASSERT_TRUE(PlayerPet::Instance());
    const Ref<SceneObject> box = PlaceOnARandomNode("adventuremap/GiftBox");
    const Ref<MapPetNode> gift = box->GetComponent<MapPetNode>();
    harness.Run(0.5);
    harness.Tap(box);
    const Ref<ConversationSystem> talk = ConversationSystem::Instance();
    WaitUntil([&] { return talk->Enabled(); }, "the gift box to talk");
    for (int i = 0; i < 8 && talk->Enabled(); ++i) {
        harness.Press(KeyCode::Escape);
        harness.Run(0.8);
    }
    // The box must choose among the pets the player lacks, so 4001 is ruled out. Being given a pet
    // does not change the current one, which the next check shows.
    const int32_t given = gift->givenPetID;
    ASSERT_NE(given, 0);
    ASSERT_NE(given, 4001) << "a pet the child did not have";
    EXPECT_EQ(PlayerPets::CurrentPlayerPetID(), 4001) << "the first pet stays until the child chooses";
    WaitUntil([] { return PetBannerPopup::Instance() && PetBannerPopup::Instance()->CanClose(); }, "the pet banner");

    // The new pet's picture in the banner leads to the pets of the backpack.
    harness.Click(PetBannerPopup::Instance()->sceneObject->FindDescendant("PetButton"));
    WaitUntil([] { return Module().inventoryActivator->IsInventoryOpen(); }, "the pets of the inventory");
    harness.Run(0.5);
    const Ref<InventoryHandler> pets = Module().inventory;
    ASSERT_EQ(pets->CurrentTab(), BaseInventory::InventoryTab::Pets);
    ASSERT_EQ(pets->CurrentItems().size(), 2u);
    // Two pets are in the tab, the first one and the new one, so the tile is found by the ID of
    // its card and not by its place.
    Ref<InventoryItem> tile;
    for (const Ref<InventoryItem>& item : pets->CurrentItems())
        if (item->GetCard()->prefabID == given) tile = item;
    ASSERT_TRUE(tile);
    harness.Click(tile->sceneObject);
    harness.Run(0.4);
    harness.Click(pets->equipPopup->EquipToggle()->sceneObject);
    harness.Run(0.4);
    harness.SaveScreenshot("LivingMap_ChoosingTheNewPet");
    EXPECT_EQ(PlayerPets::CurrentPlayerPetID(), given);
    // The first Escape may close only the popup of the pet. A second is sent only if the backpack
    // is still open, as on the bare map the key would do something else.
    harness.Press(KeyCode::Escape);
    harness.Run(0.4);
    if (Module().inventoryActivator->IsInventoryOpen()) harness.Press(KeyCode::Escape);
    WaitUntil([] { return !Module().inventoryActivator->IsInventoryOpen(); }, "the map again");
    harness.Run(2);
    ASSERT_TRUE(PlayerPet::Instance());
    EXPECT_EQ(PlayerPet::Instance()->PetCardID, given);
    // The old pet must have left the map when the new one came: one PlayerPet in all, carrying the
    // new card.
    EXPECT_EQ(FindComponents<PlayerPet>().size(), 1u) << "the puppy made way";
    EXPECT_LT(glm::distance(PlayerPet::Instance()->transform->Position(), Avatar().transform->Position()), 8.0f);
    harness.SaveScreenshot("LivingMap_TheNewPet");
}

// Walks through the catalogue and follows each pet card to what it needs: its behaviour, its
// asset, the still model for the backpack, and the model that walks on the map. A pet added
// without one of them fails here under its own name, which SCOPED_TRACE puts into the message.
TEST_F(LivingMapWithPets, EveryPetOfTheCatalogueHasANamedCardAStillModelAMapModelAndShowsInTheBanner) {
    int shown = 0;
    for (const CardInfo& info : CardsMap::Instance().GetFilteredCardInfoList()) {
        if (info.cardCategory != CardCategory::PETS) continue;
        SCOPED_TRACE(info.name);
        const Ref<Card> card = CardsMap::Instance().GetCard(info.prefabID);
        ASSERT_TRUE(card);
        const auto* behaviour = dynamic_cast<PetCardBehaviour*>(card->CardBehaviour().Get());
        ASSERT_TRUE(behaviour);
        const Ref<PetAsset> asset = PlayerPets::Instance().GetPetAsset(behaviour->petAsset.PetAssetID());
        ASSERT_TRUE(asset);
        EXPECT_TRUE(asset->inventoryPetPrefab);
        EXPECT_NE(card->TranslatedTitle(), card->sceneObject->name) << "a name of its own";
        const Ref<SceneObject> model =
            Resources::LoadTemplate(std::string(PlayerPet::TEMPLATE_FOLDER) + asset->sceneObject->name);
        ASSERT_TRUE(model);
        EXPECT_TRUE(model->GetComponent<PlayerPet>() && model->GetComponent<PlayerPet>()->petBehaviour);
        ASSERT_TRUE(model->GetComponent<DynamicMapObject>());
        // The model's template path must name the very template it was loaded from. Both are built
        // from the name of the asset, so an asset, its template file and this path have to be
        // renamed together.
        EXPECT_EQ(model->GetComponent<DynamicMapObject>()->templatePath,
                  std::string(PlayerPet::TEMPLATE_FOLDER) + asset->sceneObject->name);

        ASSERT_TRUE(card->GetPictureOrOverride());
        // The counter is raised in the call itself, so the first banner shows 1 of all. At the end
        // it must equal the number of pets, which catches a pet that has no card.
        PetBannerPopup::Open(0, card->GetPictureOrOverride(), ++shown, PlayerPets::Instance().Count());
        WaitUntil([] { return PetBannerPopup::Instance() && PetBannerPopup::Instance()->CanClose(); }, "the banner");
        harness.SaveScreenshot("LivingMap_PetBanner_" + info.name);
        harness.Click(PetBannerPopup::Instance()->sceneObject->FindDescendant("Close"));
        harness.Run(1);
    }
    EXPECT_EQ(shown, PlayerPets::Instance().Count()) << "a card for each pet";
}

// Adds walking to the pets: finding ground to tap, measuring how far a pet falls behind, and
// judging where it settles. Flying and walking pets share the walk and differ only in the last
// check.
class MapPets : public LivingMapWithPets {
protected:
    // One row of the table of pets: the ID of its card, whether it flies, which decides the rules
    // it is judged by, and the name its pictures are saved under.
    struct Pet {
        int32_t card;
        bool flies;
        const char* screenshot;
    };

    void MakeCurrent(int32_t card) {
        const auto inventory = PlayerInventory::Of(progress());
        inventory->AddCard(CardsMap::Instance().GetCardInfo(card));
        progress().SetSetting(ProgressID::playerInventory, inventory);
        // The card is used only if its pet is not the current one already. The inventory has to be
        // stored first, so that the card belongs to the player when it is used.
        if (PlayerPets::CurrentPlayerPetID() != card) CardsMap::Instance().GetCard(card)->Use();
    }

    /// A point of the walkable ground that the figure can reach, well inside the screen and some steps away.
    static std::optional<Vec3> GroundAhead(float nearest, float farthest) {
        const Ref<Camera> camera = Map().MapCamera();
        const Vec3 from = Avatar().transform->Position();
        // Tries rings from the farthest inwards, twelve directions on each, and takes the first
        // point that fits, so the walk is as long as the ground allows. From 12 down to 6 that
        // makes 7 rings and at most 84 points.
        for (float radius = farthest; radius >= nearest; radius -= 1)
            for (int angle = 0; angle < 360; angle += 30) {
                const float a = glm::radians(static_cast<float>(angle));
                const Vec3 around = from + Vec3(std::cos(a), 0, std::sin(a)) * radius;
                const std::optional<NavHit> ground =
                    Navigation::SamplePosition(around, 1, AvatarNavigator::WalkableMask());
                if (!ground) continue;
                // The point used is the one on the walkable ground, which may lie up to 1 away
                // from the one tried. It must be in front of the camera and clear of the edges,
                // where buttons could take the tap, and a complete path must lead there.
                const Vec3 point = ground->position;
                const Vec3 view = camera->WorldToViewportPoint(point);
                if (view.z > 0 && view.x > 0.2f && view.x < 0.8f && view.y > 0.25f && view.y < 0.75f &&
                    Navigation::CalculatePath(from, point, AvatarNavigator::WalkableMask()).status ==
                        NavPathStatus::Complete)
                    return point;
            }
        return std::nullopt;
    }

    // Height is left out, so that a flying pet is not counted as far away for being above the
    // figure.
    static float FlatDistance(Vec3 a, Vec3 b) { return glm::distance(Vec2(a.x, a.z), Vec2(b.x, b.z)); }

    /// Taps the ground ahead and lets the figure walk there; returns how far the pet fell behind.
    float WalkAPathWith(const Ref<PlayerPet>& pet) {
        const std::optional<Vec3> ahead = GroundAhead(6, 12);
        EXPECT_TRUE(ahead) << "walkable ground ahead on the screen";
        // A function that returns a value cannot use ASSERT, so the failure is recorded by EXPECT
        // above and the function returns. The 0 would satisfy the caller's limit, but the test has
        // failed by then.
        if (!ahead) return 0;
        const Vec3 start = Avatar().transform->Position();
        // Tapping works on a scene object, so an empty one is put on the spot for the tap and
        // removed right after it.
        const Ref<SceneObject> spot = SceneObject::Create("Spot");
        spot->transform->SetPosition(*ahead);
        harness.Tap(spot);
        Destroy(spot);
        float farthest = 0;
        // Samples the distance four times a second for up to 15 seconds. The figure counts as
        // arrived when it is within 2.5 of the spot and hardly moves; nearness alone would end the
        // walk in passing.
        for (int i = 0; i < 60; ++i) {
            harness.Run(0.25);
            farthest = std::max(farthest, FlatDistance(pet->transform->Position(), Avatar().transform->Position()));
            if (FlatDistance(Avatar().transform->Position(), *ahead) < 2.5f &&
                glm::length(Avatar().GetComponent<NavMeshAgent>()->velocity) < 0.05f)
                break;
        }
        EXPECT_GT(FlatDistance(Avatar().transform->Position(), start), 5) << "the figure walked the path";
        // Time for the pet to catch up and settle before its place is judged. The largest distance
        // was taken during the walk only.
        harness.Run(3);
        return farthest;
    }

    void ExpectFollowing(const Ref<PlayerPet>& pet, const Pet& kind) {
        const Vec3 figure = Avatar().transform->Position();
        const Vec3 at = pet->transform->Position();
        if (kind.flies) {
            // A flier circles the point above the figure given by its offset, so it may be off by
            // the radius of its orbit and 2.5 more. With an offset of 2 in height it must stay at
            // least 1 above the figure.
            const Ref<FlyingPetBehaviour> flight = pet->GetComponent<FlyingPetBehaviour>();
            ASSERT_TRUE(flight);
            EXPECT_TRUE(flight->Enabled());
            EXPECT_EQ(flight->target, Avatar().transform);
            EXPECT_LT(glm::distance(at, figure + flight->targetOffset), flight->orbitRadius + 2.5f);
            EXPECT_GE(at.y, figure.y + flight->targetOffset.y * 0.5f - 1e-3f) << "never below half its height";
        } else {
            const Ref<WalkAroundQuest> walker = pet->GetComponent<WalkAroundQuest>();
            ASSERT_TRUE(walker);
            // Being near is not enough, as the pet could have been standing there by chance: it
            // must also be awake and set to follow. The height is compared with the terrain below
            // the pet itself, not with the figure's.
            EXPECT_TRUE(walker->IsWake());
            EXPECT_TRUE(walker->followTarget);
            EXPECT_LT(FlatDistance(at, figure), 4.5f);
            const std::optional<Vec3> ground = Paths().TerrainRaycast(at);
            ASSERT_TRUE(ground);
            EXPECT_NEAR(at.y, ground->y, 0.6f) << "on the ground";
        }
    }
};

TEST_F(MapPets, EveryPetWalkingOrFlyingFollowsTheFigureWhereverItWalksAndComesBackAfterARestart) {
    const std::vector<Pet> pets{{4001, false, "LivingMap_WalkingPet"}, {4002, true, "LivingMap_FlyingPet"},
                                {4003, false, "LivingMap_Kitten"},     {4004, false, "LivingMap_Bunny"},
                                {4005, false, "LivingMap_Duckling"},   {4006, true, "LivingMap_Dragon"},
                                {4007, false, "LivingMap_Fox"},        {4008, true, "LivingMap_Bee"}};
    // A pet added to the catalogue fails here until it gets a row in the table, with its way of
    // moving.
    EXPECT_EQ(static_cast<int>(pets.size()), PlayerPets::Instance().Count()) << "every pet of the catalogue";
    // The pets take turns on the same map, each replacing the one before. For each, the walk and
    // the checks are done twice, once after it was called and once after a restart, when it comes
    // from the save.
    for (const Pet& kind : pets) {
        SCOPED_TRACE(kind.screenshot);
        MakeCurrent(kind.card);
        Module().HandlePlayerPet();
        harness.Run(1);
        Ref<PlayerPet> pet = PlayerPet::Instance();
        ASSERT_TRUE(pet);
        EXPECT_EQ(pet->PetCardID, kind.card);
        EXPECT_EQ(FindComponents<PlayerPet>().size(), 1u) << "the earlier pet is gone";
        ASSERT_TRUE(pet->petBehaviour);
        // The behaviour must be of the right kind and also not of the other one; the two casts
        // check both directions.
        EXPECT_EQ(static_cast<bool>(dynamic_cast<FlyingPetBehaviour*>(pet->petBehaviour.Get())), kind.flies);
        EXPECT_EQ(static_cast<bool>(dynamic_cast<NavMeshPetBehaviour*>(pet->petBehaviour.Get())), !kind.flies);

        EXPECT_LT(WalkAPathWith(pet), 12) << "it kept up along the way";
        ExpectFollowing(pet, kind);
        if (!kind.flies) {
            // Beside the figure that stands it comes to rest, and only breathes.
            harness.Run(2);
            const Vec3 settled = pet->transform->Position();
            harness.Run(1.5);
            EXPECT_LT(glm::distance(pet->transform->Position(), settled), 0.05f) << "it came to rest";
        }
        harness.SaveScreenshot(kind.screenshot);

        Module().Save();
        OpenMap();
        // The pet from before went with the old map, so the variable is filled again before it is
        // used.
        pet = PlayerPet::Instance();
        ASSERT_TRUE(pet);
        EXPECT_EQ(FindComponents<PlayerPet>().size(), 1u) << "the saved pet comes back, and only once";
        EXPECT_EQ(pet->PetCardID, kind.card);
        EXPECT_LT(WalkAPathWith(pet), 12) << "after the restart too";
        ExpectFollowing(pet, kind);
        harness.SaveScreenshot(std::string(kind.screenshot) + "AfterRestart");
    }
}

TEST_F(MapPets, APetSavedWithTheMapWhoseCardIsNoLongerCurrentStaysWhereItIs) {
    MakeCurrent(4001);
    Module().HandlePlayerPet();
    harness.Run(1);
    const Ref<PlayerPet> pet = PlayerPet::Instance();
    ASSERT_TRUE(pet);
    const std::optional<Bytes> saved = pet->SerializeBytes();
    ASSERT_TRUE(saved);
    // The ID is stored in four bytes, low byte first: A1 0F is 0x0FA1, or 15 x 256 + 161 = 4001.
    // With A2 in place of A1 the same record reads as 4002.
    EXPECT_EQ(*saved, (Bytes{0, 0xA1, 0x0F, 0, 0})) << "version 0, then the card 4001";
    pet->DeserializeBytes(Bytes{0, 0xA2, 0x0F, 0, 0});
    EXPECT_EQ(pet->PetCardID, 4002);

    const Ref<SceneObject> copy = Clone(pet->sceneObject);
    // While the current pet is still 4001, this copy carries another card and is put to sleep
    // before it is switched on. If starting up woke it, it would wrongly run after the figure like
    // the current pet.
    copy->GetComponent<PlayerPet>()->PetCardID = 4002;
    copy->GetComponent<WalkAroundQuest>()->Sleep(true);
    copy->SetActive(true);
    harness.Run(1);
    const Ref<WalkAroundQuest> walker = copy->GetComponent<WalkAroundQuest>();
    EXPECT_FALSE(walker->IsWake()) << "not the current pet: it is not told to follow";
    Destroy(copy);
}

// Checks the flight alone, with a bare object as the figure. No map runs here, so what moves the
// pet is its own behaviour and the values set in the test.
class FlyingPet : public PlayerFixture {};

TEST_F(FlyingPet, CirclesWhatItFollowsAndNeverSinksBelowHalfItsHeight) {
    const Ref<SceneObject> avatar = SceneObject::Create("Avatar");
    const Ref<FlyingPetBehaviour> pet = SceneObject::Create("Bird")->AddComponent<FlyingPetBehaviour>();
    pet->flySpeed = 0.02f;
    pet->maxMoveDistance = 0.2f;
    pet->targetOffset = {0, 1, 0};
    // A flying pet has no state of its own to store: it says so, and its bytes are empty.
    EXPECT_FALSE(pet->NeedsToSave());
    EXPECT_FALSE(pet->SerializeBytes());
    // Asked to follow where there is no map figure, it switches itself off. The target is then set
    // by hand and the behaviour switched on again.
    pet->FollowAvatar();
    EXPECT_FALSE(pet->Enabled()) << "no map figure to follow";
    pet->target = avatar->transform;
    pet->SetEnabled(true);
    // The last place is raised by 2 to show that the lowest height moves with the figure: with an
    // offset of 1 the pet may not go below 0.5 at first, and not below 2.5 there.
    for (const Vec3& place : {Vec3(0, 0, 0), Vec3(6, 0, 4), Vec3(-3, 2, 0)}) {
        avatar->transform->SetPosition(place);
        harness.Run(6);
        EXPECT_LT(glm::distance(pet->transform->Position(), place + Vec3(0, 1, 0)), 2.5f) << place.x;
        EXPECT_GE(pet->transform->Position().y, place.y + 0.5f - 1e-4f) << place.x;
    }
    const Vec3 before = pet->transform->Position();
    harness.Run(1);
    EXPECT_GT(glm::distance(pet->transform->Position(), before), 0.1f) << "it keeps circling the reached point";
    // Losing its target must end the flight quietly, since a figure can go away before its pet
    // does.
    pet->target = nullptr;
    harness.Run(0.1);
    EXPECT_FALSE(pet->Enabled());
}

}
}
namespace WendraGame {
namespace {

TEST_F(LivingMapTest, AFoundMushroomSaysTheNextOfItsLinesAndPopsIntoAFindOfTheMapsSet) {
    const std::vector<std::string> lines = Text::Split(Language::Get("map_hideandseek", QuestTexts::SHEET), '\n');
    ASSERT_GE(lines.size(), 3u);
    // This call uses up the first line, so the mushroom tapped below says the second. The count
    // for readers is a separate one: asked right after, it does not go on with line two.
    EXPECT_EQ(FindableMushroom::NextLine(false), lines[0]);
    EXPECT_NE(FindableMushroom::NextLine(true), lines[1]) << "a reader's finds count apart";

    const Ref<SceneObject> mushroom = PlaceOnARandomNode("adventuremap/Mushroom");
    mushroom->GetComponent<MapCollectibleNode>()->collectibleID = "testmushroom";
    harness.Tap(mushroom->FindChild("Model"));
    const Ref<ConversationSystem> talk = ConversationSystem::Instance();
    WaitUntil([&] { return talk->Enabled(); }, "the mushroom to talk");
    harness.Run(1);
    harness.SaveScreenshot("LivingMap_MushroomTalks");
    // The second tap falls while the mushroom is talking and must not use up another line.
    harness.Tap(mushroom->FindChild("Model"));
    for (int i = 0; i < 8 && talk->Enabled(); ++i) {
        harness.Press(KeyCode::Escape);
        harness.Run(0.8);
    }
    WaitUntil([] { return !FindComponents<MapText>().empty(); }, "the mushroom to pop into a find");
    EXPECT_EQ(FindComponents<MapText>().front()->label->text, "1/1");
    // Two lines were said in all, one by the direct call above and one by the first tap. A count
    // of 3 would mean that the tap during the talk had been taken as well.
    const int32_t said = progress().GetFromDictionary<bool, int32_t>(ProgressID::HideAndSeekMushroomTalk, false);
    EXPECT_EQ(said, 2) << "the tap after the first said nothing";
    WaitUntil([] { return !FindComponents<CollectibleCompletionBanner>().empty(); }, "the banner");
    harness.Run(1);
    harness.SaveScreenshot("LivingMap_MushroomsBanner");
}

}
}
namespace WendraGame {
namespace {

// Counted from 3, early calls come at multiples of six: 9 and 15 are due, 16 is not, and neither
// is 3 itself. Later 51 fails though 48 is 8 x 6, while 52 is due as 49 is 7 x 7. Then 101 fails
// with 98 = 14 x 7, while 107 is due with 104 = 13 x 8, and so is 163 with 160 = 20 x 8.
TEST(ShopkeeperCall, ComesEverySixthLevelFromTheNinthAndMoreRarelyLater) {
    const std::pair<int, bool> cases[] = {{3, false},  {6, false}, {9, true},    {15, true},  {16, false},
                                          {51, false}, {52, true}, {101, false}, {107, true}, {3 + 8 * 20, true}};
    for (const auto& [passed, due] : cases)
        EXPECT_EQ(AdventureMapLevelSelector::ShopkeeperIsDue(passed), due) << passed;
}

TEST_F(LivingMapTest, TheShopkeeperFloatsInIntroducesItselfOpensItsShopAndFliesOffAfterAPurchase) {
    // The flag is static and outlives a test, so it is cleared here; left true, it would send the
    // shopkeeper off again.
    ShopScreen::boughtSomething = false;
    const Vec3 spot = Avatar().transform->Position() + Vec3(3, 0, 3);
    Module().CallShopkeeper(spot);
    WaitUntil([] { return !FindComponents<Shopkeeper>().empty(); }, "the shopkeeper");
    const Ref<Shopkeeper> keeper = FindComponents<Shopkeeper>().front();
    harness.Run(1);
    harness.SaveScreenshot("LivingMap_ShopkeeperComing");
    WaitUntil([&] { return glm::distance(keeper->transform->Position(), spot) < 0.5f; }, "the shopkeeper to land", 90);
    EXPECT_TRUE(FindComponents<ShopkeeperCaller>().empty()) << "the caller goes once it has called";
    // The arrival of the shopkeeper already counts as a visit for the offer, before the shop was
    // opened at all.
    EXPECT_EQ(ShopInventory::GetShopProgress("ClothesShop"), 1);
    harness.Run(1);
    harness.SaveScreenshot("LivingMap_Shopkeeper");
    // Height is taken out of both directions so that only the turn on the ground is measured. The
    // dot product is clamped because rounding can take it just past 1, where acos has no result.
    const auto flat = [](Vec3 v) { return Math::Normalized(Vec3(v.x, 0, v.z)); };
    const float facing = glm::degrees(
        std::acos(std::clamp(glm::dot(flat(keeper->transform->Forward()),
                                      flat(Avatar().transform->Position() - keeper->transform->Position())),
                             -1.0f, 1.0f)));
    EXPECT_LT(facing, 12) << "landed, it has turned to the child";

    // Saved and loaded with the map, it floats back to its spot.
    Module().Save();
    OpenMap();
    ASSERT_EQ(FindComponents<Shopkeeper>().size(), 1u);
    const Ref<Shopkeeper> again = FindComponents<Shopkeeper>().front();
    // What is kept over the restart is the goal of the flight. The shopkeeper itself starts
    // elsewhere and needs time to float back before it is tapped.
    EXPECT_LT(glm::distance(again->targetPosition, spot), 0.01f);
    harness.Run(3);

    harness.Tap(again->sceneObject->FindChild("Basket"));
    const Ref<ConversationSystem> talk = ConversationSystem::Instance();
    WaitUntil([&] { return talk->Enabled(); }, "the shopkeeper to introduce itself");
    harness.Run(1);
    harness.SaveScreenshot("LivingMap_ShopkeeperTalks");
    // The talk may go away with the map when the shop opens, so the reference is tested before it
    // is asked.
    for (int i = 0; i < 4 && talk && talk->Enabled(); ++i) {
        harness.Press(KeyCode::Escape);
        harness.Run(0.8);
    }
    WaitUntil([] { return static_cast<bool>(GameModule::FindModule<ShopScreen>()); }, "the shop screen");
}

TEST_F(LivingMapTest, AfterAPurchaseTheShopkeeperWaitsItsFortySecondsThenLeavesForGood) {
    Module().CallShopkeeper(Avatar().transform->Position() + Vec3(3, 0, 3));
    WaitUntil([] { return !FindComponents<Shopkeeper>().empty(); }, "the shopkeeper");
    const Ref<Shopkeeper> keeper = FindComponents<Shopkeeper>().front();
    // Set by hand in place of a real purchase. The shopkeeper must notice it, clear it so that it
    // counts once, and start its timer.
    ShopScreen::boughtSomething = true;
    harness.Run(1);
    EXPECT_FALSE(ShopScreen::boughtSomething);
    EXPECT_GT(keeper->flyAwayTimer, 38);
    // One second has passed already, so this reaches 39 of the 40 seconds, and the shopkeeper must
    // still be there. Once it is gone, a restart must not bring it back.
    harness.Run(38);
    EXPECT_FALSE(keeper->IsFlyingAway());
    WaitUntil([&] { return keeper->IsFlyingAway(); }, "the shopkeeper to leave");
    WaitUntil([&] { return !keeper; }, "the shopkeeper to be gone", 60);
    Module().Save();
    OpenMap();
    EXPECT_TRUE(FindComponents<Shopkeeper>().empty());
}

}
}
namespace WendraGame {
namespace {

// Runs one test on several screens. The parameter is the width and height, handed to the game
// fixture before anything is laid out. It does not build on LivingMapTest, so the test opens the
// map itself.
class LivingMapShapes : public GameFixture, public testing::WithParamInterface<std::pair<int, int>> {
protected:
    LivingMapShapes() : GameFixture(GameID::Pimora, GetParam().first, GetParam().second) {}
};

TEST_P(LivingMapShapes, TheNoticeTheBannersAndTheJukeboxFitEveryShapeOfScreen) {
    BaseLevelSelector::OverrideLevelSelector(SceneName::none);
    Game::Instance()->ActivateModule(SceneName::AdventureMapLevelSelector, true);
    WaitUntil([] { return AdventureMap::HasInstance() && AdventureMapLevelSelector::Instance()->EnableInputs(); },
              "the map");
    harness.Run(2);
    const std::string shape = fmt::format("{}x{}", GetParam().first, GetParam().second);
    GameSettings::generalSettings.limitExtraActivitySecondsPerLevel = 120;
    GameSettings::generalSettings.strictLimitExtraActivities = true;
    progress().SetSetting(ProgressID::extraActivityTimeRemaining, 0.0f);
    // The restriction is called directly, without a shop to tap; true means that the activity was
    // refused and the notice is up. The run of five seconds further down lets the notice go before
    // the banner takes its place.
    ASSERT_TRUE(LimitExtraActivitiesHandler::HandleRestriction());
    harness.Run(0.6);
    harness.SaveScreenshot("LivingMap_PlayLevelsFirst_" + shape);
    harness.Run(5);
    CollectibleCompletionBanner::Open(0, "adventuremap/banners/MushroomsFound");
    harness.Run(1.2);
    harness.SaveScreenshot("LivingMap_MushroomsBanner_" + shape);
    FindComponents<CollectibleCompletionBanner>().front()->Close();
    harness.Run(1.2);
    MenuManager::Instance()->SwitchMenu(std::string(MapJukeboxNode::MENU_NAME));
    harness.Run(1);
    harness.SaveScreenshot("LivingMap_Jukebox_" + shape);
}

// The three shapes are 4:3, 16:9 and the long 20:9. The saved pictures carry the size in their
// names, so they do not overwrite each other.
INSTANTIATE_TEST_SUITE_P(Shapes, LivingMapShapes,
                         testing::Values(std::pair{1024, 768}, std::pair{1280, 720}, std::pair{1600, 720}));

}
}
namespace WendraGame {
namespace {

TEST_F(LivingMapTest, AFluffSurpriseSpringsUpWhenShownPaysItsGemsAndIsGoneForGood) {
    const Ref<MapRandomNode> node = RandomNodes().front();
    Ref<SceneObject> fluff = MapRandomNode::InstantiateSpawn(node->sceneObject, node->transform->Position(),
                                                             Resources::LoadTemplate("adventuremap/Fluff"), Map());
    // The surprise is set up just as if the node had drawn it: hidden, with its ID entered in the
    // node, and the node active and not yet used. A tap on the node must then show it.
    fluff->SetActive(false);
    const int32_t fluffID = fluff->GetComponent<DynamicMapObject>()->mapObjectID;
    if (const Ref<SceneObject> previous = node->FindSpawnedObject()) previous->SetActive(false);
    node->spawnedObjectID = fluffID;
    node->Activated = false;
    node->sceneObject->SetActive(true);
    ASSERT_EQ(node->FindSpawnedObject(), fluff);
    StandBeside(node->sceneObject, IdOf(node));
    const int before = progress().CoinCount();
    harness.Tap(node->sceneObject);
    // The object destroys itself once shown, which turns the reference false. Its ID was read
    // beforehand, so the map can still be asked whether it has forgotten it.
    WaitUntil([&] { return !fluff; }, "the fluff to show and go");
    EXPECT_GT(progress().CoinCount(), before);
    EXPECT_FALSE(Map().FindMapObjectByID(fluffID));
    harness.Run(0.8);
    harness.SaveScreenshot("LivingMap_Fluff");
    EXPECT_GT(Module().collectibleRewards->AliveGems(), 0);
}

}
}
namespace WendraGame {
namespace {

TEST_F(LivingMapTest, PastTheExtraActivityLimitTheStickerBookAndTheJukeboxAreRefusedToo) {
    GameSettings::generalSettings.limitExtraActivitySecondsPerLevel = 120;
    GameSettings::generalSettings.strictLimitExtraActivities = true;
    progress().SetSetting(ProgressID::extraActivityTimeRemaining, 0.0f);
    for (const char* place : {"adventuremap/StickerBookStand", "adventuremap/Jukebox"}) {
        const Ref<SceneObject> placed = PlaceOnARandomNode(place);
        harness.Tap(placed);
        WaitUntil([] { return !FindComponents<PlaySomeLevelsFirstNotice>().empty(); }, place);
        harness.Run(1);
        EXPECT_FALSE(Module().IsZoomInProgress()) << place;
        EXPECT_FALSE(MenuManager::Instance()->InMenus()) << place;
        EXPECT_TRUE(Module().EnableInputs()) << place;
        // Makes room for the next object, and the five seconds let the notice vanish. If it were
        // still up, the next round would find it and pass without a refusal of its own.
        DynamicMapObject::DestroyDynamic(placed);
        harness.Run(5);
    }
    EXPECT_TRUE(AdventureMapLevelSelector::HasInstance());
}

TEST_F(LivingMapTest, WithoutFreeRoamingTheWayBackIsAnExtraActivityAndIsRefusedPastTheLimit) {
    // The way back needs a map to go back to, so the forest is entered first, before the
    // restriction and the limit are set.
    Module().GotoNextMap(Avatar().transform->Position(), nullptr);
    WaitUntil(
        [] { return Module().CurrentSceneName() == "MapForest" && !AdventureMapLevelSelector::MapSceneIsChanging; },
        "the forest");
    WaitForMap();
    GameSettings::adventureMapSettings.RestrictPlayerFreeRoaming = true;
    GameSettings::generalSettings.limitExtraActivitySecondsPerLevel = 120;
    GameSettings::generalSettings.strictLimitExtraActivities = true;
    progress().SetSetting(ProgressID::extraActivityTimeRemaining, 0.0f);
    const Ref<IdentifiableMapObject> start = Map().FindMapObjectByID(Map().startPortalID);
    ASSERT_TRUE(start && start->sceneObject->ActiveSelf());

    harness.Tap(start->sceneObject);
    WaitUntil([] { return !FindComponents<PlaySomeLevelsFirstNotice>().empty(); }, "the notice");
    harness.Run(0.5);
    harness.SaveScreenshot("LivingMap_NoWayBackYet");
    EXPECT_FALSE(Module().IsZoomInProgress());
    EXPECT_EQ(Module().CurrentSceneName(), "MapForest");
    harness.Run(5);

    // With time left the same tap on the same portal must work. That shows the portal was held
    // back by the limit and not broken by the refusal.
    progress().SetSetting(ProgressID::extraActivityTimeRemaining, 120.0f);
    harness.Tap(start->sceneObject);
    WaitUntil(
        [] { return Module().CurrentSceneName() == "MapMeadow" && !AdventureMapLevelSelector::MapSceneIsChanging; },
        "the way back once there is time for it");
}

// Checks the card rules of the adventure map without opening it: whether the map is played is read
// from the settings, so switching them is enough.
class MapCards : public PlayerFixture {
protected:
    static constexpr int32_t COIN_BAG = 900802926; ///< Kept off the adventure map.

    void PlayTheMap(bool on) {
        GameSettings::levelSelection->levelSelector = LevelSelectorType::LIST;
        progress().SetSetting(ProgressID::adventureMapEnabledSetting, on);
    }
};

TEST_F(MapCards, OnTheMapAChestNeverDrawsABlacklistedCardAndDrawsTheShopCardThreeTimesMore) {
    const Ref<TreasureCardsMenu> menu = SceneObject::Create("Chest")->AddComponent<TreasureCardsMenu>();
    // The same draws are made off the map and on it, with the counters starting at zero each time,
    // so the two runs show what the map changes.
    for (const bool onTheMap : {false, true}) {
        PlayTheMap(onTheMap);
        int coinBags = 0, shopCards = 0, empty = 0, others = 0;
        std::set<int32_t> otherKinds;
        for (int i = 0; i < 4000; ++i) {
            const int32_t drawn = menu->GetRandomItemCard().prefabID;
            coinBags += drawn == COIN_BAG;
            shopCards += drawn == AdventureMapCards::SHOP_CARD_ID;
            empty += drawn == 0;
            if (drawn != 0 && drawn != AdventureMapCards::SHOP_CARD_ID) ++others, otherKinds.insert(drawn);
        }
        EXPECT_EQ(coinBags > 0, !onTheMap) << onTheMap;
        EXPECT_EQ(empty, 0) << "the shop card is in the catalogue, so no draw is empty";
        ASSERT_GT(others, 0);
        // Four entries on the map to every other card's one; off it, one like the rest.
        const float share = static_cast<float>(shopCards) * otherKinds.size() / others;
        if (onTheMap) EXPECT_GT(share, 3.0f);
        if (!onTheMap) EXPECT_LT(share, 1.6f);
    }
}

TEST_F(MapCards, OnTheMapABlacklistedCardDoesNotCountForTheInventoryButton) {
    const auto owned = PlayerInventory::Of(progress());
    owned->AddCard(CardsMap::Instance().GetCardInfo(COIN_BAG));
    progress().SetSetting(ProgressID::playerInventory, owned);
    const Ref<AvatarButtonManager> buttons = SceneObject::Create("Buttons")->AddComponent<AvatarButtonManager>();
    buttons->inventoryButton = SceneObject::Create("InventoryButton");
    // The blacklisted card is the only one added, so it alone decides: off the map it makes the
    // button show, on the map the backpack counts as empty.
    for (const bool onTheMap : {false, true}) {
        PlayTheMap(onTheMap);
        buttons->UpdateButtonAvailability();
        EXPECT_EQ(buttons->inventoryButton->ActiveSelf(), !onTheMap) << onTheMap;
    }
}

TEST_F(LivingMapTest, OnTheMapOnlyTheShopCardOfTheInstantLevelCardsPlaysAndItOpensTheShop) {
    // Builds a card from just the two components involved. The ID is set before the behaviour is
    // added, since the ID is what tells the shop card from the rest.
    const auto makeCard = [](int32_t id) {
        const Ref<SceneObject> object = SceneObject::Create("Card");
        object->AddComponent<Card>()->prefabID = id;
        return object->AddComponent<InstantLevelCardBehaviour>();
    };
    const Ref<InstantLevelCardBehaviour> other = makeCard(900802926);
    EXPECT_FALSE(other->CanUse());
    EXPECT_FALSE(other->Use());
    const Ref<InstantLevelCardBehaviour> shop = makeCard(AdventureMapCards::SHOP_CARD_ID);
    EXPECT_TRUE(shop->CanUse());
    EXPECT_TRUE(shop->Use());
    WaitUntil([] { return Game::Instance()->CurrentModuleIs(SceneName::ShopScreen); }, "the shop");
    ASSERT_TRUE(ShopScreen::shopInventory);
    EXPECT_EQ(ShopScreen::shopInventory->sceneObject->name, "ClothesShop");
    harness.Run(1);
    harness.SaveScreenshot("LivingMap_ShopCardsShop");
    // The map is gone once the shop is up. The mark that the shop was opened from the map must be
    // gone too, or the card would go on opening shops elsewhere.
    EXPECT_FALSE(AdventureMapLevelSelector::HasInstance());
    EXPECT_FALSE(InstantLevelCardBehaviour::adventureMapShop) << "off the map the card makes levels again";
}

TEST_F(LivingMapTest, WithSeveralShopsTheShopCardPlayedFromTheBackpackLetsTheChildChooseOneOrPutTheCardBack) {
    // The shop system is a global setting, so its old value is kept and put back at the end of the
    // test.
    const ShopSettings::ShopSystemType system = GameSettings::shopSettings.shopSystem;
    GameSettings::shopSettings.shopSystem = ShopSettings::ShopSystemType::MultipleShops;
    const Ref<SceneObject> dialog = Module().chooseShopDialog;
    ASSERT_TRUE(dialog);
    // Reads the inventory from the current player's progress at each call, so it sees what is
    // stored at that moment and not an earlier state.
    const auto shopCardsInPocket = [] {
        size_t count = 0;
        for (const CardInfo& card : PlayerInventory::Of(*PlayerHandler::CurrentPlayer()->progress())->GetCardList())
            count += card.prefabID == AdventureMapCards::SHOP_CARD_ID;
        return count;
    };
    // As a chest on the map deals it.
    ASSERT_TRUE(CardsMap::CheckIDExists(AdventureMapCards::SHOP_CARD_ID)) << "the shipped catalogue has the shop card";
    TreasureCard::AddCardToPlayerProfile(CardsMap::Instance().GetCard(AdventureMapCards::SHOP_CARD_ID), false);
    harness.Run(0.5);
    // Plays the card by taps up to the dialog, once for putting it back and once for choosing. An
    // ASSERT in it leaves only the lambda, so the checks after the call still run.
    const auto playTheShopCard = [&](bool screenshots) {
        const Ref<SceneObject> backpack = harness.Find("InventoryButton");
        ASSERT_TRUE(backpack && backpack->ActiveInHierarchy()) << "the backpack shows the child has a card";
        harness.Click(backpack);
        harness.Run(0.6);
        ASSERT_TRUE(Module().inventoryActivator->IsInventoryOpen());
        Ref<InventoryItem> tile;
        for (const Ref<InventoryItem>& item : Module().inventory->CurrentItems())
            if (item->GetCard()->prefabID == AdventureMapCards::SHOP_CARD_ID) tile = item;
        ASSERT_TRUE(tile);
        harness.Click(tile->sceneObject);
        harness.Run(0.4);
        if (screenshots) harness.SaveScreenshot("LivingMap_ShopCardInTheBackpack");
        harness.Click("UseButton");
        WaitUntil([&] { return dialog->ActiveSelf(); }, "the shop-choice dialog");
        EXPECT_FALSE(Module().inventoryActivator->IsInventoryOpen());
        harness.Run(1.5);
    };

    // Put back: the card returns to the pocket and the map answers taps again.
    playTheShopCard(true);
    // The card is taken when it is played and not when a shop is chosen. That is why cancelling
    // has to give it back, and why choosing leaves none.
    EXPECT_EQ(shopCardsInPocket(), 0u) << "played";
    EXPECT_FALSE(Module().EnableInputs()) << "the map waits while the child chooses";
    // The screen changes size under the open dialog, which has to fit each time. The last size is
    // the one the following taps are made in.
    for (const auto& [width, height] : {std::pair{1024, 768}, {1600, 720}, {1280, 720}}) {
        Screen::SetResolution(width, height, false);
        harness.Run(0.5);
        harness.SaveScreenshot(fmt::format("LivingMap_ChooseShop_{}x{}", width, height));
    }
    harness.Tap(dialog->FindDescendant("CancelButton"));
    harness.Run(1);
    EXPECT_FALSE(dialog->ActiveSelf());
    EXPECT_TRUE(Module().EnableInputs());
    EXPECT_EQ(shopCardsInPocket(), 1u) << "the card is back";

    // Chosen: the shoe shop opens on its own stock.
    playTheShopCard(false);
    harness.Tap(dialog->FindDescendant("Shoes"));
    WaitUntil([] { return Game::Instance()->CurrentModuleIs(SceneName::ShopScreen); }, "the shop");
    harness.Run(4);
    EXPECT_EQ(GameModule::FindModule<ShopScreen>()->shopContents->inventoryPrefab->sceneObject->name, "ShoesShop");
    EXPECT_EQ(ShopInventory::GetShopProgress("ShoesShop"), 1) << "its first opening moved its offer on";
    EXPECT_EQ(shopCardsInPocket(), 0u);
    harness.SaveScreenshot("LivingMap_ChosenShop");
    GameSettings::shopSettings.shopSystem = system;
}

TEST_F(LivingMapTest, CloudShadowsDriftOverTheMeadowLyingOnTheGroundOverHillAndPath) {
    const Ref<SceneObject> cloud = SceneObject::Find("Cloud Shadow 1");
    ASSERT_TRUE(cloud);
    const Ref<SceneObject> shadow = cloud->FindChild("Shade");
    const Ref<MeshRenderer> renderer = shadow->GetComponent<MeshRenderer>();
    const LayerMask terrain = LayerMask::Only(Layers::Index("Terrain"));
    // How many of its points float off the ground or sink in, and how far the ground under it rises and falls.
    const auto lyingOf = [&](const Ref<MeshRenderer>& disc) {
        float lowest = 1e9f, highest = -1e9f;
        int off = 0;
        for (const Vec3& vertex : disc->mesh->vertices) {
            const Vec3 world = disc->transform->TransformPoint(vertex);
            // The ray starts high above the map and meets only the terrain, so neither trees nor
            // the shadow itself can stop it. A point lies well if it is 0.14 above the ground,
            // give or take 0.05; one with no ground below counts as off.
            const std::optional<RaycastHit> hit =
                Physics::Raycast({Vec3(world.x, 60, world.z), Math::DOWN}, 120, terrain);
            if (!hit || std::abs(world.y - hit->point.y - 0.14f) > 0.05f) ++off;
            if (hit) lowest = std::min(lowest, hit->point.y), highest = std::max(highest, hit->point.y);
        }
        return std::pair{off, highest - lowest};
    };
    const auto lying = [&] { return lyingOf(renderer); };
    const auto [offAtFirst, rise] = lying();
    EXPECT_EQ(offAtFirst, 0);
    EXPECT_GT(rise, 2) << "the ground under it is uneven";
    const Vec3 start = cloud->transform->Position();
    harness.Run(20);
    EXPECT_GT(glm::distance(cloud->transform->Position(), start), 1.5f) << "it drifts";
    EXPECT_EQ(lying().first, 0) << "and still lies on the ground";
    harness.SaveScreenshot("LivingMap_CloudShadow");

    // One out of sight drifts without being laid on the ground, and lies on it again as soon as it comes into view.
    Ref<MeshRenderer> unseen;
    for (const char* name : {"Cloud Shadow 2", "Cloud Shadow 3"}) {
        const Ref<MeshRenderer> disc = SceneObject::Find(name)->FindChild("Shade")->GetComponent<MeshRenderer>();
        if (!disc->IsVisible()) unseen = disc;
    }
    ASSERT_TRUE(unseen) << "a cloud's shadow lies out of the camera's view";
    // A copy of the points, so that later changes to the mesh show. The drift is read from the
    // parent, because the disc only hangs on the moving cloud.
    const std::vector<Vec3> laid = unseen->mesh->vertices;
    const Ref<Transform> drifting = unseen->transform->Parent();
    const Vec3 from = drifting->Position();
    harness.Run(5);
    EXPECT_GT(glm::distance(drifting->Position(), from), 0.3f);
    EXPECT_EQ(unseen->mesh->vertices, laid) << "not laid while out of sight";
    // The drift is an animation of the cloud; its disc is moved under the figure, into view.
    const Vec3 figure = AvatarNavigator::Instance()->transform->Position();
    unseen->transform->SetPosition(Vec3(figure.x + 2, drifting->Position().y, figure.z + 2));
    // A single frame must do: a shadow laid any later would be seen floating or cut into the hill
    // for a moment.
    harness.Step();
    EXPECT_TRUE(unseen->IsVisible());
    EXPECT_EQ(lyingOf(unseen).first, 0) << "laid on the ground once in view";
}

TEST_F(LivingMapTest, TheMeadowsBunnyHopsUpToTheFigurePlaysThereAndThenWandersOff) {
    const Ref<SceneObject> bunny = SceneObject::Find("Bunny");
    ASSERT_TRUE(bunny);
    const Ref<Animator> animator = bunny->GetComponent<Animator>();
    ASSERT_TRUE(animator);
    const auto in = [&](const char* state) { return animator->CurrentState().IsName(AnimationId(state)); };
    bool played = false;
    // The bunny acts in its own time, so it is watched in steps of a tenth of a second for up to
    // 30 seconds. The check of its distance has to follow at once, while it is still playing.
    for (int i = 0; i < 300 && !played; ++i) {
        harness.Run(0.1);
        played = in("A_play");
    }
    ASSERT_TRUE(played) << "it played with the figure";
    EXPECT_LT(glm::distance(bunny->transform->Position(), Avatar().transform->Position()), 1.6f);
    // Beside the waiting child it plays calmly, never faster than the screen's calm motion, but it does move.
    const Ref<SceneObject> picture = bunny->FindChild("Model/Picture");
    ASSERT_TRUE(picture);
    const Camera& camera = *Camera::Main();
    // Four points of the picture on the screen. Followed together they also show turning and
    // stretching, which the middle of the picture alone would miss.
    const auto corners = [&] {
        std::vector<Vec2> points;
        for (const Vec2& corner : {Vec2(-0.7f, -0.7f), Vec2(0.7f, -0.7f), Vec2(-0.7f, 0.7f), Vec2(0.7f, 0.7f)})
            points.push_back(Vec2(camera.WorldToScreenPoint(picture->transform->TransformPoint(Vec3(corner, 0)))));
        return points;
    };
    std::vector<Vec2> last = corners();
    const std::vector<Vec2> first = last;
    float fastest = 0;
    float farthest = 0;
    for (int frame = 0; frame < 144 && in("A_play"); ++frame) {
        harness.Step();
        const std::vector<Vec2> now = corners();
        for (size_t i = 0; i < now.size(); i++) {
            // The way since the last frame divided by its duration gives pixels a second, compared
            // with the calm limit below. The distance from the first frame is kept as well, since
            // a bunny that stood still would pass the speed check alone.
            fastest = std::max(fastest, glm::distance(now[i], last[i]) / Time::deltaTime);
            farthest = std::max(farthest, glm::distance(now[i], first[i]));
        }
        last = now;
    }
    EXPECT_LT(fastest, PictureProbe::CALM_SPEED) << "pixels a second";
    EXPECT_GT(farthest, 3) << "pixels";
    harness.SaveScreenshot("LivingMap_BunnyPlays");
    bool wandered = false;
    // Up to 40 seconds for it to leave. Both conditions are needed: moving about near the figure
    // is not yet wandering off, and distance alone does not show that it hops.
    for (int i = 0; i < 400 && !wandered; ++i) {
        harness.Run(0.1);
        wandered = in("Locomotion") && glm::distance(bunny->transform->Position(), Avatar().transform->Position()) > 3;
    }
    EXPECT_TRUE(wandered) << "then it hopped off on its own";
    harness.Run(0.3);
    harness.SaveScreenshot("LivingMap_BunnyHopsOff");
}

}
}
