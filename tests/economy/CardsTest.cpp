/*
 * Checks the catalogues of cards, wearable items and colours, and what owning and using a card
 * does for the player. Some tests load text rows, the shipped ones or small made-up ones, and
 * compare the records that come out. Others take a card from a catalogue, put it into the
 * inventory kept in the progress, and look at points, unlocked colours, coins or the hat on the
 * avatar. The last one follows a card's picture on a canvas as one card replaces another.
 */
#include "avatar/AvatarColors.h"
#include "avatar/PlayerAvatar.h"
#include "avatar/items/WearableItem.h"
#include "avatar/items/WearableItems.h"
#include "economy/PlayerInventory.h"
#include "economy/cards/Card.h"
#include "economy/cards/CardsMap.h"
#include "economy/cards/ColorsMap.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/scene/SceneObject.h"
#include "support/game/PlayerFixture.h"

namespace WendraGame {
namespace {

class Cards : public PlayerFixture {
protected:
    // May be called again with the same card: each call adds a copy, which is how the coin bag
    // comes to be used twice.
    void Acquire(Ref<Card> card) {
        const auto inventory = PlayerInventory::Of(progress());
        inventory->AddCard(card, false);
        progress().SetSetting(ProgressID::playerInventory, inventory);
    }

    static Ref<Card> Named(std::string_view name) {
        return CardsMap::Instance().GetCard(CardsMap::Instance().FindCardInfoByName(name));
    }
};

TEST_F(Cards, TheShippedCataloguesAgreeWithTheirTemplates) {
    for (const CardInfo& card : CardsMap::Instance().GetFilteredCardInfoList()) {
        // Colour unlocks have no template to compare with; GetCard throws for them, as the next
        // test shows.
        if (card.isColorUnlock()) continue;
        EXPECT_EQ(CardsMap::Instance().GetCard(card)->GetCardInfo(), card) << card.name;
    }
    // An item's ID stands both in the map and inside its template, and the two must agree.
    for (const auto& [itemID, path] : WearableItems::Instance().prefabsMap)
        EXPECT_EQ(WearableItems::Instance().GetPrefab(itemID)->GetComponent<WearableItem>()->prefabID, itemID) << path;
}

TEST_F(Cards, TheCatalogueListsOnlyWhatTheEditionOffers) {
    CardsMap catalogue;
    // A row needs seven columns. The eighth is optional and becomes 0 when it is no number, as
    // with "cheap". ID 1 appears twice, and the later row replaces the earlier one. The rows with
    // IDs 2, 3 and -29362334 are left out of the list.
    catalogue.Load({"1|a/First|1|2|0|Sort|5|20", "2|a/NoFeatures|1|0|0|Sort|5", "3|a/Pet|32|2|1|Sort|5",
                    "-29362334|a/Obsolete|1|2|0|Sort|5", "4|a/Fourth|8|2|0|Sort|5|cheap", "1|a/Later|2|2|0|Sort|6"});
    const std::vector<CardInfo> cards = catalogue.GetFilteredCardInfoList();
    EXPECT_EQ(cards[0].name, "Later");
    EXPECT_EQ(cards[1].ToString(), "8|2|0|Sort|5|0");
    EXPECT_TRUE(cards[2].isColorUnlock());
    // Looking up an ID that was left out or not listed at all gives a record with prefabID 0
    // instead of an exception.
    for (const int32_t cardID : {2, 3, -29362334, 99})
        EXPECT_EQ(catalogue.GetCardInfo(cardID).prefabID, 0);
    EXPECT_EQ(harness.CountLogged("not mapped"), 1);
    // Two different failures: a colour unlock is the wrong kind of card for GetCard, while "Later"
    // is a plain card whose path leads to no template.
    EXPECT_THROW(catalogue.GetCard(cards[2]), ArgumentException);
    EXPECT_THROW(catalogue.GetCard(cards[0]), InvalidOperationException);
    for (const char* row : {"1|a/Path", "1|a/Path|1|2|0|Sort", "x|a/Path|1|2|0|Sort|5"})
        EXPECT_THROW(catalogue.Load({row}), FormatException) << row;
}

TEST_F(Cards, ColorRowsAreReadLeniently) {
    // Each row with the form it is written back in. The type may be a name or a number, Skin
    // becoming 3; spaces around the colour are dropped and the last two letters become capitals.
    // With one of those letters missing, both are written as 0. An unreadable colour becomes 0,
    // and so does "01", after which the letters are left out.
    const std::pair<const char*, const char*> rows[] = {{"-5|Skin| FF102030 |7|1|a|b", "-5|3|FF102030|7|1|A|B"},
                                                        {"5|Skin|FF102030|7|1|A", "5|3|FF102030|7|1|0|0"},
                                                        {"5|1|FFzz|7|01|A|B", "5|1|0|7|0"}};
    for (const auto& [row, written] : rows)
        EXPECT_EQ(ColorCardInfo::Parse(row).ToString(), written);
    // Leniency has its limits: this row throws instead of falling back to 0.
    EXPECT_THROW(ColorCardInfo::Parse("5|hair|FF|7|0"), FormatException);
}

TEST_F(Cards, AColorCardUnlocksItsColorForGood) {
    const int32_t white = ColorsMap::Instance().FindColorID(0xFFF4F4F4);
    // Read before the card is acquired, because acquiring alone brings the points, without any use
    // of the card.
    const int64_t points = player().LocalWendraPoints();
    Acquire(ColorsMap::Instance().CreateCardInstance(CardsMap::Instance().GetCardInfo(white)));
    EXPECT_GE(player().LocalWendraPoints(), points + 1000);
    progress().AddToList(ProgressID::unlockedClothesColors, int32_t{987654}, true);

    // Announced before the restart, which is when the stored ID is found to match no colour.
    harness.ExpectError("Could not find color by ID 987654");
    SaveAndRestart();
    EXPECT_TRUE(PlayerInventory::Of(progress())->HasCard(white));
    EXPECT_EQ(player().avatarColors()->UnlockedNonDefaultColorsCount(), 1);
    EXPECT_EQ(player().avatarColors()->GetClothesColors().front().prefabID, white);
    // The unknown ID is gone from the stored list as well, not merely passed over.
    EXPECT_EQ(*progress().GetList<int32_t>(ProgressID::unlockedClothesColors), std::vector{white});
}

TEST_F(Cards, ACoinBagIsUsedUpAndAHatIsNot) {
    const Ref<Card> bag = Named("coinbag"), crown = Named("Crown");
    // Having the card object is not enough: Use() refuses while no copy is in the inventory.
    EXPECT_FALSE(bag->Use());
    Acquire(bag);
    Acquire(bag);
    // Two copies allow two uses, and the third finds none left.
    for (const bool used : {true, true, false})
        EXPECT_EQ(bag->Use(), used);
    EXPECT_GE(progress().CoinCount(), 10);

    Acquire(crown);
    const Ref<PlayerAvatar> avatar = Instantiate("Avatar/PlayerAvatar")->GetComponent<PlayerAvatar>();
    // Each use of the hat turns wearing it on or off, and the one copy lasts through all three.
    for (const bool worn : {true, false, true}) {
        EXPECT_TRUE(crown->Use());
        EXPECT_EQ(static_cast<bool>(avatar->GetEquippedVisibleItem(AvatarSlot::hat)), worn);
    }
}

TEST_F(Cards, AColourCardShowsWhatItIsForOverItsPictureAndTheNextCardClearsIt) {
    harness.StartSceneText(
        "- {name: Canvas, Canvas: {}, children: [{name: Picture, RectTransform: {size: 100}, Image: {}}]}");
    const Ref<Image> picture = harness.Find("Canvas/Picture")->GetComponent<Image>();
    const int32_t white = ColorsMap::Instance().FindColorID(0xFFF4F4F4);
    const Ref<Card> colour = ColorsMap::Instance().CreateCardInstance(CardsMap::Instance().GetCardInfo(white));
    const Ref<Card> cap = Named("Cap");

    // A card without a detail makes no child unless asked to, and then has none to clear.
    CardIconDetail::ApplyDetailSprite(*picture, cap, false);
    EXPECT_EQ(picture->sceneObject->ChildCount(), 0);
    CardIconColor::ShowPicture(*picture, colour);
    const Ref<SceneObject> detail = picture->sceneObject->FindChild("CardDetail");
    ASSERT_TRUE(detail);
    EXPECT_TRUE(detail->ActiveSelf());
    EXPECT_EQ(detail->GetComponent<Image>()->sprite, colour->GetComponent<CardIconDetail>()->detailSprite);
    // The overlay takes no pointer hits, so it does not get in the way of the picture beneath.
    EXPECT_FALSE(detail->GetComponent<Image>()->raycastTarget);
    EXPECT_EQ(detail->GetComponent<RectTransform>()->Size(), Vec2(100));

    CardIconColor::ShowPicture(*picture, cap);
    // The child is hidden and emptied but kept, so the count stays at one.
    EXPECT_FALSE(detail->ActiveSelf());
    EXPECT_FALSE(detail->GetComponent<Image>()->sprite);
    EXPECT_EQ(picture->sceneObject->ChildCount(), 1);
}
}
}
