#pragma once

#include "core/math/HashRandom.h"
#include "economy/CardInfo.h"
#include "engine/scene/Component.h"

#include <optional>
#include <vector>

namespace WendraGame {

class ShopInventory;

/// What one visit of one shop offers, in which order, which of it is locked and what each card costs.
///
/// The dynamic and the random-and-full shop remember their offer per shop in the player's progress, so a shop shows
/// the same cards on every visit, less what was bought, until its progress advances. `ConvertCardPrice` is the one
/// price function of the game: stickers, pages, coin bags and map rewards go through it too.
class ShopContents : public Component {
public:
    static void Describe(Description<ShopContents>& d);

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

private:
    std::vector<int32_t> newlyAddedCardIDs;
    /// The dynamic shop's sequence, which depends only on the player, the shop and its progress.
    std::optional<HashRandom> random;
};

}
