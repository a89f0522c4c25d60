/*
 * Ties the item catalogue into the start-up sequence, creates its single instance on demand, and
 * chooses the item that fills a slot left bare.
 */
#include "avatar/items/WearableItems.h"

namespace WendraGame {

namespace {

[[maybe_unused]] const bool READ_AT_START =
    StartupCatalogues::Register(2, WearableItems::MAP_FILE_PATH, &WearableItems::ForceInit);

}

WearableItems& WearableItems::Instance() {
    static std::optional<WearableItems> instance;
    // The optional is filled before Initialize runs, so a call to Instance() from inside it would
    // get this object, not begin again.
    if (!instance) instance.emplace().Initialize(MAP_FILE_PATH);
    return *instance;
}

// Compare the result with -1 itself, not with "below zero", because the default female hair has a
// negative ID too. A combination of slots matches no case and also gives -1.
int32_t DefaultItems::GetDefaulSlotItemID(AvatarSlot slot, Gender gender) {
    switch (slot) {
    case AvatarSlot::hair: return gender == Gender::girl ? DEFAULT_HAIR_FEMALE : DEFAULT_HAIR_MALE;
    case AvatarSlot::shirt: return DEFAULT_SHIRT;
    case AvatarSlot::hands: return DEFAULT_HANDS;
    case AvatarSlot::pants: return DEFAULT_PANTS;
    case AvatarSlot::feet: return DEFAULT_FEET;
    default: return -1;
    }
}

}
