/*
 * Makes a card with a set of wearable items a toggle: a set worn in full comes off, and any other
 * state puts all of it on.
 */
#include "economy/cards/WearableItemCard.h"

#include "avatar/PlayerAvatar.h"
#include "avatar/PlayerAvatarSettings.h"
#include "avatar/items/WearableItem.h"
#include "engine/base/Log.h"
#include "engine/scene/Description.h"

namespace WendraGame {

WENDRA_COMPONENT(WearableItemCard);

void WearableItemCard::Describe(Description<WearableItemCard>& d) {
    d.Field("itemDefinitions", &WearableItemCard::itemDefinitions);
}

bool WearableItemCard::Use() {
    const Ref<SceneObject> figure = PlayerAvatar::FindActivePlayerAvatar();
    if (!CanUse() || !figure) return false;
    const Ref<PlayerAvatar> avatar = figure->GetComponent<PlayerAvatar>();
    // Decided once before the loop, because each item worn or removed would change the answer.
    // With two of three items on, the card puts on all three.
    WasEquippedOnUse = !HasItemsEquipped(*avatar->playerAvatarSettings());
    for (const Ref<WearableItem>& item : itemDefinitions) {
        if (WasEquippedOnUse)
            avatar->WearItem(item->sceneObject, true, true);
        else
            avatar->UnWearItem(item->slot, true);
    }
    // Defaults come after the loop, when the set's slots have been cleared.
    if (!WasEquippedOnUse) avatar->WearDefaultItems(true);
    return true;
}

// `seen` gathers slots as flags, and the first slot met twice fails the set.
bool WearableItemCard::SanityCheckItems() const {
    AvatarSlot seen{};
    for (const Ref<WearableItem>& item : itemDefinitions) {
        if (HasAny(seen, item->slot)) {
            Log::Error("WearableItem set has several items that use slot: {}", item->slot);
            return false;
        }
        seen |= item->slot;
    }
    return true;
}

// Null entries count as equipped, and so does an empty set.
bool WearableItemCard::HasItemsEquipped(const PlayerAvatarSettings& avatarSettings) const {
    return std::ranges::all_of(itemDefinitions,
                               [&](const auto& item) { return !item || avatarSettings.IsEquipped(item->prefabID); });
}

bool WearableItemCard::UsesSlots(AvatarSlot slots) const {
    return std::ranges::any_of(itemDefinitions,
                               [&](const auto& item) { return item && HasAny(item->UsedSlots(), slots); });
}

}
