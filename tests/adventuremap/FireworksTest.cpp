/*
 * Runs the fireworks show over the map screen and over the adventure map, started from its
 * template, by its card or by taps through the backpack, and then the longer show of the reward
 * screen. The tests over a map note the camera, light, air or interface beforehand, look at the
 * changes during the show and compare again after it. Taps must be off while the show runs, and
 * its close listener must fire exactly once. Time passes only through harness.Run and WaitUntil,
 * so the seconds given there are part of what is tested.
 */
#include "adventuremap/fireworks/Fireworks.h"
#include "adventuremap/AdventureMap.h"
#include "adventuremap/AdventureMapLevelSelector.h"
#include "adventuremap/MapCamera.h"
#include "core/run/Game.h"
#include "economy/PlayerInventory.h"
#include "economy/cards/Card.h"
#include "economy/cards/CardsMap.h"
#include "economy/inventory/InventoryActivator.h"
#include "economy/inventory/InventoryCard.h"
#include "economy/inventory/InventoryContents.h"
#include "economy/inventory/InventoryHandler.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/resources/Resources.h"
#include "ingame/GameHandler.h"
#include "levelselector/map/MapCard.h"
#include "levelselector/map/MapScreen.h"
#include "support/game/GameFixture.h"
#include "ui/input/GInput.h"

namespace WendraGame {
namespace {

/// The fireworks over the map screen, and the long show of their own screen.
class FireworksTest : public GameFixture {
protected:
    static constexpr int32_t FIREWORKS_CARD = 5002;

    /// Until the adventure map has zoomed in and takes taps, and a little longer.
    void OpenTheAdventureMap() {
        // The selector is overridden before the module is activated. The wait asks for both
        // instances first, because the later conditions dereference the selector.
        BaseLevelSelector::OverrideLevelSelector(SceneName::none);
        Game::Instance()->ActivateModule(SceneName::AdventureMapLevelSelector, true);
        WaitUntil(
            [] {
                return AdventureMapLevelSelector::HasInstance() && AdventureMap::HasInstance() &&
                       !AdventureMapLevelSelector::Instance()->IsZoomInProgress() &&
                       AdventureMapLevelSelector::Instance()->EnableInputs();
            },
            "the adventure map");
        harness.Run(2.5);
    }

