/*
 * Drives a treasure chest through a small scene, from the click that opens it to the notice that
 * it has closed, and separately checks how hands of cards are made up. Most tests call Open, turn
 * the tiles by clicking them, click the close button and wait for the closed count to reach 1.
 * Saving and restarting then shows what really reached the player's inventory and sticker book.
 * The card, colour and sticker catalogues are shared between tests, so a test that empties or
 * shortens one puts it back.
 */
#include "economy/cards/TreasureChest.h"
#include "avatar/AvatarColors.h"
#include "devtools/robots/Robot.h"
#include "economy/PlayerInventory.h"
#include "economy/cards/Card.h"
#include "economy/cards/CardBehaviours.h"
#include "economy/cards/CardsMap.h"
#include "economy/cards/ColorsMap.h"
#include "economy/stickers/StickerBook.h"
#include "engine/base/Random.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/platform/Screen.h"
#include "engine/render/Picture.h"
#include "engine/render/Rendering.h"
#include "engine/scene/Description.h"
#include "engine/scene/SceneObject.h"
#include "support/game/PlayerFixture.h"
#include "ui/menus/MenuManager.h"

namespace WendraGame {

/// A card that breaks once `broken` is set, the way a card whose data went bad would when it is stored.
class BreakingCard : public InventoryCardBehaviour {
public:
    static void Describe(Description<BreakingCard>&) {}
    bool Use() override { return true; }
    // Throws only while the flag is set, so the same card can be dealt and turned normally and
    // then fail at the moment the chest stores it.
    CardCategory GetCategory() const override {
        if (broken) throw InvalidOperationException("This card cannot be stored");
        return CardCategory::INVENTORY;
    }
    // Static, so a test can switch it without holding the component. It outlives the scene and has
    // to be set back to false after use.
    static inline bool broken = false;
};
WENDRA_COMPONENT(BreakingCard);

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
    // Loads the scene, opens the chest and waits long enough for the cards to be dealt. The fill
    // callback runs after the scene has started but before the click, because the hand is made
    // from the contents when the chest opens. The listener is also added before the click, so no
    // closing can be missed.
    void Open(const std::function<void(TreasureContents&)>& fill = {}) {
        harness.StartSceneText(CHEST_SCENE, "Treasure");
        harness.Run(1);
        chest = harness.Find("TreasureChest")->GetComponent<TreasureChest>();
        if (fill) fill(chest->treasureContents);
        chest->ClosedListeners.Add([this](Ref<TreasureChest>) { closed++; });
        harness.SaveScreenshot("TreasureChest");
        harness.Click("TreasureChest/Back");
        harness.Run(2.5);
    }

    std::vector<Ref<TreasureCard>> Tiles() const {
        return chest->CardsMenu()->cardsHolder->GetComponentsInChildren<TreasureCard>();
    }

    // A button that is visible but does not yet accept clicks counts as not shown.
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
    // Escape must not be a way round the unturned cards: the menu has to stay open.
    harness.Press(KeyCode::Escape);
    harness.Run(0.3);
    EXPECT_TRUE(MenuManager::Instance()->InMenus());

    for (size_t i = 0; i < tiles.size(); i++) {
        // Asked again before each click, so the button may not appear while even the last tile is
        // still face down.
        EXPECT_FALSE(CloseShown()) << i;
        harness.Click(tiles[i]->GetButton()->sceneObject);
        harness.Run(0.6);
    }
    EXPECT_TRUE(CloseShown());
    harness.SaveScreenshot("TreasureChestTurned");

