/*
 * Plays the shop as a child would, by taps, drags and keys, and checks the grid of cards, the
 * buying panel, the inventory, the figures on the street and how the street is drawn. The fixture
 * holds the harness, the player session and the opened screen; two subclasses run at other window
 * shapes, and free functions hold the scenarios that several shapes share. A typical case writes
 * coins or cards into the progress before the scene starts, waits until the tiles are filled, and
 * then lets time run after each input so that the animations can end. Results are read from the
 * widgets and from the progress, and some of them again after saving and restarting.
 */
#include "economy/shop/ShopScreen.h"
#include "avatar/AvatarColors.h"
#include "avatar/PlayerAvatarSettings.h"
#include "avatar/customization/ColorChoosers.h"
#include "devtools/robots/Robot.h"
#include "economy/PlayerInventory.h"
#include "economy/cards/Card.h"
#include "economy/cards/CardsMap.h"
#include "economy/cards/WearableItemCard.h"
#include "economy/effects/ColorUnlockEffect.h"
#include "economy/inventory/InventoryActivator.h"
#include "economy/inventory/InventoryCard.h"
#include "economy/inventory/InventoryContents.h"
#include "economy/inventory/InventoryEquipPopup.h"
#include "economy/inventory/InventoryHandler.h"
#include "economy/shop/ShopCard.h"
#include "economy/shop/ShopContents.h"
#include "economy/shop/ShopScreenAvatar.h"
#include "economy/shop/ShowCardSelector.h"
#include "engine/animation/Animator.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/canvas/widgets/ScrollView.h"
#include "engine/canvas/widgets/Toggle.h"
#include "engine/input/EventSystem.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/FramePacing.h"
#include "engine/render/Rendering.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/mesh/MeshRenderer.h"
#include "engine/routine/Time.h"
#include "engine/scene/Scenes.h"
#include "engine/text/CanvasLabel.h"
#include "player/records/PlayerDataSaver.h"
#include "shell/RobotClicks.h"
#include "shell/settings/GameSettings.h"
#include "support/game/PlayerFixture.h"
#include "support/game/ScreenCheck.h"
#include "support/game/Wardrobe.h"
#include "ui/controls/ScreenSwitches.h"
#include "ui/menus/MenuManager.h"
#include "ui/visuals/scenery/TravellingBackdrop.h"

#include <fmt/format.h>

namespace WendraGame {
namespace {

using CardState = ShowCardSelector::CardState;

// Base of the cases at 1280 by 720. Cases that need the grid call Open(), which fills `shop`;
// until then that reference is empty.
class ShopScreenTest : public testing::Test {
protected:
    // The window size goes to the harness as it is built, so another shape needs a subclass and
    // cannot be set by the test's body.
    explicit ShopScreenTest(int width = 1280, int height = 720) : harness(width, height) {}

    // Asks the session at each call and keeps no reference, so checks after SaveAndRestart() read
    // the progress the session has then.
    PlayerProgress& progress() const { return *session.player->progress(); }

    // The order matters: the save comes first, so that the changes made so far are on disk when
    // the session starts again.
    void SaveAndRestart() {
        PlayerDataSaver::Instance().SaveToDisk();
        session.Restart();
    }

    // Starts the screen and waits until its last tile is filled. It has to return void, as
    // ASSERT_TRUE leaves a function by a plain return.
    void Open() {
        harness.StartScene("ShopScreen");
        // The module is looked up anew at each try, because the scene may not have made it yet; a
        // null result just means waiting on.
        ASSERT_TRUE(harness.RunUntil([] {
            const Ref<ShopScreen> shop = GameModule::FindModule<ShopScreen>();
            return shop && shop->shopContents->AllCardsLoaded();
        }));
        harness.Run(0.5);
        // Taken again at each call, so a case that opens the shop twice works with the second
        // screen and not with the one that is gone.
        shop = GameModule::FindModule<ShopScreen>();
    }

    // Goes by the order of the grid and passes over hidden tiles, which a click could not reach.
    // The result is null when no wearable is showing.
    Ref<ShopCard> FirstWearable() const {
        for (const Ref<ShopCard>& tile : shop->shopContents->CurrentCards())
            if (tile->GetCard()->Category() == CardCategory::WEARABLE && tile->sceneObject->ActiveInHierarchy())
                return tile;
        return nullptr;
    }

