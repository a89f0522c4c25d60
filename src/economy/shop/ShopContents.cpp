/*
 * Decides which cards a shop offers and at what price. GetInventoryCards takes the cards of the
 * inventory prefab and, by the progress type in the settings, passes them to the linear, dynamic
 * or random filler. The dynamic and random fillers keep their choice in ShopInventory under the
 * shop's name, so the offer lasts between visits, and they note additions in `newlyAddedCardIDs`.
 * Prices all pass through ConvertCardPrice, which scales the catalogue price or draws an adaptive
 * one that is then remembered for the player.
 */
#include "economy/shop/ShopContents.h"

#include "content/GameLevels.h"
#include "core/run/Game.h"
#include "economy/PlayerInventory.h"
#include "economy/cards/CardsMap.h"
#include "economy/cards/ColorsMap.h"
#include "economy/shop/ShopCard.h"
#include "economy/shop/ShopInventory.h"
#include "economy/shop/ShopScreenAvatar.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Text.h"
#include "engine/scene/Description.h"
#include "player/PlayerHandler.h"
#include "player/logs/MiniLogs.h"
#include "player/records/PlayerProgress.h"
#include "shell/settings/GameSettings.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace WendraGame {

WENDRA_COMPONENT(ShopContents);

namespace {

using ProgressType = ShopSettings::ProgressType;
using ShopPriceType = ShopSettings::ShopPriceType;

constexpr int RANDOM_FULL_SIZE = 10;
constexpr int MAX_COLORS_IN_RANDOM_FULL = 2;
/// How many cards the dynamic shop holds beyond its progress.
constexpr int DYNAMIC_EXTRA_CARDS = 2;
/// The chance that the dynamic shop picks among the dearest cards left.
constexpr float DEAR_PICK_CHANCE = 0.15f;
constexpr int DEAR_PICK_RANGE = 4;
/// The fewest correct answers a level is taken to have when pricing.
constexpr float MIN_AVERAGE_CORRECT = 5;
constexpr int RECENT_LEVELS = 10;

// The linear shop goes through the categories in this order, and the dynamic shop draws new cards
// from these alone. The match is exact, so a card with two category bits set fits none of them.
constexpr CardCategory CATEGORIES[] = {CardCategory::MAP,       CardCategory::INGAME,   CardCategory::USE_ON_ACQUIRE,
                                       CardCategory::INVENTORY, CardCategory::WEARABLE, CardCategory::PETS};

// How many times the player's average of correct answers a card costs before the random part: COOL
// at an average of 5 starts from 20.
float PriceFactor(CardPriceCategory category) {
    switch (category) {
    case CardPriceCategory::LOW: return 2;
    case CardPriceCategory::NORMAL: return 3;
    case CardPriceCategory::COOL: return 4;
    case CardPriceCategory::SUPERCOOL: return 10;
    default: return 1;
    }
}

// Stable, so cards of equal price keep their order; the dynamic shop picks by position in this
// list.
void SortByPrice(std::vector<CardInfo>& cards) {
    std::ranges::stable_sort(cards, std::less{}, &CardInfo::price);
}

// Without a player nothing counts as owned.
std::vector<int32_t> OwnedCardIDs() {
    const Shared<Player>& player = PlayerHandler::CurrentPlayer();
    return player ? PlayerInventory::Of(*player->progress())->GetCardPrefabIDsList() : std::vector<int32_t>{};
}

bool Contains(const std::vector<int32_t>& cardIDs, int32_t cardID) {
    return std::ranges::find(cardIDs, cardID) != cardIDs.end();
}

// A stored identifier may belong to a colour or to a card, so either catalogue will do.
bool StillExists(int32_t cardID) {
    return ColorsMap::Instance().ColorExists(cardID) || CardsMap::CheckIDExists(cardID);
}

/// The stored identifiers that the catalogues still know, in order.
std::vector<int32_t> ValidIDs(const std::vector<int32_t>& stored) {
    std::vector<int32_t> valid;
    std::ranges::copy_if(stored, std::back_inserter(valid), StillExists);
    return valid;
}

// The pointer leads into the given vector and holds only until that vector changes. A miss is
// logged, and the callers skip the card.
const CardInfo* FindSellable(const std::vector<CardInfo>& sellableCards, int32_t cardID) {
    const auto found = std::ranges::find(sellableCards, cardID, &CardInfo::prefabID);
    if (found != sellableCards.end()) return &*found;
    Log::Warning("Didn't find shop stored inventory card {} from shops sellable cards!?", cardID);
    return nullptr;
}

/// The shop's name as a 32-bit hash of its UTF-16 units, so that every shop draws its own sequence.
int32_t NameHash(const std::string& name) {
    // Unsigned, so that overflow wraps in a defined way. "ab" gives 97 * 31 + 98 = 3105.
    uint32_t hash = 0;
    for (const char16_t unit : Text::ToUtf16(name))
        hash = hash * 31 + unit;
    return static_cast<int32_t>(hash);
}

float ProgressShare() {
    const Shared<Player>& player = PlayerHandler::CurrentPlayer();
    if (!player) return 0;
    switch (GameSettings::shopSettings.progressType) {
    case ProgressType::PassedLevelsPercentage:
        return player->playedLevels()->GetPassedPercentage(GameLevels::Instance());
    // Capped at 1: 15 passes towards a target of 60 give 0.25, and 90 passes give 1.
    case ProgressType::PassedLevelCountPercentage:
        return std::min(1.0f, static_cast<float>(player->playedLevels()->GetTimesPassed()) /
                                  GameSettings::shopSettings.passedLevelsTarget);
    default: return 0;
    }
}

}

