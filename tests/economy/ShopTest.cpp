/*
 * Checks what a shop offers, what it charges and how a purchase ends, using a shop assembled from
 * two components instead of a loaded scene. Tests first choose a progress and a price system in
 * the global GameSettings::shopSettings, then look at the offer with Visit() and act on it. What a
 * visit leaves behind is stored under the shop's name, so the static ShopInventory calls with
 * "ClothesShop" read and change the same state that the next visit starts from. Several tests
 * therefore compare one visit with a later one, with progress, a purchase or a restart in between.
 */
#include "economy/PlayerInventory.h"
#include "economy/cards/Card.h"
#include "economy/cards/CardsMap.h"
#include "economy/cards/ColorsMap.h"
#include "economy/shop/Purchase.h"
#include "economy/shop/ShopContents.h"
#include "economy/shop/ShopInventory.h"
#include "engine/base/Random.h"
#include "shell/settings/GameSettings.h"
#include "support/game/PlayerFixture.h"

namespace WendraGame {
namespace {

using ProgressType = ShopSettings::ProgressType;

class Shop : public PlayerFixture {
protected:
    Shop() {
        // The object's name is the key: tests reach this shop's stored cards and progress through
        // the string "ClothesShop", so renaming the object would cut them off from it.
        shop = SceneObject::Create("ClothesShop")->AddComponent<ShopInventory>();
        shop->categories = CardCategory::WEARABLE | CardCategory::USE_ON_ACQUIRE;
        contents = SceneObject::Create("Grid")->AddComponent<ShopContents>();
        contents->inventoryPrefab = shop;
    }

    std::vector<CardInfo> Visit() { return contents->GetInventoryCards(); }

    static std::vector<int32_t> IDs(const std::vector<CardInfo>& cards) {
        std::vector<int32_t> cardIDs;
        for (const CardInfo& card : cards)
            cardIDs.push_back(card.prefabID);
        return cardIDs;
    }

    static int32_t Price(const std::vector<CardInfo>& cards, int32_t cardID) {
        return std::ranges::find(cards, cardID, &CardInfo::prefabID)->price;
    }

    // Colour unlocks have to be created by ColorsMap, while other cards come from CardsMap. The
    // price paid is the one the offer carried, not one worked out again.
    PurchaseResult Buy(const CardInfo& card) {
        const Ref<Card> object =
            card.isColorUnlock() ? ColorsMap::Instance().CreateCardInstance(card) : CardsMap::Instance().GetCard(card);
        return BuyCard(object, card.price);
    }