    // Members are built in this order and destroyed in reverse: the harness exists before the
    // session and outlasts both it and the reference to the screen.
    Harness harness;
    PlayerSession session;
    Ref<ShopScreen> shop;
};

// A 4:3 window, where the grid is wider than its view and has to scroll.
class SquareShopScreen : public ShopScreenTest {
protected:
    SquareShopScreen() : ShopScreenTest(1024, 768) {}
};

// A 20:9 window, wide enough for the whole grid to fit, so it has nothing to scroll.
class WideShopScreen : public ShopScreenTest {
protected:
    WideShopScreen() : ShopScreenTest(1600, 720) {}
};

/// Owns the hair and the cap, opens the inventory on the wearables, and puts on the one given.
void WearFromThePopup(Harness& harness, PlayerSession& session, int32_t cardID, ColorChooserType chooser,
                      const std::string& screenshot) {
    const auto owned = PlayerInventory::Of(*session.player->progress());
    // Both cards are owned whichever is to be worn, so the inventory shows more than one wearable
    // and the tile must be found by its card id.
    for (const int32_t id : {2003, 2010})
        owned->AddCard(CardsMap::Instance().GetCardInfo(id));
    session.player->progress()->SetSetting(ProgressID::playerInventory, owned);
    harness.StartScene("ShopScreen");
    harness.Run(2);
    const Ref<ShopScreen> shop = GameModule::FindModule<ShopScreen>();
    harness.Click("AvatarButton");
    harness.Run(0.3);
    Ref<InventoryItem> tile;
    for (const Ref<InventoryItem>& item : shop->inventory->CurrentItems())
        if (item->GetCard()->prefabID == cardID) tile = item;
    // The loop leaves the reference empty if no tile has the id, and the next line goes through
    // it.
    ASSERT_TRUE(tile);
    harness.Click(tile->sceneObject);
    // The popup ignores taps while it grows, so the switch may be clicked only after this wait.
    harness.Run(0.4);
    const Ref<InventoryEquipPopup> popup = shop->inventory->equipPopup;
    const Ref<SceneObject> colours = popup->sceneObject->FindChild("Content/ColorRow");
    // The row of colours belongs to a worn item: it is hidden now, while the item is off, and
    // shown after the switch.
    EXPECT_FALSE(colours->ActiveSelf());
    harness.Click(popup->EquipToggle()->sceneObject);
    harness.Run(0.5);
    EXPECT_TRUE(tile->CardEquipped());
    EXPECT_TRUE(colours->ActiveSelf());
    // The chooser follows the kind of item: card 2003 is expected to bring the hair colours, card
    // 2010 the clothes colours.
    EXPECT_EQ(colours->GetComponent<ConfigurableColorChooser>()->colorChooserType, chooser);
    harness.SaveScreenshot(screenshot);
}

/// How far right on the screen the travelling trader reaches, cap and all, in pixels.
float TraderReach(const ShopScreen& shop) {
    // Projects every vertex of her shown meshes onto the screen and keeps the largest x. With no
    // mesh showing the result stays at minus infinity.
    const Ref<Camera> camera = Camera::Main();
    float reach = -Math::INFINITE;
    for (const Ref<MeshRenderer>& part : shop.shopKeeper->GetComponentsInChildren<MeshRenderer>()) {
        // The vertices are taken from the mesh in its present pose, so a lean changes the result;
        // a part without such a mesh, switched off or hidden, does not count.
        const Mesh* mesh = part->PosedMesh();
        if (!mesh || !part->Enabled() || !part->sceneObject->ActiveInHierarchy()) continue;
        // Vertices are local to their part. The fourth component of 1 lets the matrix apply the
        // part's position as well as its turn and size.
        const Mat4& toWorld = part->transform->LocalToWorld();
        for (const Vec3& vertex : mesh->vertices)
            reach = std::max(reach, camera->WorldToScreenPoint(Vec3(toWorld * Vec4(vertex, 1))).x);
    }
    return reach;
}

/// The travelling trader, cap and all, stands clear of the first column of cards, which are drawn over her, however
/// far she leans.
void ExpectTheTraderClearOfTheCards(Harness& harness, const std::string& screenshot) {
    harness.StartScene("ShopScreen");
    ASSERT_TRUE(harness.RunUntil([] {
        const Ref<ShopScreen> shop = GameModule::FindModule<ShopScreen>();
        return shop && shop->shopContents->AllCardsLoaded();
    }));
    const Ref<ShopScreen> shop = GameModule::FindModule<ShopScreen>();
    ASSERT_TRUE(shop->shopKeeper->ActiveInHierarchy());
    // The left edge of the leftmost tile showing. Taking the minimum makes the result independent
    // of the order of the tiles.
    float cardsBegin = Math::INFINITE;
    for (const Ref<ShopCard>& tile : shop->shopContents->CurrentCards())
        if (tile->sceneObject->ActiveInHierarchy())
            cardsBegin = std::min(cardsBegin, ScreenRectOf(*tile->GetComponent<RectTransform>()).x);
    float traderEnd = -Math::INFINITE;
    // Two breaths, in which she leans to either side once.
    for (int look = 0; look < 40; look++) {
        harness.Run(0.25);
        traderEnd = std::max(traderEnd, TraderReach(*shop));
    }
    harness.SaveScreenshot(screenshot);
    EXPECT_LT(traderEnd, cardsBegin) << "the trader reaches under the first cards";
}

/// A figure sets off only for a target farther than about 0.32, so it may stop that far short of a target that
/// creeps away from it.
constexpr float WALKED_CLOSE = 0.32f;

/// Drags slowly, calling `eachFrame` in every frame of it.
void SlowDrag(Harness& harness, Vec2 from, Vec2 to, const std::function<void()>& eachFrame) {
    // Presses at `from`, moves in thirty equal parts and lets go at `to`. A drag of 200 pixels
    // moves a little under 7 pixels a frame.
    harness.MouseDown(from);
    // Counting starts at 1 because the pointer is at `from` already, and ends at 30, where the
    // fraction is exactly 1.
    for (int frame = 1; frame <= 30; ++frame) {
        // The divisor is a float on purpose of the result: with whole numbers the fraction would
        // be 0 until the last frame and the drag a single jump.
        harness.MoveMouse(Math::Lerp(from, to, frame / 30.0f));
        eachFrame();
    }
    harness.MouseUp();
}

/// By pointer: the figure looks at a tapped card and catches it when it is bought; dragging the grid walks it along
/// the stall with the camera, as far as the grid scrolls, and dragging back walks it home. A grid that fits its view
/// neither scrolls nor moves the figure.
void LookWalkAndCatch(Harness& harness, PlayerSession& session, bool gridScrolls, const std::string& screenshot) {
    // The coins are there before the scene starts, so that the card tapped below can be bought.
    session.player->progress()->ChangeCoinCount(100);
    harness.StartScene("ShopScreen");
    ASSERT_TRUE(harness.RunUntil([] {
        const Ref<ShopScreen> shop = GameModule::FindModule<ShopScreen>();
        return shop && shop->shopContents->AllCardsLoaded();
    }));
    harness.Run(0.5);
    const Ref<ShopScreen> shop = GameModule::FindModule<ShopScreen>();
    const Ref<SceneObject> walker = harness.Find("ShopAvatar");
    const Ref<AvatarSyncWithScrollBar> sync = walker->GetComponent<AvatarSyncWithScrollBar>();
    const Ref<Animator> animator = harness.Find("ShopAvatar/Figure")->GetComponentInChildren<Animator>();
    const Ref<Camera> camera = Camera::Main();
    // Both starting places are noted before any input; the later checks measure the walk and the
    // camera's offset against them.
    const Vec3 home = walker->transform->Position();
    const Vec3 cameraHome = camera->transform->Position();
    const Ref<SceneObject> target = harness.Find("AvatarTarget");
    const Ref<ShopButtonScroll> arrows = harness.Find("Arrows")->GetComponent<ShopButtonScroll>();
    // Only a grid wider than its view offers the right arrow. The left one is hidden in either
    // case, as the grid starts at its beginning.
    ASSERT_EQ(sync->CanScroll(), gridScrolls);
    EXPECT_EQ(arrows->rightButton->ActiveSelf(), gridScrolls);
    EXPECT_FALSE(arrows->leftButton->ActiveSelf());

    const Ref<ShopCard> tile = shop->shopContents->CurrentCards()[2];
    harness.Click(tile->sceneObject);
    harness.Run(0.3);
    // The point the eyes look at lies in the world and the tile on the canvas, so both are turned
    // into screen pixels and may differ by 2.
    const Vec3 eyes = camera->WorldToScreenPoint(harness.Find("ShopAvatar/EyeTarget")->transform->Position());
    const Vec2 tilePoint = harness.ScreenPointOf(tile->sceneObject);
    EXPECT_NEAR(eyes.x, tilePoint.x, 2) << "the eyes turn to the tapped card";
    EXPECT_NEAR(eyes.y, tilePoint.y, 2);
    harness.Click("BuyButton");
    harness.Run(0.2);
    // Shortly after the purchase the animator may still be blending, with the catch as its next
    // state and not yet its current one, so either counts.
    EXPECT_TRUE(animator->CurrentState().IsName("CatchCard") || animator->NextState().IsName("CatchCard"));
    harness.Run(1.5);
    EXPECT_TRUE(animator->CurrentState().IsName("Idle"));

    const Vec2 middle = harness.ScreenPointOf(shop->scrollPanel->sceneObject);
    float fastest = 0;
    // The greatest speed over the whole drag is kept, because the figure may stand again by the
    // time the pointer is released.
    SlowDrag(harness, middle, middle - Vec2(200, 0), [&] { fastest = std::max(fastest, animator->GetFloat("Speed")); });
    const float position = shop->scrollPanel->HorizontalPosition();
    // With nothing to scroll, figure and camera must be exactly where they began, with no
    // tolerance. The walk checked further down does not apply, so the function ends here.
    if (!gridScrolls) {
        harness.Run(1);
        EXPECT_EQ(walker->transform->Position(), home);
        EXPECT_EQ(camera->transform->Position(), cameraHome);
        harness.SaveScreenshot(screenshot);
        return;
    }
    EXPECT_GT(position, 0.05f);
    EXPECT_GT(sync->ScrollSize(), 0);
    // The target's x is the scroll size times the scroll position, which runs from 0 to 1: with a
    // size of 4 and a position of 0.25 it would stand at 1.
    EXPECT_NEAR(target->transform->Position().x, sync->ScrollSize() * position, 0.001f)
        << "the figure's target goes with the scroll at once";
    EXPECT_GT(fastest, 0.1f) << "the figure walks after it";
    harness.Run(2);
    // The scroll position is read again after the wait, as the grid may have moved on since the
    // release; the value read earlier could give the wrong goal.
    const float goal = home.x + sync->ScrollSize() * shop->scrollPanel->HorizontalPosition();
    EXPECT_GT(walker->transform->Position().x, home.x + 0.1f);
    EXPECT_NEAR(walker->transform->Position().x, goal, WALKED_CLOSE);
    // The difference between the two x values stays what it was at the start, so the camera moves
    // by just as much as the figure does.
    EXPECT_FLOAT_EQ(camera->transform->Position().x - walker->transform->Position().x, cameraHome.x - home.x)
        << "the camera goes with the child";
    EXPECT_TRUE(arrows->leftButton->ActiveSelf());
    harness.SaveScreenshot(screenshot);

    // Dragging back by 300 after 200 forward goes past the beginning, so the grid must come to
    // rest at 0 and not short of it.
    SlowDrag(harness, middle, middle + Vec2(300, 0), [] {});
    harness.Run(2.5);
    EXPECT_NEAR(shop->scrollPanel->HorizontalPosition(), 0, 0.001f);
    EXPECT_NEAR(walker->transform->Position().x, home.x, WALKED_CLOSE);
}

TEST_F(ShopScreenTest, TheChildLooksAtTappedCardsWalksAlongTheStallAndCatchesWhatItBuys) {
    LookWalkAndCatch(harness, session, true, "ShopScreenWalked");
}

TEST_F(SquareShopScreen, TheChildWalksAlongTheStallOnASquareScreen) {
    LookWalkAndCatch(harness, session, true, "ShopScreenWalkedSquare");
}

// The third shape takes the other branch of the shared steps: looking and catching work as before,
// but the drag moves nothing.
TEST_F(WideShopScreen, AGridThatFitsKeepsTheChildInPlace) {
    LookWalkAndCatch(harness, session, false, "ShopScreenWalkedWide");
}

// The weights live in TestRobotClickable marks: an equal share for each tile of the shop, and for
// the exit button one value while the inventory is closed and a higher one while it is open.
TEST_F(ShopScreenTest, TheRobotWeighsTilesByTheirNumberAndTheWayOutOfAnOpenInventoryMost) {
    const auto owned = PlayerInventory::Of(progress());
    // The coin bag is there twice, so that the number of cards owned, 3, differs from the number
    // of kinds, 2.
    for (const int32_t id : {900802926, 900802926, 5001})
        owned->AddCard(CardsMap::Instance().GetCardInfo(id));
    progress().SetSetting(ProgressID::playerInventory, owned);
    Open();
    const std::vector<Ref<ShopCard>>& tiles = shop->shopContents->CurrentCards();
    ASSERT_GT(tiles.size(), 1u);
    // With n tiles each weighs 1/n, so together they weigh 1 however many cards the shop offers.
    for (const Ref<ShopCard>& tile : tiles)
        EXPECT_FLOAT_EQ(tile->GetComponent<TestRobotClickable>()->ClickProbability, 1.0f / tiles.size());

    const Ref<TestRobotClickable> exit = shop->exitButton->GetComponent<TestRobotClickable>();
    ASSERT_TRUE(exit);
    // Compares the raw pointers: the activator must hand out the very mark that sits on the exit
    // button, since it is the one whose weight changes.
    EXPECT_EQ(shop->inventoryActivator->GetExitButtonRobot().Get(), exit.Get());
    EXPECT_FLOAT_EQ(exit->ClickProbability, 0.3f);
    harness.Click("InventoryButton");
    harness.Run(0.3);
    ASSERT_TRUE(shop->inventoryActivator->IsInventoryOpen());
    EXPECT_FLOAT_EQ(exit->ClickProbability, 1.0f);
    // Three owned cards of two kinds: each new tile weighs a third.
    ASSERT_EQ(shop->inventory->CurrentItems().size(), 2u);
    // The two tiles together weigh 2/3, which is less than the 1.0 of the way out.
    for (const Ref<InventoryItem>& item : shop->inventory->CurrentItems())
        EXPECT_FLOAT_EQ(item->GetComponent<TestRobotClickable>()->ClickProbability, 1.0f / 3);

    harness.Click("BackButton");
    harness.Run(0.3);
    EXPECT_FALSE(shop->inventoryActivator->IsInventoryOpen());
    EXPECT_FLOAT_EQ(exit->ClickProbability, 0.3f);
    // Opening and closing have set the weight more than once by now; a mark added at each change
    // would show up in this count.
    EXPECT_EQ(shop->exitButton->GetComponents<TestRobotClickable>().size(), 1u) << "found again, not added twice";

    // An object that has no mark yet gets one.
    const Ref<SceneObject> unmarked = SceneObject::Create("Unmarked");
    RobotClicks::SetProbability(unmarked, 0.25f);
    ASSERT_TRUE(unmarked->GetComponent<TestRobotClickable>());
    EXPECT_FLOAT_EQ(unmarked->GetComponent<TestRobotClickable>()->ClickProbability, 0.25f);
}

// The scene text holds just two buttons: one names its shop itself, the other leaves the choice to
// the screen. Both must end in the same ShopScreen with different contents.
TEST_F(ShopScreenTest, AShopButtonOpensItsShopAndTheToggleTheShopOfTheScreen) {
    constexpr const char* BUTTONS = R"(
- template: GUI/UIHolder
- name: Canvas
  Canvas: {}
  children:
    - name: Shoes
      RectTransform: {at: [-200, 0], size: 120}
      Image: {}
      Button: {onClick: [{call: OpenShop}]}
      ShopButton: {shopInventoryPrefab: "res:shops/ShoesShop"}
    - name: Toggle
      RectTransform: {at: [200, 0], size: 120}
      Image: {}
      Button: {onClick: [{call: OnClick}]}
      ShopScreenToggle: {}
)";
    // Each pair is the button to tap and the contents expected: the name alone, without the folder
    // that stands before it in the scene text.
    for (const auto& [button, shopName] : {std::pair{"Shoes", "ShoesShop"}, std::pair{"Toggle", "ClothesShop"}}) {
        SCOPED_TRACE(button);
        // Started anew in each round, because the round before left this scene for the shop.
        harness.StartSceneText(BUTTONS);
        harness.Step();
        harness.Click(button);
        ASSERT_TRUE(harness.RunUntil([] {
            const Ref<ShopScreen> opened = GameModule::FindModule<ShopScreen>();
            return opened && opened->shopContents->AllCardsLoaded();
        }));
        EXPECT_EQ(GameModule::FindModule<ShopScreen>()->shopContents->InventoryPrefabName(), shopName);
        harness.Click("BackButton");
        // The back button takes some frames to leave, so the round ends only when another scene is
        // active.
        ASSERT_TRUE(harness.RunUntil([] { return Scenes::Active()->name != "ShopScreen"; }));
    }
}

// A press reports at once and a tap only on release: after MouseDown the counts are 1 press and 0
// taps, and after MouseUp there is 1 tap.
TEST_F(ShopScreenTest, TheGridsAreaPassesOnTapsAndPresses) {
    harness.StartSceneText(R"(
- name: Canvas
  Canvas: {}
  children:
    - {name: Area, RectTransform: {size: 300}, Image: {}, ShopScrollPanel: {}}
)");
    harness.Step();
    const Ref<ShopScrollPanel> area = FindComponent<ShopScrollPanel>();
    int taps = 0;
    int presses = 0;
    area->pointerClickEvent.Add([&] { ++taps; });
    area->pointerDownEvent.Add([&] { ++presses; });
    harness.MouseDown(harness.ScreenPointOf(area->sceneObject));
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(taps, 0);
    harness.MouseUp();
    EXPECT_EQ(taps, 1);
}

TEST_F(ShopScreenTest, TappingAndBuyingAWearableTakesItsPriceOnceAndKeepsIt) {
    progress().ChangeCoinCount(100);
    Open();
    harness.SaveScreenshot("ShopScreen");
    const Ref<ShopCard> tile = FirstWearable();
    ASSERT_TRUE(tile);
    // Price and card id are copied before the purchase, because the checks after the restart can
    // no longer rely on the tile.
    const int32_t price = tile->Price();
    const int32_t cardID = tile->GetCard()->prefabID;
    EXPECT_FALSE(tile->TooExpensive());

    harness.Click(tile->sceneObject);
    harness.Run(0.6);
    EXPECT_EQ(shop->cardSelector->State(), CardState::VISIBLE);
    EXPECT_EQ(shop->cardSelector->SelectedShopCard(), tile);
    harness.SaveScreenshot("ShopScreenCardShown");

    // Taps as fast as a child can: the first buys, the rest find the panel on its way out or the card owned.
    const Vec2 buy = harness.ScreenPointOf(harness.Find("BuyButton"));
    // No time is run between the taps. If two of them bought, the coins would be short by twice
    // the price and the card would be listed twice.
    for (int tap = 0; tap < 6; tap++) {
        harness.Click(buy);
    }
    harness.Run(1.5);
    EXPECT_EQ(progress().CoinCount(), 100 - price);
    EXPECT_TRUE(tile->SoldOut());
    EXPECT_EQ(std::ranges::count(PlayerInventory::Of(progress())->GetCardPrefabIDsList(), cardID), 1);
    EXPECT_EQ(shop->cardSelector->State(), CardState::HIDDEN);
    harness.SaveScreenshot("ShopScreenBought");

    // Shown again, the sold card cannot be bought.
    harness.Click(tile->sceneObject);
    harness.Run(0.6);
    EXPECT_FALSE(harness.Find("BuyButton")->GetComponent<Button>()->IsInteractable());
    // Escape closes the shown card and goes no further: the active scene must still be the shop.
    harness.Press(KeyCode::Escape);
    harness.Run(0.5);
    EXPECT_EQ(Scenes::Active()->name, "ShopScreen");
    EXPECT_EQ(shop->cardSelector->State(), CardState::HIDDEN);

    // What was bought and paid is read again from the restarted session, once for the card and
    // once for the coins.
    SaveAndRestart();
    EXPECT_EQ(std::ranges::count(PlayerInventory::Of(progress())->GetCardPrefabIDsList(), cardID), 1);
    EXPECT_EQ(progress().CoinCount(), 100 - price);
}

// While the panel closes and then turns to a newly tapped card, its buy button still shows the card before: a tap on
// it then buys neither card, not the new one that the child has not been shown.
TEST_F(ShopScreenTest, ATapOnBuyWhileThePanelTurnsToAnotherCardBuysNothing) {
    // The shop opens without coins; they are added once the two prices are known.
    Open();
    // Tiles that a tap reaches, the cheapest first.
    const auto tappable = [&] {
        std::vector<Ref<ShopCard>> tiles;
        for (const Ref<ShopCard>& tile : shop->shopContents->CurrentCards()) {
            if (!tile->sceneObject->ActiveInHierarchy() || tile->SoldOut()) continue;
            // A tile may be active and still lie under something else or outside the view, so a
            // ray at its centre decides whether a tap reaches it.
            const std::vector<PointerHit> hits = EventSystem::RaycastAll(harness.ScreenPointOf(tile->sceneObject));
            // The front hit can be a part inside the tile, so its owner is looked up among the
            // parents and compared with the tile itself.
            if (!hits.empty() && hits.front().object && hits.front().object->GetComponentInParent<ShopCard>() == tile)
                tiles.push_back(tile);
        }
        // The stable sort keeps tiles of equal price in the order of the grid, so the choice below
        // is the same on each run.
        std::ranges::stable_sort(tiles, {}, [](const Ref<ShopCard>& tile) { return tile->Price(); });
        return tiles;
    };
    ASSERT_GE(tappable().size(), 2u);
    // With at least two tiles, first and last are different ones: the cheapest is shown, the
    // dearest tapped afterwards.
    const Ref<ShopCard> shown = tappable().front(), tapped = tappable().back();
    // Enough for either card. A tap that bought one would go through and show in the coins; it
    // could not fail merely for want of money.
    const int32_t coins = std::max(shown->Price(), tapped->Price());
    progress().ChangeCoinCount(coins);
    harness.Run(0.2);
    harness.Click(shown->sceneObject);
    harness.Run(0.6);
    ASSERT_EQ(shop->cardSelector->State(), CardState::VISIBLE);
    const Ref<Button> buy = harness.Find("BuyButton")->GetComponent<Button>();
    ASSERT_TRUE(buy->IsInteractable());

    // Escape, the tap on the other card and the tap on the button follow each other with no Run()
    // between them, which keeps the panel in the middle of closing.
    harness.Press(KeyCode::Escape);
    harness.Click(tapped->sceneObject);
    ASSERT_EQ(shop->cardSelector->SelectedShopCard(), tapped);
    ASSERT_NE(shop->cardSelector->State(), CardState::VISIBLE) << "the panel is still closing";
    harness.Click(buy->sceneObject);
    harness.Run(1.5);
    // Coins and owned cards are both checked, so neither a charge without a card nor a card
    // without a charge can pass.
    EXPECT_EQ(progress().CoinCount(), coins);
    const std::vector<int32_t> owned = PlayerInventory::Of(progress())->GetCardPrefabIDsList();
    EXPECT_EQ(std::ranges::count(owned, tapped->GetCard()->prefabID), 0);
    EXPECT_EQ(std::ranges::count(owned, shown->GetCard()->prefabID), 0);
    EXPECT_EQ(shop->cardSelector->State(), CardState::VISIBLE);
    EXPECT_EQ(shop->cardSelector->SelectedShopCard(), tapped) << "shown at last, and buyable now";
}

TEST_F(ShopScreenTest, ABoughtWearableIsWornFromTheInventoryAndStaysOn) {
    progress().ChangeCoinCount(100);
    Open();
    // With nothing owned the row of avatar buttons offers no button; the purchase below brings the
    // one that is clicked afterwards.
    EXPECT_FALSE(harness.Find("AvatarButtons")->GetComponentInChildren<Button>());
    const Ref<ShopCard> tile = FirstWearable();
    ASSERT_TRUE(tile);
    // Taken from the card before the purchase. It is asked about the avatar settings twice, once
    // after the switch and once after the restart.
    const Ref<WearableItemCard> wearable = tile->GetCard()->GetComponent<WearableItemCard>();
    harness.Click(tile->sceneObject);
    harness.Run(0.6);
    harness.Click("BuyButton");
    harness.Run(1.5);

    const Ref<SceneObject> menuButton = harness.Find("MenuButton");
    harness.Click("AvatarButton");
    harness.Run(0.3);
    const Ref<InventoryHandler> inventory = shop->inventory;
    EXPECT_EQ(inventory->CurrentTab(), BaseInventory::InventoryTab::Wearables);
    // Fatal, as the lines below take the item at index 0; the bought wearable is the only card on
    // this tab.
    ASSERT_EQ(inventory->CurrentItems().size(), 1u);
    // While the inventory is open its button is lit and the pause button gives way to the back button.
    const Ref<SceneObject> highlight = harness.Find("AvatarButton")->FindChild("Highlight");
    EXPECT_TRUE(highlight->ActiveSelf());
    EXPECT_FALSE(menuButton->ActiveSelf());
    EXPECT_TRUE(harness.Find("BackButton")->ActiveSelf());
    // The tile opens the equip popup, whose switch puts the item on; a second tap within its growth is ignored.
    harness.Click(inventory->CurrentItems()[0]->sceneObject);
    const Ref<InventoryEquipPopup> popup = inventory->equipPopup;
    ASSERT_TRUE(popup->sceneObject->ActiveInHierarchy());
    EXPECT_FALSE(popup->EquipToggle()->IsOn());
    harness.Run(0.4);
    harness.SaveScreenshot("InventoryWearable");
    harness.Click(popup->EquipToggle()->sceneObject);
    harness.Run(0.5);
    EXPECT_TRUE(popup->EquipToggle()->IsOn());
    // The switch must agree with three other places: the avatar settings, the tile's own state and
    // the tile's colour.
    EXPECT_TRUE(wearable->HasItemsEquipped(*session.player->avatarSettings()));
    EXPECT_TRUE(inventory->CurrentItems()[0]->CardEquipped());
    EXPECT_EQ(inventory->CurrentItems()[0]->GetComponent<Image>()->color, inventory->CurrentItems()[0]->equippedColor);
    harness.SaveScreenshot("InventoryWorn");

    // Escape hides the popup first, and then closes the inventory.
    harness.Press(KeyCode::Escape);
    harness.Run(0.4);
    EXPECT_FALSE(popup->sceneObject->ActiveInHierarchy());
    EXPECT_TRUE(shop->inventoryActivator->IsInventoryOpen());
    harness.Press(KeyCode::Escape);
    harness.Run(0.3);
    EXPECT_FALSE(shop->inventoryActivator->IsInventoryOpen());
    EXPECT_TRUE(menuButton->ActiveSelf());
    EXPECT_FALSE(highlight->ActiveSelf());
    EXPECT_EQ(Scenes::Active()->name, "ShopScreen");
    // The stall is looked up to show that closing the inventory has led back to the shop and not
    // out of it.
    EXPECT_TRUE(harness.Find("Shelf"));

    // The avatar settings are fetched from the session again, so the answer comes from what was
    // saved.
    SaveAndRestart();
    EXPECT_TRUE(wearable->HasItemsEquipped(*session.player->avatarSettings()));
}

TEST_F(WideShopScreen, TooFewCoinsLeaveTheBuyButtonOffAndTheCoinsAtZero) {
    Open();
    harness.SaveScreenshot("ShopScreenWide");
    const Ref<ShopCard> tile = FirstWearable();
    ASSERT_TRUE(tile);
    EXPECT_TRUE(tile->TooExpensive());
    harness.Click(tile->sceneObject);
    harness.Run(0.6);
    EXPECT_FALSE(harness.Find("BuyButton")->GetComponent<Button>()->IsInteractable());
    // Called directly, past the disabled button: BuyCard itself has to refuse, leaving the coins
    // at 0 and not below, and the card out of the inventory.
    shop->BuyCard(tile);
    EXPECT_EQ(progress().CoinCount(), 0);
    EXPECT_FALSE(PlayerInventory::Of(progress())->HasCard(tile->GetCard()->prefabID));
    harness.SaveScreenshot("ShopScreenWideCard");

    // Coins that arrive now turn the price tag back at once.
    progress().ChangeCoinCount(tile->Price());
    EXPECT_FALSE(tile->TooExpensive());

    // Buying at once with Shift charges for an owned permanent card only the first time.
    shop->CardInstaBuy(tile);
    shop->CardInstaBuy(tile);
    EXPECT_EQ(progress().CoinCount(), 0);
    EXPECT_TRUE(PlayerInventory::Of(progress())->HasCard(tile->GetCard()->prefabID));
}

TEST_F(ShopScreenTest, ABoughtColourPopsUpInItsColourAndIsUnlocked) {
    progress().ChangeCoinCount(100);
    Open();
    Ref<ShopCard> tile;
    // The loop runs on after a match, so the last unlockable colour showing is the one taken.
    for (const Ref<ShopCard>& candidate : shop->shopContents->CurrentCards())
        if (candidate->GetCard()->GetCardInfo().isColorUnlock() && candidate->sceneObject->ActiveInHierarchy())
            tile = candidate;
    ASSERT_TRUE(tile);
    // Read from the card's icon before the purchase, to be compared with the colour of the effect.
    const Color color = tile->GetCard()->GetComponent<CardIconColor>()->iconColor;
    harness.Click(tile->sceneObject);
    harness.Run(0.6);
    harness.Click("BuyButton");
    harness.Run(0.4);
    // The effect lives for a short while only: it is there 0.4 seconds after the tap, and 1.5
    // seconds later its object is gone and this reference tests false.
    const Ref<SceneObject> effect = harness.Find("ColorUnlockEffect");
    EXPECT_EQ(effect->GetComponentInChildren<ColorUnlockEffect>()->GetColor(), color);
    harness.SaveScreenshot("ColorUnlockEffect");
    harness.Run(1.5);
    EXPECT_FALSE(effect);
    EXPECT_EQ(session.player->avatarColors()->UnlockedNonDefaultColorsCount(), 1);
}

TEST_F(ShopScreenTest, TheCardBeingUsedIsThePressedOneWhateverIsTappedWhileItTurns) {
    constexpr int32_t COIN_BAG = 900802926;
    constexpr int32_t GIANT = 5001;
    const auto owned = PlayerInventory::Of(progress());
    owned->AddCard(CardsMap::Instance().GetCardInfo(COIN_BAG));
    owned->AddCard(CardsMap::Instance().GetCardInfo(GIANT));
    progress().SetSetting(ProgressID::playerInventory, owned);
    Open();
    harness.Click("InventoryButton");
    harness.Run(0.3);
    const Ref<InventoryHandler> inventory = shop->inventory;
    ASSERT_EQ(inventory->CurrentItems().size(), 2u);
    // Searches afresh at each call, so it does not depend on the order of the tiles or on earlier
    // references to them.
    const auto tileOf = [&](int32_t cardID) {
        for (const Ref<InventoryItem>& item : inventory->CurrentItems())
            if (item->GetCard()->prefabID == cardID) return item;
        // The empty Ref is spelled out because both returns of the lambda must have the same
        // deduced type; a plain nullptr would not compile.
        return Ref<InventoryItem>();
    };
    // Each tile's colour tells what kind of card it is.
    for (const auto& [cardID, color] :
         {std::pair{COIN_BAG, tileOf(COIN_BAG)->usableCardColor}, std::pair{GIANT, tileOf(GIANT)->mapCardColor}})
        EXPECT_EQ(tileOf(cardID)->GetComponent<Image>()->color, color) << cardID;
    EXPECT_NE(tileOf(COIN_BAG)->GetComponent<Image>()->color, tileOf(GIANT)->GetComponent<Image>()->color);
    harness.Click(tileOf(COIN_BAG)->sceneObject);
    harness.Run(0.3);
    harness.Click("UseButton");
    harness.Run(0.2);
    // This state is what the next steps need: the card must still be turning when the other tile
    // is tapped and the use is asked for again.
    EXPECT_TRUE(inventory->AnimatingCard());
    harness.Click(tileOf(GIANT)->sceneObject);
    // Called directly as a second press of the use button; like the tap on the other tile, it must
    // leave the selection at the coin bag.
    inventory->HandleCardUseButtonClicked();
    EXPECT_EQ(inventory->SelectedItem()->GetCard()->prefabID, COIN_BAG);
    // Neither the back button nor Escape leaves in the middle of the turn.
    const Ref<Button> back = harness.Find("BackButton")->GetComponent<Button>();
    EXPECT_FALSE(back->interactable);
    EXPECT_FALSE(back->GetComponent<ExitModule>()->Enabled()) << "it only closes the inventory while that is open";
    harness.Click("BackButton");
    harness.Press(KeyCode::Escape);
    EXPECT_TRUE(shop->inventoryActivator->IsInventoryOpen());
    harness.Run(1.2);
    EXPECT_FALSE(inventory->AnimatingCard());
    EXPECT_GT(progress().CoinCount(), 0);
    // The whole list is compared: one bag is used up, and the giant card, tapped in the meantime,
    // is still there.
    EXPECT_EQ(PlayerInventory::Of(progress())->GetCardPrefabIDsList(), std::vector<int32_t>{GIANT});
    // Once the turn is over the back button works again. Its first click closes the inventory, and
    // only then is its way out of the shop enabled.
    EXPECT_TRUE(back->interactable);
    harness.Click("BackButton");
    harness.Run(0.3);
    EXPECT_FALSE(shop->inventoryActivator->IsInventoryOpen());
    EXPECT_TRUE(back->GetComponent<ExitModule>()->Enabled());
    EXPECT_EQ(Scenes::Active()->name, "ShopScreen");
}

TEST_F(SquareShopScreen, WornHairOffersTheHairColours) {
    WearFromThePopup(harness, session, 2003, ColorChooserType::Hair, "InventoryPopupSquare");
}

TEST_F(WideShopScreen, AWornCapOffersTheClothesColours) {
    WearFromThePopup(harness, session, 2010, ColorChooserType::Clothes, "InventoryPopupWide");
}

// Run at all three window shapes, since the place of the first column of cards on the screen
// depends on the shape.
TEST_F(ShopScreenTest, TheTraderStandsClearOfTheCards) {
    ExpectTheTraderClearOfTheCards(harness, "ShopScreenTrader");
}

TEST_F(SquareShopScreen, TheTraderStandsClearOfTheCards) {
    ExpectTheTraderClearOfTheCards(harness, "ShopScreenTraderSquare");
}

TEST_F(WideShopScreen, TheTraderStandsClearOfTheCards) {
    ExpectTheTraderClearOfTheCards(harness, "ShopScreenTraderWide");
}

// In a window only what changed is drawn: a trader who swayed without pause, and clouds that drifted behind the
// stall, had the shop drawn anew on most beats of ten a second while the child chose.
TEST_F(ShopScreenTest, AtRestTheTraderLeansOnlyAsSheBreathesSoTheShopIsDrawnAnewOnAFewFrames) {
    // Counts two things over the same frames: how often her outline moves and how often the pacer
    // asks for a drawing.
    Open();
    // One whole frame comes first, as the loop afterwards draws only the areas that changed.
    Rendering::DrawFrame();
    FramePacer pacer;
    int drawn = 0, traderMoved = 0;
    float reach = TraderReach(*shop), nearest = reach, farthest = reach;
    // Two of her breaths, in which she leans to either side once.
    for (int frame = 0; frame < 9 * 60; frame++) {
        harness.Step();
        const float now = TraderReach(*shop);
        // Compares exactly, so the slightest movement against the frame before adds 1.
        traderMoved += now != reach;
        reach = now;
        nearest = std::min(nearest, now);
        farthest = std::max(farthest, now);
        // Her reach is measured before this line, so that movement on frames that are not drawn
        // counts too.
        if (!pacer.ShouldDraw(Time::realTime)) continue;
        // The changed areas are handed to the drawing first, and only then is the pacer told that
        // the frame is done.
        Rendering::DrawFrame(pacer.ChangedAreas());
        pacer.Drawn(Time::realTime);
        drawn++;
    }
    EXPECT_GT(farthest - nearest, 2) << "she leans from side to side";
    EXPECT_LE(traderMoved, 12) << "in the steps of her breath, not on every frame";
    // 40 of 540 frames is about one in thirteen.
    EXPECT_LE(drawn, 40) << "of 540 frames: the two figures breathe and blink";
}

// While the child chooses and buys, the landscape and the stall, blended over the whole screen, are shown from one
// picture of the view with the figures drawn over it, as the street drawn whole shows them. While the child walks
// along the stall with the camera, they draw themselves, and once the child stands again the picture is back.
// While the child chooses and buys, the frame starts from a picture of the landscape and the stall; while the child
// walks along the stall, from a picture of the landscape alone, which goes along with the camera. Either way it shows
// what the street drawn whole shows.
TEST_F(ShopScreenTest, TheStreetShownFromItsStillPicturesLooksAsDrawnWholeAtRestAndWhileTheChildWalks) {
    // A purchase comes first, so that the pictures are compared in a shop that has been used and
    // then left alone for a second.
    progress().ChangeCoinCount(100);
    Open();
    harness.Click(FirstWearable()->sceneObject);
    harness.Run(0.3);
    harness.Click("BuyButton");
    harness.Run(1);

    const Ref<SceneObject> street = harness.Find("StillStreet");
    const Ref<TravellingBackdrop> landscape = street->GetComponent<TravellingBackdrop>();
    Camera& camera = *Camera::Main();
    // Everything drawn by itself, the landscape's layers too.
    const auto drawnWhole = [&] {
        // Remembers which layers were on, switches them all on for the picture and puts each back
        // by its index. Without that the frames that follow would draw layers which the still
        // picture already stands for.
        std::vector<bool> shown;
        for (const Ref<SpriteRenderer>& layer : landscape->layers) {
            shown.push_back(layer->Enabled());
            layer->SetEnabled(true);
        }
        const Picture whole = ScreenshotDrawnWhole(camera);
        for (size_t i = 0; i < shown.size(); i++)
            landscape->layers[i]->SetEnabled(shown[i]);
        return whole;
    };
    // Names what the camera's still picture stands for: nothing if there is none, the landscape if
    // it is the backdrop's own picture for this camera, and the street otherwise.
    const auto standsFor = [&] {
        if (!camera.stillBackground) return std::string("nothing");
        return std::string(camera.stillBackground == landscape->PictureFor(camera) ? "the landscape" : "the street");
    };
    // Both a 4:3 and a 16:9 size are tried, so the picture has to be right again after the window
    // changes.
    for (const Resolution size : {Resolution{800, 600}, Resolution{1280, 720}}) {
        SCOPED_TRACE(fmt::format("{}x{}", size.width, size.height));
        Screen::SetResolution(size.width, size.height, false);
        // The first frame finds what the machine draws with, and so how well it can draw.
        Rendering::DrawFrame();
        for (int look = 0; look < 3; look++) {
            harness.Run(0.5);
            ASSERT_EQ(standsFor(), "the street") << "look " << look;
            // Taken before drawnWhole() switches the layers, so it shows the frame as the player
            // sees it.
            const Picture shown = Rendering::Screenshot();
            // Differences of up to 3 are let pass as rounding; not one pixel may differ by more.
            EXPECT_EQ(PixelsDifferingByMoreThan(shown, drawnWhole(), 3), 0) << "look " << look;
        }
    }

    const float home = camera.transform->Position().x;
    harness.Click("RightArrow");
    // The walk does not begin at once, so the checks wait until the camera has really moved, with
    // a limit of 5.
    ASSERT_TRUE(harness.RunUntil([&] { return camera.transform->Position().x > home + 0.05f; }, 5));
    for (int frame = 0; frame < 4; frame++) {
        const float before = camera.transform->Position().x;
        harness.Step();
        // Fatal, because the landscape's picture is expected only while the camera moves; a
        // standing frame would rightly show the street's.
        ASSERT_GT(camera.transform->Position().x, before) << "the child stood still at frame " << frame;
        EXPECT_EQ(standsFor(), "the landscape") << "frame " << frame;
        EXPECT_FALSE(camera.draws) << "the street's picture stood for the stall while the camera walked";
        const Picture shown = Rendering::Screenshot();
        EXPECT_EQ(PixelsDifferingByMoreThan(shown, drawnWhole(), 3), 0) << "frame " << frame;
    }
    harness.Run(2);
    EXPECT_EQ(standsFor(), "the street") << "the street's picture is back once the child stands";
    EXPECT_EQ(PixelsDifferingByMoreThan(Rendering::Screenshot(), drawnWhole(), 3), 0);
}

TEST_F(ShopScreenTest, TheTraderKeepsTheStallOnlyWhereTheShopComesToTheChild) {
    Open();
    // The second half means something only if the trader was there under the first setting, so the
    // starting value is asserted.
    ASSERT_EQ(GameSettings::shopSettings.shopSystem, ShopSettings::ShopSystemType::AppearingShopkeeper);
    EXPECT_TRUE(shop->shopKeeper->ActiveInHierarchy());
    // Changed between two openings: the screen is started again to take the setting up, and `shop`
    // then refers to the new one.
    GameSettings::shopSettings.shopSystem = ShopSettings::ShopSystemType::MultipleShops;
    Open();
    EXPECT_FALSE(shop->shopKeeper->ActiveSelf());
}

TEST_F(ShopScreenTest, LeavingWhileTheTilesAreFilledStopsFillingThem) {
    // Not Open(), which would wait for the last tile; two steps leave the grid partly filled, as
    // the next check confirms.
    harness.StartScene("ShopScreen");
    harness.Step(2);
    const Ref<ShopContents> grid = GameModule::FindModule<ShopScreen>()->shopContents;
    EXPECT_FALSE(grid->AllCardsLoaded());
    harness.StartScene("DeskLevelSelector");
    harness.Run(2);
    // The reference turns false once the grid has gone with its scene. Two seconds have passed by
    // then, time in which any filling still under way would have logged its message.
    EXPECT_FALSE(grid);
    EXPECT_EQ(harness.CountLogged("filling a shop tile"), 0);
}

TEST_F(SquareShopScreen, TheArrowsScrollTheGridAndLeavingGoesBackToLevelChoice) {
    const auto owned = PlayerInventory::Of(progress());
    owned->AddCard(CardsMap::Instance().GetCardInfo(900802926));
    progress().SetSetting(ProgressID::playerInventory, owned);
    Open();

    // A coin bag from the inventory is used there and leaves it.
    harness.Click("InventoryButton");
    harness.Run(0.3);
    // One bag, one tile. Using it must empty the owned cards and the grid alike.
    ASSERT_EQ(shop->inventory->CurrentItems().size(), 1u);
    harness.Click(shop->inventory->CurrentItems()[0]->sceneObject);
    harness.Run(0.3);
    harness.SaveScreenshot("InventorySquare");
    harness.Click("UseButton");
    harness.Run(1.2);
    EXPECT_GT(progress().CoinCount(), 0);
    EXPECT_TRUE(PlayerInventory::Of(progress())->GetCardList().empty());
    EXPECT_TRUE(shop->inventory->CurrentItems().empty());
    harness.Click("BackButton");
    harness.Run(0.3);
    EXPECT_FALSE(shop->inventoryActivator->IsInventoryOpen());

    harness.SaveScreenshot("ShopScreenSquare");
    harness.Click("RightArrow");
    harness.Run(1);
    // The arrow is clicked once and given a second; a position above 0.05 shows that the grid has
    // left its beginning.
    EXPECT_GT(shop->scrollPanel->HorizontalPosition(), 0.05f);
    harness.SaveScreenshot("ShopScreenSquareScrolled");
    // The small pause menu turns the screen's buttons off until it closes; the cheat adds exactly 1000 coins.
    harness.Click("MenuButton");
    harness.Run(0.5);
    EXPECT_TRUE(MenuManager::Instance()->InMenus());
    // Opening the menu turns the inputs off and closing it turns them on again, so both states are
    // checked around the Escape.
    EXPECT_FALSE(shop->EnableInputs());
    harness.SaveScreenshot("ShopScreenMenu");
    harness.Press(KeyCode::Escape);
    harness.Run(0.5);
    EXPECT_FALSE(MenuManager::Instance()->InMenus());
    EXPECT_TRUE(shop->EnableInputs());
    // Noted just before the cheat, because the used bag has already added coins.
    const int coins = progress().CoinCount();
    shop->ProcessModuleCheat();
    EXPECT_EQ(progress().CoinCount(), coins + 1000);

    harness.Click("BackButton");
    EXPECT_TRUE(harness.RunUntil([] { return Scenes::Active()->name != "ShopScreen"; }));
}

/// Owns three coin bags and a giant card, opens the cards tab, uses a bag by pointer and looks at the empty tabs.
void UseABagFromOwnedCards(Harness& harness, PlayerSession& session, const std::string& screenshot) {
    constexpr int32_t COIN_BAG = 900802926;
    constexpr int32_t GIANT = 5001;
    PlayerProgress& progress = *session.player->progress();
    const auto owned = PlayerInventory::Of(progress);
    // The giant card stands between the bags, which tells grouping by kind from mere order: four
    // cards give a bag tile with 3 and a giant tile with 1. Using a bag takes the first one,
    // leaving giant, bag, bag, so the two tiles change places and the bag shows 2.
    for (const int32_t id : {COIN_BAG, GIANT, COIN_BAG, COIN_BAG})
        owned->AddCard(CardsMap::Instance().GetCardInfo(id));
    progress.SetSetting(ProgressID::playerInventory, owned);
    harness.StartScene("ShopScreen");
    harness.Run(2);
    const Ref<ShopScreen> shop = GameModule::FindModule<ShopScreen>();
    harness.Click("InventoryButton");
    harness.Run(0.3);
    const Ref<InventoryHandler> inventory = shop->inventory;
    const Ref<SceneObject> grid = inventory->inventoryContents->sceneObject;
    // One tile for each kind, in the order each first occurs; a kind owned more than once shows how many.
    ASSERT_EQ(inventory->CurrentItems().size(), 2u);
    const Ref<InventoryItem> bags = inventory->CurrentItems()[0];
    EXPECT_EQ(bags->GetCard()->prefabID, COIN_BAG);
    EXPECT_EQ(bags->CardCount(), 3);
    EXPECT_TRUE(bags->cardCountObj->ActiveSelf());
    EXPECT_EQ(bags->cardCountText->text, "3");
    // A single card shows no number.
    EXPECT_FALSE(inventory->CurrentItems()[1]->cardCountObj->ActiveSelf());
    // The first card is shown large, and only a card usable here offers its button.
    EXPECT_EQ(inventory->SelectedItem(), bags);
    EXPECT_TRUE(inventory->selectedCard->sceneObject->ActiveInHierarchy());
    EXPECT_TRUE(inventory->selectedCard->EnableSelecting());
    EXPECT_EQ(inventory->selectedCard->header->text, bags->GetCard()->TranslatedTitle());
    EXPECT_FALSE(inventory->sceneObject->FindChild("PetCorner")->ActiveSelf());
    // The tabs stand on a bar as wide as the inventory and as tall as they are with some room, above which the tiles
    // keep to themselves.
    const Ref<RectTransform> bar = harness.Find("Inventory/BottomBar")->GetComponent<RectTransform>();
    const Ref<RectTransform> tabs = harness.Find("Inventory/BottomBar/Tabs")->GetComponent<RectTransform>();
    // The bar is to stand 26 units higher than the tabs it carries, whatever the window's shape.
    EXPECT_FLOAT_EQ(bar->Height(), tabs->Height() + 26);
    EXPECT_FLOAT_EQ(bar->Width(), inventory->sceneObject->GetComponent<RectTransform>()->Width());
    // Corner 0 is at the bottom of a tile and corner 1 at the top of the bar, so no tile may reach
    // down into the bar.
    for (const Ref<InventoryItem>& item : inventory->CurrentItems())
        EXPECT_GE(item->GetComponent<RectTransform>()->WorldCorners()[0].y, bar->WorldCorners()[1].y);
    harness.SaveScreenshot(screenshot);

    // The number of tile objects is noted now and compared after the use and after the change of
    // tabs; it must not grow.
    const size_t tiles = grid->Children().size();
    harness.Click("UseButton");
    // This moment lies within the turn, when the face of the card is hidden; one more second
    // brings the turn to its end.
    harness.Run(0.6);
    EXPECT_FALSE(inventory->selectedCard->ShowCardContent()) << "the card shows its back while it turns";
    harness.Run(1.0);
    EXPECT_FALSE(inventory->AnimatingCard());
    // The giant card is now the first owned, so it comes first.
    ASSERT_EQ(inventory->CurrentItems().size(), 2u);
    EXPECT_EQ(inventory->CurrentItems()[0]->GetCard()->prefabID, GIANT);
    EXPECT_EQ(inventory->CurrentItems()[1]->CardCount(), 2);
    EXPECT_EQ(grid->Children().size(), tiles) << "tiles are reused";
    EXPECT_GT(progress.CoinCount(), 0);

    // A tab without cards chooses nothing, so the cards tab's button is not offered there.
    harness.Click("Inventory/BottomBar/Tabs/WearablesTab");
    harness.Run(0.3);
    EXPECT_TRUE(inventory->CurrentItems().empty());
    EXPECT_FALSE(inventory->SelectedItem());
    // The tile objects stay in the grid for later use, so an empty tab means that all of them are
    // hidden.
    for (const Ref<SceneObject>& child : grid->Children())
        EXPECT_FALSE(child->ActiveSelf());
    EXPECT_FALSE(inventory->selectedCard->sceneObject->ActiveInHierarchy());
    EXPECT_TRUE(inventory->sceneObject->FindChild("PetCorner")->ActiveSelf());
    harness.Click("Inventory/BottomBar/Tabs/CardsTab");
    harness.Run(0.3);
    // Coming back chooses the first tile again, although the empty tab had cleared the selection.
    EXPECT_EQ(inventory->SelectedItem(), inventory->CurrentItems()[0]);
    EXPECT_EQ(grid->Children().size(), tiles);
}

TEST_F(ShopScreenTest, TheInventorysOwnFigureTriesACrownOnAndOffWhileTheStreetsFigureStepsAside) {
    Open();
    // Asserted because the next line dereferences it to hand it to the shared wardrobe steps.
    ASSERT_TRUE(shop->inventoryActivator);
    TryOnTheCrown(harness, progress(), *shop->inventoryActivator, "Shop_Wardrobe");
}

TEST_F(ShopScreenTest, OwnedCardsShowOneTileForEachKindAndAUsedBagLeavesOneFewer) {
    UseABagFromOwnedCards(harness, session, "InventoryCards");
}

// The same steps at a narrower window; the checks on the bar and the tiles are the ones that
// depend on the shape.
TEST_F(SquareShopScreen, OwnedCardsFitTheSquareScreen) {
    UseABagFromOwnedCards(harness, session, "InventoryCardsSquare");
}

TEST_F(WideShopScreen, OwnedCardsFitTheWideScreen) {
    UseABagFromOwnedCards(harness, session, "InventoryCardsWide");
}

}
}
