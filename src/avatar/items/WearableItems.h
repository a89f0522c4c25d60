#pragma once

#include "avatar/AvatarCustomization.h"
#include "shell/PrefabsMap.h"

namespace WendraGame {

/// The catalogue of everything that an avatar can wear.
class WearableItems : public PrefabsMap {
public:
    static constexpr std::string_view MAP_FILE_PATH = "Avatar/ItemsMap";
    static constexpr std::string_view ITEMS_FOLDER = "Avatar/WearableItems/";

    /// Read on first use.
    static WearableItems& Instance();
    static void ForceInit() { Instance(); }
    static bool CheckIDExists(int32_t itemID) { return Instance().IDExists(itemID); }
    static int32_t FindResourceID(std::string_view assetPath) { return Instance().FindResID(assetPath); }
};

/// What covers the slots that nothing else does.
namespace DefaultItems {

constexpr int32_t DEFAULT_HAIR_MALE = 1;
constexpr int32_t DEFAULT_HAIR_FEMALE = -960234895;
constexpr int32_t DEFAULT_FEET = 2;
constexpr int32_t DEFAULT_HANDS = 3;
constexpr int32_t DEFAULT_PANTS = 4;
constexpr int32_t DEFAULT_SHIRT = 5;
constexpr int32_t DEFAULT_DRESS = 6;

/// -1 for a slot that may stay bare.
int32_t GetDefaulSlotItemID(AvatarSlot slot, Gender gender);

}

}