    // Stickers act when turned and wait in the book; the other cards go to the inventory.
    std::vector<int32_t> dealt;
    size_t stickers = 0;
    // Sticker cards carry prefab 0, which tells them apart from cards bound for the inventory. The
    // hand is read before the close button is clicked, and its order is kept because the saved
    // list is compared element by element.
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

TEST_F(Treasure, AClosedChestShowsNoneOfItsLiningAtAnyWidth) {
    harness.StartSceneText(CHEST_SCENE, "Treasure");
    harness.Run(1);
    const Ref<SceneObject> back = harness.Find("TreasureChest/Back");
    // The shapes are 4:3, 16:9 and 20:9. Naming std::pair on the first entry fixes the type for
    // the other two.
    for (const auto [width, height] : {std::pair{1024, 768}, {1280, 720}, {1600, 720}}) {
        Screen::SetResolution(width, height, false);
        harness.Run(0.3);
        harness.SaveScreenshot(fmt::format("TreasureChest_{}x{}", width, height));
        // The lining is the only purple in the scene: down the chest's middle and near its sides, none shows.
        const Picture picture = Rendering::Screenshot();
        // Worked out anew for each size, after the layout has had time to settle, because the
        // chest's place in pixels depends on the resolution.
        const int middle = static_cast<int>(harness.ScreenPointOf(back).x);
        int purple = 0;
        for (const int x : {middle - 80, middle, middle + 80})
            for (int y = 0; y < picture.height; ++y) {
                const Color32 pixel = picture.At(x, y);
                // Purple here means blue well above green and red above green too. For example
                // (120, 60, 110) counts, since 110 > 105 and 120 > 60. A sky blue such as (100,
                // 160, 230) passes the first half but not the second, as 100 < 160.
                if (pixel.b > pixel.g + 45 && pixel.r > pixel.g) ++purple;
            }
        EXPECT_EQ(purple, 0) << width << "x" << height;
    }
}

TEST_F(Treasure, AnOpenedChestIsNoLongerOfferedToTheRobots) {
    Open();
    const Ref<TestRobotClickable> mark = harness.Find("TreasureChest/Back")->GetComponent<TestRobotClickable>();
    ASSERT_TRUE(mark);
    // The mark stays on the chest's back after opening, and only its click probability drops to 0.
    EXPECT_EQ(mark->ClickProbability, 0);
}

// Turning the tiles is not enough to own the cards: the inventory is filled on closing. Only the
// inventory is compared here, since stickers already act when they are turned.
TEST_F(Treasure, ARunThatEndsBeforeClosingLeavesTheChestUnclaimed) {
    Open();
    for (const Ref<TreasureCard>& tile : Tiles())
        harness.Click(tile->GetButton()->sceneObject);
    harness.Run(1);
    SaveAndRestart();
    EXPECT_EQ(closed, 0);
    EXPECT_TRUE(PlayerInventory::Of(progress())->GetCardPrefabIDsList().empty());
}

TEST_F(Treasure, AChestWithNothingLeftToGiveShowsItsCloseButtonAtOnce) {
    // Every reward colour won, no reward item in the catalogue, no coin bag and no sticker to draw: nothing is dealt.
    for (const ColorCardInfo& color : ColorsMap::Instance().GetColors()) {
        if (!color.rewardColor) continue;
        if (color.colorType == ColorUnlockType::Hair) player().avatarColors()->UnlockHairColor(color.prefabID);
        if (color.colorType == ColorUnlockType::Clothes) player().avatarColors()->UnlockClothesColor(color.prefabID);
    }
    const std::vector<StickerInfo> stickers = StickersMap::Instance().stickers;
    StickersMap::Instance().stickers.clear();
    CardsMap::Instance().Load({});
    // Assigning the whole structure also resets the fields not named here, so no predetermined
    // card is left over from the scene.
    Open([](TreasureContents& contents) { contents = {.totalCards = 3, .moneyCardID = 0}; });
    // The hand was dealt inside Open, so the catalogues can be restored now. It happens before the
    // assertions because a failing ASSERT leaves the test at once and would skip it.
    StickersMap::Instance().stickers = stickers;
    CardsMap::Instance().Initialize(CardsMap::MAP_FILE_PATH);

    ASSERT_TRUE(chest->CardsMenu());
    EXPECT_TRUE(Tiles().empty());
    EXPECT_TRUE(CloseShown());
    harness.Press(KeyCode::Escape);
    harness.Run(0.3);
    EXPECT_TRUE(MenuManager::Instance()->InMenus());
    harness.Click(chest->CardsMenu()->closeButton->sceneObject);
    ASSERT_TRUE(harness.RunUntil([this] { return closed == 1; }, 5));
    EXPECT_FALSE(MenuManager::Instance()->InMenus());
}

TEST_F(Treasure, ACardThatCannotBeStoredCostsTheChildNoneOfTheOthers) {
    Ref<Card> crown;
    Ref<Card> cap;
    Open([&](TreasureContents& contents) {
        const Ref<Card> broken = SceneObject::Create("Broken")->AddComponent<Card>();
        broken->prefabID = 777;
        broken->sceneObject->AddComponent<BreakingCard>();
        crown = CardsMap::Instance().GetCard(CardsMap::Instance().FindCardInfoByName("Crown"));
        cap = CardsMap::Instance().GetCard(CardsMap::Instance().FindCardInfoByName("Cap"));
        // The breaking card comes first on purpose: if storing stopped at the first failure, the
        // crown and the cap behind it would be lost as well.
        contents = {.predeterminedCards = {broken, crown, cap}, .totalCards = 3, .moneyCardID = 0};
    });
    ASSERT_GE(Tiles().size(), 3u);
    for (const Ref<TreasureCard>& tile : Tiles()) {
        harness.Click(tile->GetButton()->sceneObject);
        harness.Run(0.6);
    }
    ASSERT_TRUE(CloseShown());
    // Set only after all tiles are turned, so the failure falls in the storing step that closing
    // starts. The error is announced to the harness before the click that causes it.
    BreakingCard::broken = true;
    harness.ExpectError("Error adding treasure cards to player inventory!");
    harness.Click(chest->CardsMenu()->closeButton->sceneObject);
    ASSERT_TRUE(harness.RunUntil([this] { return closed == 1; }, 5));
    BreakingCard::broken = false;
    EXPECT_FALSE(MenuManager::Instance()->InMenus());
    const std::vector<int32_t> owned = PlayerInventory::Of(progress())->GetCardPrefabIDsList();
    EXPECT_NE(std::ranges::find(owned, crown->prefabID), owned.end());
    EXPECT_NE(std::ranges::find(owned, cap->prefabID), owned.end());
    EXPECT_EQ(std::ranges::find(owned, 777), owned.end());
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
        // Three fixed cards are offered for two places, so the bow is left out. A third card can
        // only be a colour, which comes on top of the count and after the fixed cards.
        if (two.size() == 3) {
            EXPECT_TRUE(two[2]->GetCardInfo().isColorUnlock());
            colors++;
        }
        // A count of 0 still yields one card. If a colour is added, it stands ahead of that drawn
        // card.
        const std::vector<Ref<Card>> one = menu->PrepareCards({.totalCards = 0, .moneyCardID = 0});
        EXPECT_TRUE(one.size() == 1 || (one.size() == 2 && one[0]->GetCardInfo().isColorUnlock()));
    }
    // The draw is random, so the band is wide: 3 to 34 colours in 200 openings, or 1.5% to 17%.
    EXPECT_GT(colors, 2);
    EXPECT_LT(colors, 35);
}

