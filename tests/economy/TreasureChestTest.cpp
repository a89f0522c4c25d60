#include "economy/cards/TreasureChest.h"
#include "devtools/robots/Robot.h"
#include "economy/PlayerInventory.h"
#include "economy/cards/Card.h"
#include "economy/cards/CardsMap.h"
#include "economy/stickers/StickerBook.h"
#include "engine/base/Random.h"
#include "engine/canvas/widgets/Button.h"
#include "support/game/PlayerFixture.h"
#include "ui/menus/MenuManager.h"

namespace WendraGame {
namespace {

constexpr const char* CHEST_SCENE = R"(
- template: GUI/UIHolder
- {name: Camera, tag: MainCamera, position: [0, 0, -10], Camera: {orthographic: true}}
- name: Landscape
  Canvas: {mode: Camera, planeDistance: 20, sortingLayer: Background}
  children: [{template: GUI/SkyAndHills}]
- name: Page
  Canvas: {}
  children:
    - {template: Prefabs/TreasureChest, RectTransform: {at: [0, -140]}}
)";

class Treasure : public PlayerFixture {
protected:
    void Open() {
        harness.StartSceneText(CHEST_SCENE, "Treasure");
        harness.Run(1);
        chest = harness.Find("TreasureChest")->GetComponent<TreasureChest>();
        chest->ClosedListeners.Add([this](Ref<TreasureChest>) { closed++; });
        harness.SaveScreenshot("TreasureChest");
        harness.Click("TreasureChest/Back");
        harness.Run(2.5);
    }

    std::vector<Ref<TreasureCard>> Tiles() const {
        return chest->CardsMenu()->cardsHolder->GetComponentsInChildren<TreasureCard>();
    }

    bool CloseShown() const {
        const Ref<Button> close = chest->CardsMenu()->closeButton;
        return close->sceneObject->ActiveInHierarchy() && close->IsInteractable();
    }

    Ref<TreasureChest> chest;
    int closed = 0;
};

TEST_F(Treasure, TheCloseButtonWaitsForEveryCardAndTheCardsReachTheInventory) {
    Open();
    ASSERT_TRUE(chest->CardsMenu());
    const std::vector<Ref<TreasureCard>> tiles = Tiles();
    ASSERT_GE(tiles.size(), 1u);
    harness.SaveScreenshot("TreasureChestDealt");
    EXPECT_FALSE(CloseShown());
    harness.Press(KeyCode::Escape);
    harness.Run(0.3);
    EXPECT_TRUE(MenuManager::Instance()->InMenus());

    for (size_t i = 0; i < tiles.size(); i++) {
        EXPECT_FALSE(CloseShown()) << i;
        harness.Click(tiles[i]->GetButton()->sceneObject);
        harness.Run(0.6);
    }
    EXPECT_TRUE(CloseShown());
    harness.SaveScreenshot("TreasureChestTurned");

    // Stickers act when turned and wait in the book; the other cards go to the inventory.
    std::vector<int32_t> dealt;
    size_t stickers = 0;
    for (const Ref<Card>& card : chest->Cards()) {
        if (card->prefabID != 0)
            dealt.push_back(card->prefabID);
        else
            stickers++;
    }
    harness.Click(chest->CardsMenu()->closeButton->sceneObject);
    ASSERT_TRUE(harness.RunUntil([this] { return closed == 1; }, 5));
    EXPECT_FALSE(MenuManager::Instance()->InMenus());
    SaveAndRestart();
    EXPECT_EQ(PlayerInventory::Of(progress())->GetCardPrefabIDsList(), dealt);
    EXPECT_EQ(StickerBook::Of(progress())->PendingStickers().size(), stickers);
}

TEST_F(Treasure, AnOpenedChestIsNoLongerOfferedToTheRobots) {
    Open();
    const Ref<TestRobotClickable> mark = harness.Find("TreasureChest/Back")->GetComponent<TestRobotClickable>();
    ASSERT_TRUE(mark);
    EXPECT_EQ(mark->ClickProbability, 0);
}

TEST_F(Treasure, ARunThatEndsBeforeClosingLeavesTheChestUnclaimed) {
    Open();
    for (const Ref<TreasureCard>& tile : Tiles())
        harness.Click(tile->GetButton()->sceneObject);
    harness.Run(1);
    SaveAndRestart();
    EXPECT_EQ(closed, 0);
    EXPECT_TRUE(PlayerInventory::Of(progress())->GetCardPrefabIDsList().empty());
}

TEST_F(Treasure, AHandHoldsTheFixedCardsFirstAndNeverMoreThanItsCount) {
    const Ref<TreasureCardsMenu> menu = SceneObject::Create("Menu")->AddComponent<TreasureCardsMenu>();
    const Ref<Card> crown = CardsMap::Instance().GetCard(CardsMap::Instance().FindCardInfoByName("Crown"));
    const Ref<Card> cap = CardsMap::Instance().GetCard(CardsMap::Instance().FindCardInfoByName("Cap"));
    const Ref<Card> bow = CardsMap::Instance().GetCard(CardsMap::Instance().FindCardInfoByName("Bow"));
    int colors = 0;
    for (int opening = 0; opening < 200; opening++) {
        const std::vector<Ref<Card>> two =
            menu->PrepareCards({.predeterminedCards = {crown, cap, bow}, .totalCards = 2});
        ASSERT_GE(two.size(), 2u);
        EXPECT_EQ(two[0], crown);
        EXPECT_EQ(two[1], cap);
        if (two.size() == 3) {
            EXPECT_TRUE(two[2]->GetCardInfo().isColorUnlock());
            colors++;
        }
        const std::vector<Ref<Card>> one = menu->PrepareCards({.totalCards = 0, .moneyCardID = 0});
        EXPECT_TRUE(one.size() == 1 || (one.size() == 2 && one[0]->GetCardInfo().isColorUnlock()));
    }
    EXPECT_GT(colors, 2);
    EXPECT_LT(colors, 35);
}

}
}
