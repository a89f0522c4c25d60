#pragma once

#include "data/Serializable.h"
#include "economy/CardInfo.h"
#include "engine/scene/Object.h"

namespace WendraGame {

class Card;
class PlayerProgress;

/// The cards that a player owns, in the order they were acquired; each copy of a kind is an entry of its own. Saved
/// cards that this edition does not offer are kept out of sight and saved again.
class PlayerInventory : public IWendraSerializable {
public:
    /// The stored inventory, or a new one that is not stored. After a change, hand it to
    /// `SetSetting(ProgressID::playerInventory, inventory)`.
    static std::shared_ptr<PlayerInventory> Of(const PlayerProgress& progress);

    std::vector<CardInfo> GetCardList() const { return cards; }
    std::vector<int32_t> GetCardPrefabIDsList(bool permanentOnly = false) const;
    /// The cards that have every bit of the category.
    std::vector<CardInfo> GetCardsOfCategory(CardCategory category) const;
    bool HasCard(int32_t cardID) const;

    /// The first card of its category makes a hint due for the current player.
    void AddCard(const CardInfo& card);
    /// Also uses a card that is used on acquiring, unless told not to, and raises the player's progress counter.
    bool AddCard(Ref<Card> card, bool disableUse);
    /// Removes one copy, and returns whether there was one.
    bool RemoveCard(const CardInfo& card);
    void RemoveCardAt(int index);

    WendraSerializableID GetSerializableID() const override { return WendraSerializableID::PlayerInventory; }
    Bytes Serialize() override;
    void Deserialize(ByteSpan data) override;

private:
    std::vector<CardInfo> cards;
    std::vector<int32_t> nonExistingItems;
};

}
