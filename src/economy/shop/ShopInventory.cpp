/*
 * Selects the cards a shop may sell and keeps each shop's progress and offer in the current
 * player's records. Selection starts from a catalogue list cached for the whole run, narrows it by
 * masks and blacklist, adds the whitelist and sorts on request. The records are static and keyed
 * by shop name, so they need no shop object. They look the player up on every call, and with none
 * they read as 0 or empty and drop what is written.
 */
#include "economy/shop/ShopInventory.h"

#include "core/run/Game.h"
#include "economy/cards/CardsMap.h"
#include "engine/base/Log.h"
#include "engine/scene/Description.h"
#include "engine/scene/FlagsField.h"
#include "player/PlayerHandler.h"
#include "player/records/PlayerProgress.h"

#include <algorithm>

namespace WendraGame {

WENDRA_COMPONENT(ShopInventory);

namespace {

using ProgressDictionary = OrderedMap<std::string, int32_t>;
using OfferDictionary = OrderedMap<std::string, std::vector<int32_t>>;

// The pointer is borrowed from the player and null without one. Callers test it and use it within
// the call rather than keep it.
PlayerProgress* CurrentProgress() {
    const Shared<Player>& player = PlayerHandler::CurrentPlayer();
    return player ? player->progress().get() : nullptr;
}

}

const ShopInventory::CardComparer ShopInventory::CARD_COMPARER;

void ShopInventory::Describe(Description<ShopInventory>& d) {
    FlagsField(d, "categories", &ShopInventory::categories);
    FlagsField(d, "features", &ShopInventory::features);
    d.Field("blacklistedCardIDs", &ShopInventory::blacklistedCardIDs);
    d.Field("whitelistedCardIDs", &ShopInventory::whitelistedCardIDs);
}

// Categories compare by their numeric value, and price counts only when lock state and both
// categories are equal. Prices 30 and 50 give 0 - 1 = -1, so the cheaper card comes first;
// comparing rather than subtracting the prices cannot overflow. Cards equal in all four give 0.
int ShopInventory::CardComparer::Compare(const CardInfo& card1, const CardInfo& card2) const {
    if (card1.locked != card2.locked) return card1.locked ? 1 : -1;
    if (card1.cardCategory != card2.cardCategory)
        return static_cast<int32_t>(card1.cardCategory) < static_cast<int32_t>(card2.cardCategory) ? -1 : 1;
    if (card1.sortingCategory == card2.sortingCategory)
        return (card1.price > card2.price) - (card1.price < card2.price);
    return card1.sortingCategory < card2.sortingCategory ? -1 : 1;
}

const std::vector<CardInfo>& ShopInventory::CachedCards() {
    // Filled on the first call and never refreshed, so a later change to the catalogue does not
    // show up here. Callers share this list and must copy it before filtering.
    static const std::vector<CardInfo> cards = CardsMap::Instance().GetFilteredCardInfoList();
    return cards;
}

std::vector<CardInfo> ShopInventory::GatherCards(bool sort) const {
    std::vector<CardInfo> cards = FilterCards(CachedCards());
    return sort ? SortCards(std::move(cards)) : cards;
}

std::vector<CardInfo> ShopInventory::ApplyCardFilters(const std::vector<CardInfo>& cards, CardCategory categories,
                                                      CardFeature features) {
    std::vector<CardInfo> filtered = cards;
    std::erase_if(filtered, [&](const CardInfo& card) { return !HasAny(card.cardCategory, categories); });
    if (!filtered.empty()) {
        std::erase_if(filtered, [&](const CardInfo& card) {
            // A card marked not for sale goes even if `features` includes that very bit. A card
            // without any feature bit goes too, even under the default mask with all bits set.
            return !HasAny(card.features, features) || HasAny(card.features, CardFeature::NotForSale);
        });
    }
    return filtered;
}

// An unset list and an empty one have the same effect, for the blacklist and the whitelist alike.
std::vector<CardInfo> ShopInventory::FilterCards(const std::vector<CardInfo>& cards) const {
    std::vector<CardInfo> filtered = ApplyCardFilters(cards, categories, features);
    if (blacklistedCardIDs && !blacklistedCardIDs->empty()) {
        std::erase_if(filtered, [&](const CardInfo& card) {
            return std::ranges::find(*blacklistedCardIDs, card.prefabID) != blacklistedCardIDs->end();
        });
    }
    if (whitelistedCardIDs) {
        for (const int32_t cardID : *whitelistedCardIDs) {
            // Searches the full `cards`, not `filtered`, which is how a card removed by the masks
            // or the blacklist can return. Additions go to the end in whitelist order, and one
            // already present is not added twice. An unknown identifier is only logged.
            const auto found = std::ranges::find(cards, cardID, &CardInfo::prefabID);
            if (found == cards.end())
                Log::Warning("Whitelisted card ID {} was not found in CardsMap!", cardID);
            else if (std::ranges::find(filtered, *found) == filtered.end())
                filtered.push_back(*found);
        }
    }
    return filtered;
}

std::vector<CardInfo> ShopInventory::SortCards(std::vector<CardInfo> cards) {
    // Being stable, the sort leaves cards that compare equal in the order they came in, so the
    // display order is the same each time.
    std::ranges::stable_sort(cards, CARD_COMPARER);
    return cards;
}

int32_t ShopInventory::GetShopProgress(const std::string& shopName) {
    PlayerProgress* progress = CurrentProgress();
    return progress ? progress->GetFromDictionary<std::string, int32_t>(ProgressID::shopProgressData, shopName, 0) : 0;
}

// A shop without an entry counts as 0, so its first advance stores and returns 1. Without a player
// nothing is stored and 0 comes back.
int32_t ShopInventory::AdvanceShopProgress(const std::string& shopName) {
    PlayerProgress* progress = CurrentProgress();
    if (!progress) return 0;
    const int32_t advanced = GetShopProgress(shopName) + 1;
    progress->PutToDictionary<std::string, int32_t>(ProgressID::shopProgressData, shopName, advanced);
    // Prices are remembered only until a shop advances. The importance passed here keeps this
    // removal from prompting a save to the server by itself.
    progress->RemoveSetting(ProgressID::seenPricesInShop, DataChangeImportance::DoesNotTriggerSaveToServer);
    if (Game::IsDebugBuild) Log::Info(" - Advanced shop progress for {} TO {}", shopName, advanced);
    return advanced;
}

std::vector<int32_t> ShopInventory::GetShopAvailableInventory(const std::string& shopName) {
    PlayerProgress* progress = CurrentProgress();
    const auto offers =
        progress ? progress->GetDictionary<std::string, std::vector<int32_t>>(ProgressID::ShopAvailableInventories)
                 : nullptr;
    const std::vector<int32_t>* stored = offers ? offers->TryGet(shopName) : nullptr;
    // No player, no dictionary and no entry for the shop all end here. The caller gets the same
    // empty list as for a stored empty offer and cannot tell them apart.
    if (!stored) return {};
    if (Game::IsDebugBuild) Log::Info("LOAD: Shop {} has {} items available.", shopName, stored->size());
    return *stored;
}

// Expects the shop's complete offer, not just the additions. Without a player the call does
// nothing.
void ShopInventory::StoreShopAvailableInventory(const std::string& shopName, const std::vector<int32_t>& inventory) {
    PlayerProgress* progress = CurrentProgress();
    if (!progress) return;
    if (Game::IsDebugBuild) Log::Info("STORE: Shop {} now has {} items available.", shopName, inventory.size());
    progress->PutToDictionary<std::string, std::vector<int32_t>>(ProgressID::ShopAvailableInventories, shopName,
                                                                 inventory);
}

}