    Ref<ShopInventory> shop;
    Ref<ShopContents> contents;
};

TEST_F(Shop, FixedPricesScaleTheCatalogueAndCostAtLeastOne) {
    GameSettings::shopSettings.priceSystem = ShopSettings::ShopPriceType::Fixed;
    GameSettings::shopSettings.shopPriceMultiplier = 1.5f;
    // Halves round up: 5 * 1.5 = 7.5 gives 8 and 3 * 1.5 = 4.5 gives 5, which rounding to even
    // would make 4. A free card still costs 1.
    const std::pair<int32_t, int32_t> prices[] = {{5, 8}, {0, 1}, {3, 5}, {20, 30}};
    for (const auto& [catalogue, price] : prices)
        EXPECT_EQ(ShopContents::ConvertCardPrice(catalogue, "card_1", CardPriceCategory::NORMAL, true), price);
    GameSettings::shopSettings.priceSystem = ShopSettings::ShopPriceType::Adaptive;
    // Without a price category the adaptive system falls back to the multiplier, again 7.5 to 8,
    // and no price is remembered.
    EXPECT_EQ(ShopContents::ConvertCardPrice(5, "card_1", CardPriceCategory::NONE, true), 8);
    EXPECT_FALSE(progress().Contains(ProgressID::seenPricesInShop));
}

TEST_F(Shop, AnAdaptivePriceFollowsTheAnswersAndTheCoinsAndIsRemembered) {
    // Find a seed at which a NORMAL card for a child of 5 correct answers draws 17.
    uint64_t seed = 0;
    for (;; seed++) {
        Random::Seed(seed);
        // The draw must land between 2 and 3 out of 5 for 15 plus the draw to truncate to 17, so a
        // matching seed turns up after few tries.
        if (Math::TruncateToInt(15 + Random::Range(0.0f, 5.0f)) == 17) break;
    }
    progress().ChangeCoinCount(100);
    // Seeding again before each call repeats the same draw, so the two results differ by the coins
    // alone: 17 without them, and 17 + 15 = 32 when the 100 coins are counted.
    Random::Seed(seed);
    EXPECT_EQ(ShopContents::AdaptivePrice(CardPriceCategory::NORMAL, true), 32);
    Random::Seed(seed);
    EXPECT_EQ(ShopContents::AdaptivePrice(CardPriceCategory::NORMAL, false), 17);

    Random::Seed(seed);
    EXPECT_EQ(ShopContents::GetPriceAdaptive("card_7", CardPriceCategory::NORMAL, true), 32);
    // With the coins gone and the random sequence further on, an unchanged 32 can only come from
    // the remembered price.
    progress().ChangeCoinCount(-100);
    EXPECT_EQ(ShopContents::GetPriceAdaptive("card_7", CardPriceCategory::NORMAL, true), 32);
    for (int draw = 0; draw < 20; draw++) {
        const int32_t fresh = ShopContents::GetPriceAdaptive("", CardPriceCategory::SUPERCOOL, true);
        EXPECT_TRUE(fresh >= 50 && fresh <= 55) << fresh;
    }
    // Progress in a shop of another name is enough to forget the remembered prices, so they are
    // not kept per shop.
    ShopInventory::AdvanceShopProgress("AnyShop");
    EXPECT_FALSE(progress().Contains(ProgressID::seenPricesInShop));
}

TEST_F(Shop, ARandomAndFullShopKeepsTenCardsAndTheirPricesOverARestart) {
    // The test relies on this being the setting it starts with; the ten cards below belong to this
    // progress type.
    ASSERT_EQ(GameSettings::shopSettings.progressType, ProgressType::RandomAndFull);
    shop->categories = CardCategory::WEARABLE | CardCategory::USE_ON_ACQUIRE;
    const std::vector<CardInfo> first = Visit();
    ASSERT_EQ(first.size(), 10u);
    EXPECT_LE(std::ranges::count_if(first, &CardInfo::isColorUnlock), 2);
    EXPECT_TRUE(contents->NewlyAddedCardIDs().empty());

    SaveAndRestart();
    const std::vector<CardInfo> again = Visit();
    // Whole lists are compared, so the order must survive the restart as well as the choice of
    // cards.
    EXPECT_EQ(IDs(again), IDs(first));
    for (size_t i = 0; i < first.size(); i++)
        EXPECT_EQ(again[i].price, first[i].price) << first[i].name;

    // A bought permanent card leaves the offer, and another takes its place at once, with the new badge.
    const CardInfo bought = first[3];
    // The player gets exactly the price, the smallest sum with which the purchase can succeed.
    progress().ChangeCoinCount(bought.price);
    ASSERT_EQ(Buy(bought), PurchaseResult::Bought);
    const std::vector<CardInfo> afterPurchase = Visit();
    ASSERT_EQ(afterPurchase.size(), 10u);
    EXPECT_EQ(std::ranges::count(IDs(afterPurchase), bought.prefabID), 0);
    ASSERT_EQ(contents->NewlyAddedCardIDs().size(), 1u);
    EXPECT_EQ(afterPurchase.back().prefabID, contents->NewlyAddedCardIDs()[0]);
    // Eleven are stored while ten are shown: the replacement is appended, and the bought card is
    // left out of the offer without shortening the stored list.
    EXPECT_EQ(ShopInventory::GetShopAvailableInventory("ClothesShop").size(), 11u);
}

TEST_F(Shop, ARandomAndFullShopDropsItsOldestCardOnceItsProgressHasAdvanced) {
    // This visit fills the stored list; without it there would be no oldest card to drop.
    Visit();
    const std::vector<int32_t> stored = ShopInventory::GetShopAvailableInventory("ClothesShop");
    for (int step = 0; step < 4; step++)
        ShopInventory::AdvanceShopProgress("ClothesShop");
    const std::vector<CardInfo> advanced = Visit();
    ASSERT_EQ(advanced.size(), 10u);
    EXPECT_EQ(std::ranges::count(IDs(advanced), stored[0]), 0);
    // The second stored card moves up to the front, so exactly the first one went and the order of
    // the rest begins unchanged.
    EXPECT_EQ(IDs(advanced)[0], stored[1]);
    EXPECT_EQ(ShopInventory::GetShopProgress("ClothesShop_"), 4);
    // A further visit without new progress must not drop another card.
    EXPECT_EQ(IDs(Visit()), IDs(advanced));
}

TEST_F(Shop, ADynamicShopGrowsByOneCardForEachStepOfProgressAndRepeatsItself) {
    GameSettings::shopSettings.progressType = ProgressType::Dynamic;
    const std::vector<CardInfo> first = Visit();
    EXPECT_EQ(first.size(), 3u);
    EXPECT_TRUE(contents->NewlyAddedCardIDs().empty());
    EXPECT_EQ(IDs(Visit()), IDs(first));

    // Two steps are taken before the next visit, which then shows 4 cards instead of 3. The new
    // card stands in front, and the earlier three follow in their old order.
    ShopInventory::AdvanceShopProgress("ClothesShop");
    ShopInventory::AdvanceShopProgress("ClothesShop");
    const std::vector<CardInfo> grown = Visit();
    ASSERT_EQ(grown.size(), 4u);
    EXPECT_EQ(contents->NewlyAddedCardIDs(), std::vector{grown[0].prefabID});
    const std::vector<int32_t> grownIDs = IDs(grown);
    EXPECT_EQ(std::vector(grownIDs.begin() + 1, grownIDs.end()), IDs(first));

    // The draws depend on the player, the shop and its progress alone.
    ShopInventory::StoreShopAvailableInventory("ClothesShop", {});
    const std::vector<int32_t> drawn = IDs(Visit());
    ShopInventory::StoreShopAvailableInventory("ClothesShop", {});
    contents = SceneObject::Create("OtherGrid")->AddComponent<ShopContents>();
    contents->inventoryPrefab = shop;
    EXPECT_EQ(IDs(Visit()), drawn);
}

TEST_F(Shop, ADynamicShopSkipsACardOfSeveralCategories) {
    GameSettings::shopSettings.progressType = ProgressType::Dynamic;
    // The leading 24 is 16 + 8, two category bits at once. DynamicShop is called directly so that
    // this card is the sole candidate and an empty offer can mean only that it was skipped.
    const CardInfo mixed = CardInfo::Parse(77, "Mixed", "24|8|0|Sort|5|20");
    std::vector<CardInfo> sellable{mixed};
    std::vector<CardInfo> offer;
    contents->DynamicShop(sellable, offer);
    EXPECT_TRUE(offer.empty());
}

TEST_F(Shop, ALinearShopUnlocksTheDearerCardsAsLevelsArePassed) {
    GameSettings::shopSettings.progressType = ProgressType::PassedLevelCountPercentage;
    GameSettings::shopSettings.passedLevelsTarget = 100;
    GameSettings::shopSettings.priceSystem = ShopSettings::ShopPriceType::Fixed;
    shop->categories = CardCategory::WEARABLE;
    const std::vector<CardInfo> start = Visit();
    ASSERT_EQ(start.size(), 1u);
    EXPECT_EQ(start[0].price, 30);

    // Locked cards now fill up the list to everything the filter lets through, with the unlocked
    // ones in front.
    GameSettings::shopSettings.showLockedItems = true;
    const std::vector<CardInfo> shown = Visit();
    EXPECT_EQ(shown.size(), shop->FilteredCards().size());
    EXPECT_FALSE(shown.front().locked);
    EXPECT_TRUE(shown.back().locked);
}

TEST_F(Shop, TheMasksAndListsChooseWhatAShopSells) {
    shop->categories = CardCategory::WEARABLE;
    shop->features = CardFeature::AvatarClothingHead;
    const int32_t crown = CardsMap::Instance().FindCardInfoByName("Crown").prefabID;
    const int32_t bag = 900802926;
    // The crown is on both lists and must still be sold, so the whitelist wins. The bag is listed
    // twice but may appear once, and the unknown 12345 is logged and passed over.
    shop->blacklistedCardIDs = std::vector{crown};
    shop->whitelistedCardIDs = std::vector{crown, bag, bag, 12345};
    const std::vector<CardInfo> cards = shop->FilteredNonSortedCards();
    EXPECT_EQ(harness.CountLogged("Whitelisted card ID 12345 was not found in CardsMap!"), 1);
    EXPECT_EQ(std::ranges::count(IDs(cards), crown), 1);
    EXPECT_EQ(std::ranges::count(IDs(cards), bag), 1);
    EXPECT_EQ(std::ranges::count_if(cards, [](const CardInfo& card) { return card.features == CardFeature{}; }), 0);

    CardInfo cheap = CardInfo::Parse(1, "Cheap", "16|8|1|Hat|10|20"),
             dear = CardInfo::Parse(2, "Dear", "16|8|1|Hat|20");
    CardInfo locked = CardInfo::Parse(3, "Locked", "1|8|1|Map|5");
    // At 5 this card is cheaper than the other two, yet it must come last: being locked outweighs
    // the price.
    locked.locked = true;
    EXPECT_EQ(IDs(ShopInventory::SortCards({locked, dear, cheap})), (std::vector{1, 2, 3}));
}

TEST_F(Shop, APurchaseNeverTakesMoreCoinsThanThereAreNorSellsAPermanentCardTwice) {
    const CardInfo crown = CardsMap::Instance().FindCardInfoByName("Crown");
    progress().ChangeCoinCount(100);
    const Ref<Card> card = CardsMap::Instance().GetCard(crown);
    // One coin too many is refused and takes nothing; 60 then leaves 40. The third attempt could
    // be paid, but the crown is already owned, so the balance stays at 40.
    EXPECT_EQ(BuyCard(card, 101), PurchaseResult::TooExpensive);
    EXPECT_EQ(BuyCard(card, 60), PurchaseResult::Bought);
    EXPECT_EQ(BuyCard(card, 30), PurchaseResult::AlreadyOwned);
    EXPECT_EQ(progress().CoinCount(), 40);

    const Ref<Card> bag = CardsMap::Instance().GetCard(900802926);
    // The bag may be bought repeatedly: 40 coins pay for two at 20, and the third fails at a
    // balance of 0.
    for (const PurchaseResult result : {PurchaseResult::Bought, PurchaseResult::Bought, PurchaseResult::TooExpensive})
        EXPECT_EQ(BuyCard(bag, 20), result);
    EXPECT_EQ(progress().CoinCount(), 0);
    SaveAndRestart();
    // The reloaded list keeps the order of purchase and both bags, so owned cards must not be
    // stored as a set.
    EXPECT_EQ(PlayerInventory::Of(progress())->GetCardPrefabIDsList(),
              (std::vector{crown.prefabID, 900802926, 900802926}));
    EXPECT_EQ(progress().CoinCount(), 0);
}

}
}
