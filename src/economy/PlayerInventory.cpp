/*
 * Keeps a player's cards in memory as full CardInfo records but saves only their prefab IDs.
 * Deserialize looks each ID up in CardsMap and sets unknown ones aside in nonExistingItems, which
 * Serialize writes back. Adding a card also updates the current player's tutorial list and, for a
 * Card object, the points. Changes stay in this object until a caller stores it in the progress,
 * as Card::Use does.
 */
#include "economy/PlayerInventory.h"

#include "economy/cards/Card.h"
#include "economy/cards/CardsMap.h"
#include "player/PlayerHandler.h"
#include "player/records/PlayerProgress.h"

namespace WendraGame {

WENDRA_SERIALIZABLE_CLASS(PlayerInventory, WendraSerializableID::PlayerInventory);

namespace {

/// So many that a device on which a card was won outweighs one on which the child only played.
constexpr int CARD_POINTS = 1000;

// Categories are compared for equality, not bit by bit, so a card that combines two of them
// matches no entry. A category missing from the table leaves the tutorial list alone.
constexpr std::pair<CardCategory, TutorialKey> FIRST_CARD_TUTORIALS[] = {
    {CardCategory::MAP, TutorialKey::FirstUsableAcquired},
    {CardCategory::INGAME, TutorialKey::FirstUsableAcquired},
    {CardCategory::INVENTORY, TutorialKey::FirstUsableAcquired},
    {CardCategory::WEARABLE, TutorialKey::FirstWearableAcquired},
    {CardCategory::PETS, TutorialKey::FirstPetAcquired},
};

void UpdateTutorial(const CardInfo& card) {
    const Shared<Player>& player = PlayerHandler::CurrentPlayer();
    if (!player) return;
    for (const auto& [category, tutorial] : FIRST_CARD_TUTORIALS) {
        if (card.cardCategory == category) player->progress()->AddToList(ProgressID::playerTutorial, tutorial, true);
    }
}

}

std::shared_ptr<PlayerInventory> PlayerInventory::Of(const PlayerProgress& progress) {
    return progress.GetSetting(ProgressID::playerInventory, std::make_shared<PlayerInventory>());
}

std::vector<int32_t> PlayerInventory::GetCardPrefabIDsList(bool permanentOnly) const {
    std::vector<int32_t> cardIDs;
    for (const CardInfo& card : cards) {
        if (!permanentOnly || card.IsPermanent()) cardIDs.push_back(card.prefabID);
    }
    return cardIDs;
}

std::vector<CardInfo> PlayerInventory::GetCardsOfCategory(CardCategory category) const {
    std::vector<CardInfo> matches = cards;
    // A card may have further bits: one with bits 6 matches a request for 2, but one with 2 does
    // not match 6. A request with no bits matches every card.
    std::erase_if(matches, [&](const CardInfo& card) { return (card.cardCategory & category) != category; });
    return matches;
}

bool PlayerInventory::HasCard(int32_t cardID) const {
    return std::ranges::count(cards, cardID, &CardInfo::prefabID) > 0;
}

void PlayerInventory::AddCard(const CardInfo& card) {
    UpdateTutorial(card);
    cards.push_back(card);
}

bool PlayerInventory::AddCard(Ref<Card> card, bool disableUse) {
    if (!card) return true;
    // The card is used before it is listed, so Card::Use cannot find and take this very copy.
    if (!disableUse && card->Category() == CardCategory::USE_ON_ACQUIRE) card->Use();
    // An ID of 0 means no card, so nothing is listed and no points are given, though the effect
    // above may have happened.
    if (card->prefabID == 0) return true;
    AddCard(card->GetCardInfo());
    if (const Shared<Player>& player = PlayerHandler::CurrentPlayer()) player->ChangeWendraPointsCount(CARD_POINTS);
    return true;
}

bool PlayerInventory::RemoveCard(const CardInfo& card) {
    // Compares whole records, not just IDs. Pass a record taken from this inventory, since one
    // with another price or name is not found.
    const auto owned = std::ranges::find(cards, card);
    if (owned == cards.end()) return false;
    cards.erase(owned);
    return true;
}

void PlayerInventory::RemoveCardAt(int index) {
    if (index < 0 || index >= std::ssize(cards)) throw OutOfRangeException(fmt::format("No card at index {}", index));
    cards.erase(cards.begin() + index);
}

// IDs of unknown cards go last. If 22 is unknown, a saved 11, 22, 33 is loaded as cards 11 and 33
// and saved again as 11, 33, 22.
Bytes PlayerInventory::Serialize() {
    std::vector<int32_t> cardIDs = GetCardPrefabIDsList();
    cardIDs.insert(cardIDs.end(), nonExistingItems.begin(), nonExistingItems.end());
    return ProtoSerializer::SerializeProtoObject(cardIDs);
}

// Appends to both lists without clearing them, so it expects a new inventory. Names and prices
// come from the present catalogue, not from the save.
void PlayerInventory::Deserialize(ByteSpan data) {
    for (const int32_t cardID : ProtoSerializer::DeserializeIntList(data)) {
        if (CardInfo card = CardsMap::Instance().GetCardInfo(cardID); card.prefabID != 0)
            cards.push_back(std::move(card));
        else
            nonExistingItems.push_back(cardID);
    }
}

}