    /// Gives the child a fireworks card, plays it from the backpack by taps (the backpack, the card's tile, its use
    /// button) and sits through the show: it must start, hide the coins, and give the interface back when it ends.
    void PlayTheFireworksCardFromTheBackpack(InventoryActivator& activator, InventoryHandler& inventory,
                                             const std::function<bool()>& moduleTakesTaps,
                                             const std::string& screenshot) {
        // The changed inventory is stored under playerInventory before the buttons are updated,
        // since the backpack button shows or hides by what the player owns. An ASSERT in this
        // helper leaves only the helper, so a calling test goes on after it.
        const auto owned = PlayerInventory::Of(progress());
        owned->AddCard(CardsMap::Instance().GetCardInfo(FIREWORKS_CARD));
        progress().SetSetting(ProgressID::playerInventory, owned);
        AvatarButtonManager::UpdateButtonsAvailability();
        harness.Run(0.3);
        harness.Click("InventoryButton");
        harness.Run(0.5);
        ASSERT_TRUE(activator.IsInventoryOpen());
        // Tiles are matched by the prefab ID of their card, so the order of the backpack does not
        // matter. The Ref stays empty if the card is missing.
        Ref<InventoryItem> tile;
        for (const Ref<InventoryItem>& item : inventory.CurrentItems())
            if (item->GetCard()->prefabID == FIREWORKS_CARD) tile = item;
        ASSERT_TRUE(tile) << "the card is in the backpack";
        harness.Click(tile->sceneObject);
        harness.Run(0.3);
        ASSERT_TRUE(inventory.selectedCard->UseButton()->ActiveInHierarchy());
        harness.Click(inventory.selectedCard->UseButton());
        WaitUntil([] { return static_cast<bool>(SceneObject::Find("Fireworks")); }, "the show", 10);
        EXPECT_FALSE(activator.IsInventoryOpen());
        EXPECT_TRUE(PlayerInventory::Of(progress())->GetCardsOfCategory(CardCategory::MAP).empty()) << "played";
        // The listener writes to a local variable, so this helper must outlast the show; it waits
        // for the end before it returns.
        int closed = 0;
        SceneObject::Find("Fireworks")->GetComponent<Fireworks>()->closeListener.Add([&closed] { ++closed; });
        harness.Run(4);
        EXPECT_FALSE(GInput::inputEnabled) << "the show keeps taps off the map";
        // The reference is kept so that the same counter can be checked again after the show, when
        // its alpha must be back at 1.
        const Ref<SceneObject> coins = SceneObject::Find("CoinCounter");
        ASSERT_TRUE(coins);
        EXPECT_EQ(CanvasGroup::EffectOn(*coins).alpha, 0) << "the night sky shows no coins";
        harness.SaveScreenshot(screenshot);
        WaitUntil([&closed] { return closed > 0; }, "the end of the show", 30);
        // One more second after the first call, so that a second call of the listener would still
        // be counted.
        harness.Run(1);
        EXPECT_EQ(closed, 1);
        EXPECT_FALSE(SceneObject::Find("Fireworks"));
        EXPECT_TRUE(GInput::inputEnabled);
        EXPECT_TRUE(moduleTakesTaps());
        EXPECT_EQ(CanvasGroup::EffectOn(*coins).alpha, 1);
    }
};

TEST_F(FireworksTest, TheShowOverTheMapScreenDimsLooksUpAndPutsEverythingBackOnce) {
    BaseLevelSelector::OverrideLevelSelector(SceneName::MapScreen);
    Game::Instance()->ActivateModule(SceneName::MapScreen, true);
    WaitUntil([] { return MapScreen::Instance() && MapScreen::Instance()->EnableInputs(); }, "the map");
    harness.Run(0.5);
    const Ref<Camera> camera = Camera::Main();
    // Position, intensity and ambient are taken as values before the show starts; read later, they
    // would already be the dimmed ones.
    const Vec3 before = camera->transform->Position();
    const Ref<Light> sun = SceneObject::Find("Directional light")->GetComponent<Light>();
    const float daylight = sun->intensity;
    const Color ambient = Environment::Current().ambient;

    // No card is involved here: activating a clone of the template is enough to start the show.
    const Ref<SceneObject> show = Clone(Resources::LoadTemplate("Fireworks"));
    show->SetActive(true);
    int closed = 0;
    show->GetComponent<Fireworks>()->closeListener.Add([&closed] { ++closed; });
    // By 1.2 seconds the change to night must be complete: camera at height 4 and at least 8 back,
    // sun down to 0.1.
    harness.Run(1.2);
    EXPECT_FALSE(GInput::inputEnabled) << "the show keeps taps off the map";
    EXPECT_FALSE(MapScreen::Instance()->EnableInputs());
    EXPECT_NEAR(camera->transform->Position().y, 4, 0.01f);
    EXPECT_LE(camera->transform->Position().z, -8);
    EXPECT_NEAR(sun->intensity, 0.1f, 0.01f);
    const Ref<SceneObject> coins = SceneObject::Find("CoinCounter");
    const Ref<SceneObject> pause = SceneObject::Find("MenuButton");
    ASSERT_TRUE(coins && pause);
    EXPECT_EQ(CanvasGroup::EffectOn(*coins).alpha, 0) << "the night sky shows no coins";
    EXPECT_EQ(CanvasGroup::EffectOn(*pause).alpha, 0);
    harness.Run(4.5);
    harness.SaveScreenshot("Fireworks_MapScreen");
    // This makes 1.2 + 4.5 + 10 = 15.7 seconds in all, by which the show must have ended by itself
    // and undone its changes.
    harness.Run(10);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(SceneObject::Find("Fireworks"));
    EXPECT_TRUE(GInput::inputEnabled);
    EXPECT_TRUE(MapScreen::Instance()->EnableInputs());
    EXPECT_NEAR(glm::length(camera->transform->Position() - before), 0, 0.01f);
    EXPECT_NEAR(sun->intensity, daylight, 0.01f);
    EXPECT_EQ(Environment::Current().ambient, ambient);
    EXPECT_EQ(CanvasGroup::EffectOn(*coins).alpha, 1);
    EXPECT_TRUE(CanvasGroup::EffectOn(*pause).interactable);
}

TEST_F(FireworksTest, OverTheAdventureMapTheViewRisesAndTheAirDarkensWhileTheLightIsLeftAlone) {
    OpenTheAdventureMap();
    const Ref<MapCamera> view = Camera::Main()->GetComponent<MapCamera>();
    ASSERT_TRUE(view);
    const Vec3 offset = view->targetOffset;
    // A copy of the whole atmosphere, against which both the darkening and the way back are
    // measured.
    const Atmosphere air = Environment::Current();

    const Ref<SceneObject> show = Clone(Resources::LoadTemplate("Fireworks"));
    show->SetActive(true);
    int closed = 0;
    show->GetComponent<Fireworks>()->closeListener.Add([&closed] { ++closed; });
    harness.Run(1.2);
    EXPECT_FALSE(GInput::inputEnabled);
    // Over this map the show works on the offset of MapCamera, not on the position of the camera:
    // 9 is added to its height. Fog that ended at 80 would now end at 60, with a quarter of its
    // red left.
    EXPECT_NEAR(view->targetOffset.y, offset.y + 9, 0.01f);
    EXPECT_NEAR(Environment::Current().fogColor.r, air.fogColor.r * 0.25f, 0.01f);
    EXPECT_NEAR(Environment::Current().fogEnd, air.fogEnd * 0.75f, 0.01f);
    EXPECT_EQ(Environment::Current().ambient, air.ambient) << "the adventure map keeps its own light";
    const Ref<SceneObject> coins = SceneObject::Find("CoinCounter");
    const Ref<SceneObject> pause = SceneObject::Find("PauseButton");
    ASSERT_TRUE(coins && pause);
    EXPECT_EQ(CanvasGroup::EffectOn(*coins).alpha, 0) << "the night sky shows no coins";
    EXPECT_EQ(CanvasGroup::EffectOn(*pause).alpha, 0);
    harness.SaveScreenshot("Fireworks_AdventureMap");
    harness.Run(15);
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(GInput::inputEnabled);
    EXPECT_NEAR(glm::length(view->targetOffset - offset), 0, 0.001f);
    EXPECT_EQ(Environment::Current().fogColor, air.fogColor);
    EXPECT_NEAR(Environment::Current().fogEnd, air.fogEnd, 0.001f);
    EXPECT_EQ(CanvasGroup::EffectOn(*coins).alpha, 1);
    EXPECT_TRUE(CanvasGroup::EffectOn(*pause).interactable);
}

TEST_F(FireworksTest, TheFireworksCardStartsTheShowOnTheMapScreen) {
    BaseLevelSelector::OverrideLevelSelector(SceneName::MapScreen);
    Game::Instance()->ActivateModule(SceneName::MapScreen, true);
    WaitUntil([] { return MapScreen::Instance() && MapScreen::Instance()->EnableInputs(); }, "the map");
    // Use is called on the card's behaviour directly, without the backpack, so a failure here
    // points at the card itself.
    const Ref<SceneObject> card = Clone(CardsMap::Instance().GetPrefab(5002));
    const Ref<FireworksCardBehaviour> fireworks = card->GetComponent<FireworksCardBehaviour>();
    ASSERT_TRUE(fireworks) << "the card is in the catalogue";
    EXPECT_TRUE(fireworks->Use());
    harness.Run(0.5);
    EXPECT_TRUE(SceneObject::Find("Fireworks"));
}

TEST_F(FireworksTest, TheFireworksCardPlayedFromTheBackpackPutsOnTheShowOverTheMapScreen) {
    BaseLevelSelector::OverrideLevelSelector(SceneName::MapScreen);
    Game::Instance()->ActivateModule(SceneName::MapScreen, true);
    WaitUntil([] { return MapScreen::Instance() && MapScreen::Instance()->EnableInputs(); }, "the map");
    harness.Run(0.5);
    MapScreen& map = *MapScreen::Instance();
    // The lambda asks for the instance when it is called, which is after the show, and so reports
    // the state of the map at that time.
    PlayTheFireworksCardFromTheBackpack(
        *map.inventoryActivator, *map.inventory, [] { return MapScreen::Instance()->EnableInputs(); },
        "Fireworks_CardOnTheMapScreen");
    EXPECT_FALSE(map.AnimatingCard);
}

TEST_F(FireworksTest, TheFireworksCardPlayedFromTheBackpackPutsOnTheShowOverTheAdventureMap) {
    OpenTheAdventureMap();
    AdventureMapLevelSelector& map = *AdventureMapLevelSelector::Instance();
    PlayTheFireworksCardFromTheBackpack(
        *map.inventoryActivator, *map.inventory, [] { return AdventureMapLevelSelector::Instance()->EnableInputs(); },
        "Fireworks_CardOnTheAdventureMap");
}

TEST_F(FireworksTest, TheRewardScreenShootsFiftyRocketsAndLeavesAfterFiftyThreeSeconds) {
    Game::Instance()->ActivateModule(SceneName::FireworksReward, true);
    WaitUntil([] { return static_cast<bool>(GameModule::FindModule<FireworksReward>()); }, "the fireworks");
    const Ref<FireworksReward> reward = GameModule::FindModule<FireworksReward>();
    // Six seconds give six or seven rockets, about one a second. The 46 seconds that follow reach
    // second 52, when all fifty are shot but the screen is still on.
    harness.Run(6);
    harness.SaveScreenshot("Fireworks_Reward");
    EXPECT_GE(reward->RocketsShot(), 6);
    EXPECT_LE(reward->RocketsShot(), 7);
    harness.Run(46);
    ASSERT_TRUE(GameModule::FindModule<FireworksReward>()) << "still on at 52 s";
    EXPECT_EQ(reward->RocketsShot(), 50);
    harness.Run(2);
    // At 54 seconds the module may still be found while the next one is loading, and that counts
    // as gone too.
    EXPECT_FALSE(GameModule::FindModule<FireworksReward>() && !Game::IsLoadingNextModule()) << "gone after 53 s";
}

}
}