void ShopContents::Describe(Description<ShopContents>& d) {
    d.Field("inventoryPrefab", &ShopContents::inventoryPrefab);
    d.Field("m_cardPrefab", &ShopContents::m_cardPrefab);
    d.Field("loadingAnim", &ShopContents::loadingAnim);
    d.Field("nonVisibleCardsParent", &ShopContents::nonVisibleCardsParent);
    d.Field("avatarSync", &ShopContents::avatarSync);
    d.Operation("ScrollPanelMoved", &ShopContents::ScrollPanelMoved);
}

// This name is the key to the shop's stored progress and card list, so renaming the prefab's
// object starts them afresh.
std::string ShopContents::InventoryPrefabName() const {
    return inventoryPrefab ? inventoryPrefab->sceneObject->name : std::string();
}

// The first entry with an identifier wins, whatever the later one's price or lock. The fillers
// rely on this when they add the locked cards after the offered ones.
bool ShopContents::AddCardUnlessExists(std::vector<CardInfo>& cards, const CardInfo& card) {
    if (std::ranges::find(cards, card.prefabID, &CardInfo::prefabID) != cards.end()) return false;
    cards.push_back(card);
    return true;
}

std::vector<CardInfo> ShopContents::GetInventoryCards() {
    std::vector<CardInfo> available;
    if (!inventoryPrefab) return available;
    // Minus one has every bit set: a prefab that limits neither categories nor features skips the
    // progress rules and offers all its filtered cards.
    if (inventoryPrefab->categories == static_cast<CardCategory>(-1) &&
        inventoryPrefab->features == static_cast<CardFeature>(-1)) {
        available = inventoryPrefab->FilteredCards();
        ConvertCardPrices(available);
        return available;
    }
    std::vector<CardInfo> sellable = inventoryPrefab->FilteredNonSortedCards();
    // The fillers only append to this list, so it has to be emptied before they run.
    newlyAddedCardIDs.clear();
    switch (GameSettings::shopSettings.progressType) {
    case ProgressType::Dynamic: DynamicShop(sellable, available); break;
    case ProgressType::PassedLevelsPercentage:
    case ProgressType::PassedLevelCountPercentage: LinearShop(sellable, available); break;
    case ProgressType::RandomAndFull: RandomFullShop(sellable, available); break;
    }
    return available;
}

