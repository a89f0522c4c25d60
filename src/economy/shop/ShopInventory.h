#pragma once

#include "economy/CardInfo.h"
#include "engine/scene/Component.h"

#include <optional>
#include <vector>

namespace WendraGame {

/// The definition of one shop: which cards of the catalogue it may sell. It sits on the shop's template, whose object
/// name is the shop's name; that name keys the shop's progress counter and its stored offer in the current player's
/// progress. Whoever opens the shop screen puts one of these into `ShopScreen::shopInventory`.
class ShopInventory : public Component {
public:
    static void Describe(Description<ShopInventory>& d);

    /// Unlocked before locked; then by category, and within a category by sorting category and price.
    struct CardComparer {
        int Compare(const CardInfo& card1, const CardInfo& card2) const;
        bool operator()(const CardInfo& card1, const CardInfo& card2) const { return Compare(card1, card2) < 0; }
    };
    static const CardComparer CARD_COMPARER;

    /// The cards this shop may sell, sorted for display.
    std::vector<CardInfo> FilteredCards() const { return GatherCards(true); }
    /// The same in catalogue order.
    std::vector<CardInfo> FilteredNonSortedCards() const { return GatherCards(false); }
    std::vector<CardInfo> GatherCards(bool sort) const;
    /// The masks, then the blacklist; a whitelisted card is sold whatever they say.
    std::vector<CardInfo> FilterCards(const std::vector<CardInfo>& cards) const;
    /// Keeps the cards whose category shares a bit with `categories` and whose features share one with `features`,
    /// leaving out those not for sale.
    static std::vector<CardInfo> ApplyCardFilters(const std::vector<CardInfo>& cards, CardCategory categories,
                                                  CardFeature features);
    static std::vector<CardInfo> SortCards(std::vector<CardInfo> cards);

    // The per-shop records of the current player. Reading writes nothing; with no player they read as 0 and empty.
    static int32_t GetShopProgress(const std::string& shopName);
    /// Also forgets every remembered shop price, of every shop. Returns the new progress.
    static int32_t AdvanceShopProgress(const std::string& shopName);
    /// The identifiers the shop has offered so far, oldest first, as a copy.
    static std::vector<int32_t> GetShopAvailableInventory(const std::string& shopName);
    static void StoreShopAvailableInventory(const std::string& shopName, const std::vector<int32_t>& inventory);

    CardCategory categories = static_cast<CardCategory>(-1);
    CardFeature features = static_cast<CardFeature>(-1);
    std::optional<std::vector<int32_t>> blacklistedCardIDs;
    std::optional<std::vector<int32_t>> whitelistedCardIDs;

private:
    static const std::vector<CardInfo>& CachedCards();
};

}
