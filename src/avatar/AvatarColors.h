#pragma once

#include "avatar/AvatarCustomization.h"
#include "player/ProgressID.h"

#include <array>
#include <memory>

namespace WendraGame {

class PlayerProgress;

/// The order in which colours are offered: greys from white to black, then round the hue circle from red.
namespace CustomColorComparer {

int CompareMethod(Color x, Color y);

}

/// The hair and clothes colours that a player may choose from: three of each, and those unlocked with cards.
class AvatarColors {
public:
    static constexpr std::array<int32_t, 3> DEFAULT_HAIR_COLOR_IDS = {-1502751873, 416910926, 386249759};
    static constexpr std::array<int32_t, 3> DEFAULT_CLOTHES_COLOR_IDS = {-1140426064, -1449440961, 574837557};
    static constexpr int32_t DEFAULT_EYE_COLOR_ID = -269896875;

    /// Drops from the progress the colours that the catalogue no longer has.
    explicit AvatarColors(std::shared_ptr<PlayerProgress> progress);

    /// The default's colour stands in for one that the catalogue lacks.
    static Color GetColor(int32_t prefabID, int32_t defaultPrefabID);
    static ColorUnlock GetColorUnlock(int32_t prefabID, int32_t defaultPrefabID);
    static bool IsDefaultColor(int32_t colorID);
    /// Sorted for showing.
    static std::vector<ColorUnlock> GetColors(const std::vector<int32_t>& colorIDs);

    int UnlockedColorsCount() const { return static_cast<int>(GetUnlockedColorIDs().size()); }
    int UnlockedNonDefaultColorsCount() const;
    std::vector<int32_t> GetUnlockedColorIDs() const;
    std::vector<ColorUnlock> GetHairColors() const { return GetColors(unlockedHairColors); }
    std::vector<ColorUnlock> GetClothesColors() const { return GetColors(unlockedClothesColors); }

    bool IsHairColorUnlocked(int32_t prefabID) const;
    bool IsClothesColorUnlocked(int32_t prefabID) const;
    void UnlockHairColor(int32_t prefabID);
    void UnlockClothesColor(int32_t prefabID);

private:
    void LoadUnlocked(ProgressID key, std::vector<int32_t>& unlocked);
    void Unlock(ProgressID key, std::vector<int32_t>& unlocked, int32_t prefabID);

    std::shared_ptr<PlayerProgress> playerProgress;
    std::vector<int32_t> unlockedHairColors{DEFAULT_HAIR_COLOR_IDS.begin(), DEFAULT_HAIR_COLOR_IDS.end()};
    std::vector<int32_t> unlockedClothesColors{DEFAULT_CLOTHES_COLOR_IDS.begin(), DEFAULT_CLOTHES_COLOR_IDS.end()};
};

}
