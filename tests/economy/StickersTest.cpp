/*
 * Checks the sticker catalogue, its pricing and the way stickers pass from a treasure chest into
 * the player's book. The catalogue and the shop settings are shared static state, which the tests
 * overwrite in place before calling the code that reads them. The last test deals a hand, uses its
 * sticker cards, then saves and restarts to see what was kept.
 */
#include "economy/cards/Card.h"
#include "economy/cards/TreasureChest.h"
#include "economy/stickers/StickerBook.h"
#include "shell/settings/GameSettings.h"
#include "support/game/PlayerFixture.h"

namespace WendraGame {
namespace {

using Stickers = PlayerFixture;

TEST_F(Stickers, TheCatalogueReadsItsRowsAndFindsTheFirstOfAnIdentifier) {
    StickersMap catalogue;
    catalogue.Load({"7|0|star|extra", "", "  ", "7|5|moon", "12|30|cat"});
    // Blank and space-only rows are skipped and a fourth column is ignored, which leaves 3 rows.
    // Identifier 7 occurs twice, and the lookup returns the earlier row.
    ASSERT_EQ(catalogue.stickers.size(), 3u);
    EXPECT_EQ(catalogue.GetStickerInfo(7).spriteName, "star");
    EXPECT_EQ(catalogue.GetStickerInfo(7).price, 0);
    EXPECT_EQ(StickerInfo::Parse(catalogue.stickers[2].ToString()), catalogue.stickers[2]);
    EXPECT_EQ(catalogue.stickers[2].ToString(), "12|30|cat");
    EXPECT_TRUE(catalogue.ContainsSprite("star"));
    EXPECT_FALSE(catalogue.ContainsSprite("Star"));
    EXPECT_THROW(catalogue.GetStickerInfo(99), ArgumentException);
    EXPECT_THROW(catalogue.Load({"1|2|a", "3|x|b"}), FormatException);
    // Load drops the old rows first and keeps those read before the failure, so only 1|2|a
    // remains.
    EXPECT_EQ(catalogue.stickers.size(), 1u);
    EXPECT_THROW(StickerInfo::Parse("1|2"), FormatException);
}

TEST_F(Stickers, AStickerPriceIsItsShareOfTwiceTheRecentAverage) {
    StickersMap::Instance().stickers = {{1, 20, "a"}, {2, 50, "b"}, {3, 100, "c"}};
    GameSettings::shopSettings.priceSystem = ShopSettings::ShopPriceType::Adaptive;
    // Twice the average of 8 is 16, and catalogue prices act as percentages of it: 20 gives 3.2,
    // expected as 3, while 50 gives 8 and 100 gives 16.
    const std::pair<int32_t, int32_t> prices[] = {{1, 3}, {2, 8}, {3, 16}};
    for (const auto& [stickerID, price] : prices)
        EXPECT_EQ(GetStickerPrice(stickerID, 100, 8), price) << stickerID;
    EXPECT_EQ(GetStickerPrice(3, 100, 2), 10);
    GameSettings::shopSettings.priceSystem = ShopSettings::ShopPriceType::Fixed;
    GameSettings::shopSettings.shopPriceMultiplier = 1.5f;
    EXPECT_EQ(GetStickerPrice(2, 100, 8), 75);
}

TEST_F(Stickers, AChestFillsItsHandWithStickersThatWaitInTheBookOverARestart) {
    const Ref<TreasureCardsMenu> menu = SceneObject::Create("Menu")->AddComponent<TreasureCardsMenu>();
    const std::vector<Ref<Card>> hand = menu->PrepareCards({.totalCards = 6, .moneyCardID = 0});
    ASSERT_GE(hand.size(), 6u);
    std::vector<int32_t> given;
    for (const Ref<Card>& card : hand) {
        if (const Ref<StickerCard> sticker = card->GetComponent<StickerCard>()) {
            EXPECT_EQ(card->prefabID, 0);
            EXPECT_TRUE(card->picture) << sticker->stickerInfo.spriteName;
            EXPECT_TRUE(card->Use());
            given.push_back(sticker->stickerInfo.stickerID);
        }
    }
    EXPECT_GE(given.size(), 4u);

    // With no stickers to draw, the hand is dealt short.
    const std::vector<StickerInfo> catalogue = std::exchange(StickersMap::Instance().stickers, {});
    EXPECT_LE(menu->PrepareCards({.totalCards = 6, .moneyCardID = 0}).size(), 2u);
    StickersMap::Instance().stickers = catalogue;
    SaveAndRestart();
    // Equality of the lists also covers order and repeats: stickers wait in the order their cards
    // were used.
    EXPECT_EQ(StickerBook::Of(progress())->PendingStickers(), given);
    EXPECT_TRUE(StickerBook::Of(progress())->pages().empty());
}

}
}