void ShopContents::LinearShop(std::vector<CardInfo>& sellableCards, std::vector<CardInfo>& availableCards) const {
    SortByPrice(sellableCards);
    ConvertCardPrices(sellableCards);
    const float share = ProgressShare();
    // `dynamicLimit` is the share of progress at which everything is open: a share of 0.3 with a
    // limit of 0.5 gives a ratio of 0.6.
    const float ratio = share / GameSettings::shopSettings.dynamicLimit;
    if (Game::IsDebugBuild)
        Log::Info("{} cards, progress {}, dynamic percentage {}", sellableCards.size(), share, ratio);
    for (const CardCategory category : CATEGORIES) {
        std::vector<CardInfo> inCategory;
        std::ranges::copy_if(sellableCards, std::back_inserter(inCategory),
                             [&](const CardInfo& card) { return card.cardCategory == category; });
        const size_t count = inCategory.size();
        for (size_t i = 0; i < count; i++) {
            CardInfo& card = inCategory[i];
            // A card's place in its category, from 0 for the cheapest to 1 for the dearest, is
            // held against the ratio. Of five cards at 0, 0.25, 0.5, 0.75 and 1, a ratio of 0.6
            // opens three. The first card skips the test, which also avoids dividing by zero when
            // it is alone.
            if (i >= 1) card.locked = static_cast<float>(i) / static_cast<float>(count - 1) > ratio;
            // Places rise along the list, so after the first card beyond the ratio the others are
            // beyond it too.
            if (card.locked && !GameSettings::shopSettings.showLockedItems) break;
            AddCardUnlessExists(availableCards, card);
        }
    }
    std::ranges::sort(availableCards, ShopInventory::CARD_COMPARER);
}

void ShopContents::DynamicShop(std::vector<CardInfo>& sellableCards, std::vector<CardInfo>& availableCards) {
    const std::string name = InventoryPrefabName();
    // Progress counts as at least 1, so a new shop aims at three cards.
    const int32_t progress = std::max(1, ShopInventory::GetShopProgress(name));
    const int32_t target = progress + DYNAMIC_EXTRA_CARDS;
    const int32_t nameHash = NameHash(name);
    if (random) {
        random->Reset(nameHash, progress);
    } else {
        const Shared<Player>& player = PlayerHandler::CurrentPlayer();
        const auto seed = static_cast<int32_t>(player ? player->playerID() : 0);
        random.emplace(seed, nameHash, progress);
    }
    // Sort before converting: the picks below go by catalogue price, while adaptive prices contain
    // chance and would shuffle the order.
    SortByPrice(sellableCards);
    ConvertCardPrices(sellableCards);
    const auto total = static_cast<int32_t>(sellableCards.size());

    std::vector<int32_t> stored = ShopInventory::GetShopAvailableInventory(name);
    std::vector<int32_t> valid = ValidIDs(stored);
    const auto storedCount = static_cast<int32_t>(valid.size());
    const std::vector<int32_t> owned = OwnedCardIDs();
    int ownedAndHidden = 0;
    // Owned permanent cards are hidden but still count towards the target, so buying one leaves a
    // gap until progress grows. At progress 3 the target is 5: with five stored and two of them
    // bought, three are shown and none is drawn.
    for (const int32_t cardID : valid) {
        const CardInfo* card = FindSellable(sellableCards, cardID);
        if (!card) continue;
        if (card->IsPermanent() && Contains(owned, cardID))
            ownedAndHidden++;
        else
            AddCardUnlessExists(availableCards, *card);
    }

    if (storedCount < target && storedCount < total) {
        // A card of several categories has no list of its own and is not offered.
        std::map<CardCategory, std::vector<CardInfo>> lists;
        for (const CardInfo& card : sellableCards) {
            if (Contains(valid, card.prefabID) || (card.IsPermanent() && Contains(owned, card.prefabID))) continue;
            if (std::ranges::find(CATEGORIES, card.cardCategory) == std::end(CATEGORIES)) continue;
            lists[card.cardCategory].push_back(card);
        }
        std::vector<CardCategory> rotation;
        for (const auto& [category, cards] : lists)
            rotation.push_back(category);
        const auto rotationSize = static_cast<int32_t>(rotation.size());
        int32_t count = storedCount;
        // Each round takes up to one card from each category, starting one category further with
        // each step of progress: with three categories, progress 5 starts at index (5 - 1) % 3 =
        // 1. Empty lists are passed over.
        while (count < target && rotationSize > 0) {
            for (int32_t i = 0; count < target && i < rotationSize; i++) {
                std::vector<CardInfo>& list = lists[rotation[(progress - 1 + i) % rotationSize]];
                if (list.empty()) continue;
                const auto size = static_cast<int32_t>(list.size());
                // Mostly a pick from the cheap end, whose reach grows with progress, and now and
                // then one of the dearest. Either range can run past a short list: with three
                // cards left the dear range starts at 3 - 4 = -1, which the clamp lifts to 0.
                int32_t pick = random->Value() > DEAR_PICK_CHANCE ? random->Range(0, 2 * progress + 1)
                                                                  : random->Range(size - DEAR_PICK_RANGE, size);
                pick = std::clamp(pick, 0, size - 1);
                if (!AddCardUnlessExists(availableCards, list[pick])) continue;
                const int32_t cardID = list[pick].prefabID;
                list.erase(list.begin() + pick);
                valid.push_back(cardID);
                // `stored` is what gets written back, and it keeps identifiers the catalogues no
                // longer know; `valid` serves for counting and lookup.
                stored.push_back(cardID);
                count++;
                // A shop's very first filling is not reported as new.
                if (storedCount >= 1) newlyAddedCardIDs.push_back(cardID);
            }
            // The lists may run dry before the target is reached.
            if (std::ranges::all_of(lists, [](const auto& entry) { return entry.second.empty(); })) break;
        }
        if (Game::IsDebugBuild)
            Log::Info(
                "{}/{} cards, shop progress {}, new items needed: {}, shop items: {} (owned & hidden from shop: {})",
                availableCards.size(), total, progress, target, valid.size(), ownedAndHidden);
        if (std::ssize(valid) != storedCount) ShopInventory::StoreShopAvailableInventory(name, stored);
    }

    // Cards are stored oldest first, so reversing shows the newest first. The locked cards are
    // added afterwards to stay at the end, cheapest first.
    std::ranges::reverse(availableCards);
    if (GameSettings::shopSettings.showLockedItems) {
        for (CardInfo card : sellableCards) {
            card.locked = true;
            AddCardUnlessExists(availableCards, card);
        }
    }
}

