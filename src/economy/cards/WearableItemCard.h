#pragma once

#include "avatar/AvatarCustomization.h"
#include "economy/cards/CardBehaviours.h"

namespace WendraGame {

class PlayerAvatarSettings;
class WearableItem;

/// A card that puts a set of items on the scene's player avatar or, when all of them are on, takes them off.
class WearableItemCard : public BaseCardBehaviour {
public:
    static void Describe(Description<WearableItemCard>& d);

    bool Use() override;
    bool CanUse() override { return SanityCheckItems(); }
    CardCategory GetCategory() const override { return CardCategory::WEARABLE; }
    CardPermanentType GetPermanentType() const override { return CardPermanentType::PERMANENT; }

    bool HasItemsEquipped(const PlayerAvatarSettings& avatarSettings) const;
    bool UsesSlots(AvatarSlot slots) const;

    std::vector<Ref<WearableItem>> itemDefinitions;
    bool WasEquippedOnUse = false;

private:
    bool SanityCheckItems() const;
};

}