TEST_F(Treasure, AHandNeverDealsOneStickerTwiceWhileTheCatalogueHasOthers) {
    const Ref<TreasureCardsMenu> menu = SceneObject::Create("Menu")->AddComponent<TreasureCardsMenu>();
    const std::vector<StickerInfo> catalogue = StickersMap::Instance().stickers;
    ASSERT_GE(catalogue.size(), 4u);
    const auto stickersOf = [](const std::vector<Ref<Card>>& hand) {
        std::vector<std::string> names;
        for (const Ref<Card>& card : hand)
            if (const Ref<StickerCard> sticker = card->GetComponent<StickerCard>())
                names.push_back(sticker->stickerInfo.spriteName);
        return names;
    };
    // (stickers in the catalogue, cards in the hand): with fewer stickers than cards, every one shows before any
    // repeats and the hand is still full.
    for (const auto& [kept, total] : {std::pair<size_t, int>{catalogue.size(), 4}, {4, 4}, {2, 4}}) {
        // Copies the first rows from the local catalogue, which is a separate vector and so stays
        // whole for the next round.
        StickersMap::Instance().stickers.assign(catalogue.begin(), catalogue.begin() + static_cast<long>(kept));
        for (int opening = 0; opening < 100; opening++) {
            const std::vector<Ref<Card>> hand = menu->PrepareCards({.totalCards = total, .moneyCardID = 0});
            std::vector<std::string> names = stickersOf(hand);
            EXPECT_GE(hand.size(), static_cast<size_t>(total));
            std::ranges::sort(names);
            // unique only drops equal neighbours, hence the sort. It returns the leftover tail,
            // whose start marks the end of the distinct names: a, a, b, b becomes a, b plus a
            // tail, which gives 2.
            const auto distinct =
                static_cast<size_t>(std::ranges::distance(names.begin(), std::ranges::unique(names).begin()));
            // With 2 stickers kept and 4 drawn, both must appear: min(4, 2) = 2. The number of
            // names is used rather than the hand size because a hand may also hold other cards.
            EXPECT_EQ(distinct, std::min(names.size(), kept)) << kept << " stickers, opening " << opening;
        }
    }
    StickersMap::Instance().stickers = catalogue;
}

}
}