void ShopContents::RandomFullShop(std::vector<CardInfo>& sellableCards, std::vector<CardInfo>& availableCards) {
    const std::string name = InventoryPrefabName();
    // A second counter under this name holds the progress the shop has already reacted to.
    // Bringing it level makes `advanced` true once per advance, however many steps were made: with
    // 3 against 5 the loop advances twice.
    const std::string shadowName = name + "_";
    const int32_t progress = ShopInventory::GetShopProgress(name);
    bool advanced = false;
    if (ShopInventory::GetShopProgress(shadowName) < progress) {
        while (ShopInventory::AdvanceShopProgress(shadowName) < progress) {
        }
        advanced = true;
    }

    std::vector<int32_t> stored = ShopInventory::GetShopAvailableInventory(name);
    // The oldest card makes room for a new one, though not while the shop is young or holds few
    // cards. It must go before `valid` is built, or it would be offered again.
    if (advanced && progress >= 4 && stored.size() >= 5) {
        Log::Info("Remove first item.");
        stored.erase(stored.begin());
    }
    std::vector<int32_t> valid = ValidIDs(stored);
    const auto storedCount = static_cast<int32_t>(valid.size());
    const std::vector<int32_t> owned = OwnedCardIDs();
    int colors = 0;
    // Unlike in the dynamic shop, a bought permanent card frees its place at once, because the
    // loop below counts the cards on offer and not the stored ones.
    for (const int32_t cardID : valid) {
        const CardInfo* card = FindSellable(sellableCards, cardID);
        if (!card || (card->IsPermanent() && Contains(owned, cardID))) continue;
        if (card->isColorUnlock()) colors++;
        AddCardUnlessExists(availableCards, *card);
    }

    if (std::ssize(availableCards) < RANDOM_FULL_SIZE) Random::Shuffle(sellableCards);
    // Taking from the end of the shuffled list draws without repeats, and since each turn removes
    // a card the loop ends even if ten cannot be found.
    while (std::ssize(availableCards) < RANDOM_FULL_SIZE && !sellableCards.empty()) {
        const CardInfo card = std::move(sellableCards.back());
        sellableCards.pop_back();
        // Stricter than for stored cards: any owned card is passed over here, permanent or not.
        // The colour limit holds back new draws but removes no stored colour.
        if ((colors >= MAX_COLORS_IN_RANDOM_FULL && card.isColorUnlock()) || Contains(owned, card.prefabID)) continue;
        if (!AddCardUnlessExists(availableCards, card)) continue;
        if (card.isColorUnlock()) colors++;
        valid.push_back(card.prefabID);
        stored.push_back(card.prefabID);
        if (storedCount >= 1) newlyAddedCardIDs.push_back(card.prefabID);
    }
    if (std::ssize(valid) != storedCount) ShopInventory::StoreShopAvailableInventory(name, stored);
    // Converted last, so that no adaptive price is drawn and remembered for a card that is not
    // offered.
    ConvertCardPrices(availableCards);
}

