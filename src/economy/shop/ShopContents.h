#pragma once

#include "core/math/HashRandom.h"
#include "economy/CardInfo.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"

#include <optional>
#include <vector>

namespace WendraGame {

class AvatarSyncWithScrollBar;
class Card;
class RectTransform;
class ShopCard;
class ShopInventory;

/// What one visit of one shop offers, in which order, which of it is locked and what each card costs.
///
/// The dynamic and the random-and-full shop remember their offer per shop in the player's progress, so a shop shows
/// the same cards on every visit, less what was bought, until its progress advances. `ConvertCardPrice` is the one
/// price function of the game: stickers, pages, coin bags and map rewards go through it too.
///
/// It also shows the offer as a grid of tiles on its own rectangle, which it fills one tile at a time while a loading
/// picture shows, and of which it keeps only the columns in view attached.
class ShopContents : public Component {
public:
    static void Describe(Description<ShopContents>& d);

    /// Builds the offer of `inventoryPrefab` and starts filling the grid with it.
    void Reload();
    /// Every tile's price turns red while the coins do not reach it.
    void ColorizePriceTags();
    /// To be called whenever the grid scrolls.
    void ScrollPanelMoved();
    /// The tiles in offer order.
    const std::vector<Ref<ShopCard>>& CurrentCards() const { return currentCards; }
    bool AllCardsLoaded() const { return allCardsLoaded; }

    /// The offer of `inventoryPrefab`, priced, in display order. Also fills NewlyAddedCardIDs.
    std::vector<CardInfo> GetInventoryCards();

    // The three assortment kinds. Each appends the offer to `availableCards`, and may reorder and reprice
    // `sellableCards`.
    void LinearShop(std::vector<CardInfo>& sellableCards, std::vector<CardInfo>& availableCards) const;
    void DynamicShop(std::vector<CardInfo>& sellableCards, std::vector<CardInfo>& availableCards);
    void RandomFullShop(std::vector<CardInfo>& sellableCards, std::vector<CardInfo>& availableCards);

    /// Appends unless a card of the same identifier is there already; returns whether it did.
    static bool AddCardUnlessExists(std::vector<CardInfo>& cards, const CardInfo& card);
    /// The shop's name, or empty without a shop.
    std::string InventoryPrefabName() const;
    /// The cards this visit added to an offer that was not empty before it: they wear a "new" badge.
    const std::vector<int32_t>& NewlyAddedCardIDs() const { return newlyAddedCardIDs; }

    /// Prices every card for buying, remembering adaptive prices under "card_" and the identifier.
    static void ConvertCardPrices(std::vector<CardInfo>& cards);
    /// A fixed price is the catalogue price times the edition's multiplier, at least 1. An adaptive one follows the
    /// child's recent answers and, when `buying`, the coins they hold; it is remembered under a non-empty `priceID`
    /// until some shop's progress advances.
    static int32_t ConvertCardPrice(int32_t originalPrice, const std::string& priceID, CardPriceCategory priceCategory,
                                    bool buying);
    static int32_t GetPriceAdaptive(const std::string& priceID, CardPriceCategory priceCategory,
                                    bool takeCashIntoAccount);
    /// A fresh draw every call.
    static int32_t AdaptivePrice(CardPriceCategory priceCategory, bool takeCashIntoAccount);

    Ref<ShopInventory> inventoryPrefab;
    Ref<ShopCard> m_cardPrefab;
    Ref<SceneObject> loadingAnim;
    Ref<SceneObject> nonVisibleCardsParent;
    /// Measured once the tiles exist, so that the child's figure walks as far as the grid scrolls.
    Ref<AvatarSyncWithScrollBar> avatarSync;
    /// Raised when every tile is filled.
    Event<std::vector<Ref<ShopCard>>> ShopCardsChangedListeners;
    Event<Ref<ShopCard>> ShopCardClickedListeners;

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    /// Runs on the persistent object, so it checks after every wait that the grid still exists.
    static Routine GenerateInventoryCardObjects(Ref<ShopContents> grid, std::vector<CardInfo> offer);
    void CreateTiles(std::vector<CardInfo>& offer);
    void SetCard(const CardInfo& card, Ref<Card> cardObject, Ref<ShopCard> tile);
    void AddClickListener(Ref<ShopCard> tile);
    void SetLayoutsEnabled(bool enabled);
    void CoinCountChanged(int change) { ColorizePriceTags(); }

    std::vector<Ref<ShopCard>> currentCards;
    Ref<RectTransform> itemsrect;
    float distanceBetweenColumns = 0;
    float viewPortRectWidth = 0;
    bool allCardsLoaded = false;

    std::vector<int32_t> newlyAddedCardIDs;
    /// The dynamic shop's sequence, which depends only on the player, the shop and its progress.
    std::optional<HashRandom> random;
};

}
