/*
 * Keeps the hair and clothes colours that a player has unlocked, and orders them for display. Each
 * list starts with the defaults, and the constructor appends what the player's progress holds,
 * minus IDs that the colour catalogue lacks. Unlocking changes the list in memory and the stored
 * progress together, so the two must be changed through the same path. Lookups of actual colours
 * go to the shared ColorsMap.
 */
#include "avatar/AvatarColors.h"

#include "core/util/ColorExtensions.h"
#include "economy/cards/ColorsMap.h"
#include "engine/base/Log.h"
#include "player/records/PlayerProgress.h"

namespace WendraGame {

namespace {

bool Contains(const auto& colorIDs, int32_t colorID) {
    return std::ranges::count(colorIDs, colorID) > 0;
}

// Gives -1, 0 or 1; swapping the arguments reverses the order, which is how the callers sort from
// light to dark.
int Compare(float a, float b) {
    return (a > b) - (a < b);
}

}

// A negative result puts x first. Colours without saturation have no meaningful hue, so they are
// compared by lightness alone and come before the rest.
int CustomColorComparer::CompareMethod(Color x, Color y) {
    const ColorExtensions::HSL a = ColorExtensions::ColorToHSL(x), b = ColorExtensions::ColorToHSL(y);
    if (a.saturation <= 0 && b.saturation <= 0) return Compare(b.lightness, a.lightness);
    if (a.saturation <= 0) return -1;
    if (b.saturation <= 0) return 1;
    // Hues within 0.001 count as equal and fall through to lightness. This makes equality
    // non-transitive: 0.1000 matches 0.1008, which matches 0.1016, yet the first and last differ.
    // std::sort requires a strict weak order, so this comparer must not be passed to it.
    if (std::abs(a.hue - b.hue) > 0.001f) return Compare(a.hue, b.hue);
    if (std::abs(a.lightness - b.lightness) > 0.0001f) return Compare(b.lightness, a.lightness);
    return Compare(b.saturation, a.saturation);
}

// The lists already hold the defaults here, because their member initialisers run before the
// constructor's body. The progress must not be null.
AvatarColors::AvatarColors(std::shared_ptr<PlayerProgress> progress) : playerProgress(std::move(progress)) {
    LoadUnlocked(ProgressID::unlockedHairColors, unlockedHairColors);
    LoadUnlocked(ProgressID::unlockedClothesColors, unlockedClothesColors);
}

void AvatarColors::LoadUnlocked(ProgressID key, std::vector<int32_t>& unlocked) {
    auto stored = playerProgress->GetSetting<std::vector<int32_t>>(key);
    const size_t unknown = std::erase_if(stored, [](int32_t colorID) {
        if (ColorsMap::Instance().ColorExists(colorID)) return false;
        Log::Error("Could not find color by ID {}", colorID);
        return true;
    });
    // Appended in reverse: stored IDs 11, 12 follow the defaults as 12, 11.
    unlocked.insert(unlocked.end(), stored.rbegin(), stored.rend());
    if (unknown == 0) return;
    Log::Warning("Updated {} due to erroneous IDs", key);
    // Writes back only when something was dropped, and in the stored order, not the reversed one.
    playerProgress->SetSetting(key, stored);
}

Color AvatarColors::GetColor(int32_t prefabID, int32_t defaultPrefabID) {
    const ColorsMap& catalogue = ColorsMap::Instance();
    return catalogue.GetColor(catalogue.ColorExists(prefabID) ? prefabID : defaultPrefabID);
}

// The requested ID is kept even when the colour comes from the default, so the ID and the colour
// may belong to different entries.
ColorUnlock AvatarColors::GetColorUnlock(int32_t prefabID, int32_t defaultPrefabID) {
    return {prefabID, GetColor(prefabID, defaultPrefabID)};
}

bool AvatarColors::IsDefaultColor(int32_t colorID) {
    return Contains(DEFAULT_HAIR_COLOR_IDS, colorID) || Contains(DEFAULT_CLOTHES_COLOR_IDS, colorID) ||
           colorID == DEFAULT_EYE_COLOR_ID;
}

// Unknown IDs are logged and skipped, so the result can be shorter than the input.
std::vector<ColorUnlock> AvatarColors::GetColors(const std::vector<int32_t>& colorIDs) {
    std::vector<ColorUnlock> colors;
    for (const int32_t colorID : colorIDs) {
        if (!ColorsMap::Instance().ColorExists(colorID)) {
            Log::Error("Color ID {} is not mapped", colorID);
            continue;
        }
        // Sorted by insertion, which is safe with a comparer that has tolerances.
        const ColorUnlock added = GetColorUnlock(colorID, 0);
        // Finds the first colour that must come after the new one. Equal colours do not qualify,
        // so they keep the order of the input.
        const auto follows = [&](const ColorUnlock& other) {
            return CustomColorComparer::CompareMethod(added.color, other.color) < 0;
        };
        colors.insert(std::ranges::find_if(colors, follows), added);
    }
    return colors;
}

int AvatarColors::UnlockedNonDefaultColorsCount() const {
    // Relies on both lists always containing their three defaults: 8 unlocked colours in total
    // leave 2.
    return UnlockedColorsCount() - static_cast<int>(DEFAULT_HAIR_COLOR_IDS.size() + DEFAULT_CLOTHES_COLOR_IDS.size());
}

// Hair first, then clothes; an ID in both lists appears twice and is counted twice.
std::vector<int32_t> AvatarColors::GetUnlockedColorIDs() const {
    std::vector<int32_t> colorIDs = unlockedHairColors;
    colorIDs.insert(colorIDs.end(), unlockedClothesColors.begin(), unlockedClothesColors.end());
    return colorIDs;
}

bool AvatarColors::IsHairColorUnlocked(int32_t prefabID) const {
    return Contains(unlockedHairColors, prefabID);
}

bool AvatarColors::IsClothesColorUnlocked(int32_t prefabID) const {
    return Contains(unlockedClothesColors, prefabID);
}

// The check keeps the list free of repeats. The defaults are in the list from the start, so
// unlocking one only logs a warning.
void AvatarColors::UnlockHairColor(int32_t prefabID) {
    if (IsHairColorUnlocked(prefabID)) return Log::Warning("Hair color ID {} already unlocked", prefabID);
    Unlock(ProgressID::unlockedHairColors, unlockedHairColors, prefabID);
    Log::Info("Unlocked hair color ID {}", prefabID);
}

void AvatarColors::UnlockClothesColor(int32_t prefabID) {
    if (IsClothesColorUnlocked(prefabID)) return Log::Warning("Clothes color  ID{} already unlocked", prefabID);
    Unlock(ProgressID::unlockedClothesColors, unlockedClothesColors, prefabID);
    Log::Info("Unlocked clothes color ID {}", prefabID);
}

// Callers must have ruled out an ID that is already in the list, since it is appended without a
// check.
void AvatarColors::Unlock(ProgressID key, std::vector<int32_t>& unlocked, int32_t prefabID) {
    unlocked.push_back(prefabID);
    playerProgress->AddToList(ProgressID::playerTutorial, TutorialKey::FirstColorUnlock, true);
    playerProgress->AddToList(key, prefabID, true);
}

}