// The identifier under which a price is remembered comes from the card's own: card 12 uses
// "card_12".
void ShopContents::ConvertCardPrices(std::vector<CardInfo>& cards) {
    for (CardInfo& card : cards)
        card.price = ConvertCardPrice(card.price, fmt::format("card_{}", card.prefabID), card.priceCategory, true);
}

int32_t ShopContents::ConvertCardPrice(int32_t originalPrice, const std::string& priceID,
                                       CardPriceCategory priceCategory, bool buying) {
    // Cards without a price category always take this way, as the adaptive price ignores the
    // catalogue price. Halves round up and the result is at least 1: 5 at a multiplier of 0.5
    // costs 3, and 0 costs 1.
    if (priceCategory == CardPriceCategory::NONE || GameSettings::shopSettings.priceSystem == ShopPriceType::Fixed) {
        const float scaled = GameSettings::shopSettings.shopPriceMultiplier * static_cast<float>(originalPrice);
        return std::max(1, static_cast<int32_t>(std::round(static_cast<double>(scaled))));
    }
    if (GameSettings::shopSettings.priceSystem == ShopPriceType::Adaptive)
        return GetPriceAdaptive(priceID, priceCategory, buying);
    Log::Error("Not implemented");
    return originalPrice;
}

// The first price drawn for an identifier stays, so a card does not change its price as coins or
// results change. Without an identifier or a player each call draws anew.
int32_t ShopContents::GetPriceAdaptive(const std::string& priceID, CardPriceCategory priceCategory,
                                       bool takeCashIntoAccount) {
    const int32_t price = AdaptivePrice(priceCategory, takeCashIntoAccount);
    const Shared<Player>& player = PlayerHandler::CurrentPlayer();
    if (priceID.empty() || !player) return price;
    PlayerProgress& progress = *player->progress();
    const auto seen = progress.GetDictionary<std::string, int32_t>(ProgressID::seenPricesInShop);
    if (const int32_t* remembered = seen ? seen->TryGet(priceID) : nullptr) return *remembered;
    progress.PutToDictionary<std::string, int32_t>(ProgressID::seenPricesInShop, priceID, price,
                                                   DataChangeImportance::DoesNotTriggerSaveToServer);
    return price;
}

// The average, taken as at least 5, is multiplied by the category's factor, and up to one more
// average is added by chance. At an average of 8 a NORMAL card starts from 24, and a draw of 6
// makes it 30.
int32_t ShopContents::AdaptivePrice(CardPriceCategory priceCategory, bool takeCashIntoAccount) {
    const Shared<Player>& player = PlayerHandler::CurrentPlayer();
    float average = MIN_AVERAGE_CORRECT;
    if (player) average = std::max(MIN_AVERAGE_CORRECT, player->MiniLogs()->GetAverageCorrectAnswers(RECENT_LEVELS));
    const float drawn = Random::Range(0.0f, average);
    int32_t price = Math::TruncateToInt(average * PriceFactor(priceCategory) + drawn);
    if (takeCashIntoAccount && player) {
        // Wealth raises the price: a quarter of the coins left after buying, beyond a cushion of
        // four averages, is added. With 100 coins, a price of 30 and an average of 8, 70 would be
        // left against a cushion of 32; a quarter of 38 is 9.5, cut to 9, so the price becomes 39.
        const int32_t coins = player->progress()->CoinCount();
        const int32_t cushion = Math::TruncateToInt(average * 4);
        if (coins - price > cushion) price += Math::TruncateToInt(static_cast<float>(coins - price - cushion) * 0.25f);
    }
    return price;
}

}
