/*
 * Defines the choices that the settings records store, with explicit numbers; the card enums are
 * bit sets, while the others hold one value at a time.
 */
#pragma once

#include "engine/base/Enum.h"

#include <cstdint>

namespace WendraGame {

WENDRA_ENUM(ReadingLevelSetting, int32_t, Automatic = 0, Letters = 1, Words = 2, Fluency = 3, AuditoryDuration = 4,
            Undefined = 5);

// A zero value is Default here, not None, which is -1.
WENDRA_ENUM(PINType, int32_t, None = -1, Default = 0, HousePassCode = 1);

WENDRA_ENUM(AvatarModelType, int32_t, Automatic = 0, LegacyAvatar = 1, NewAvatar = 2);

WENDRA_ENUM(ScoreMeterType, int32_t, GAME_DEFAULT = 0, NONE = 1, RADIAL = 2);

/// Which answers move the score meter.
WENDRA_ENUM(ScoreMeterProgressType, int32_t, GAME_DEFAULT = 0, ONLY_CORRECT = 1, CORRECT_AND_INCORRECT = 2, ALL = 3);

WENDRA_ENUM(InstructorType, int32_t, SoundOnly = 0, Default = 1, Pelican = 2, Starling = 3);

// None is 1, so a zeroed value is GameDefault and differs from the None that RewardSettings starts
// with.
WENDRA_ENUM(RewardType, int32_t, GameDefault = 0, None = 1, Story = 2, Coins = 3, CollectCoins = 4, StickerBook = 5,
            ConstantCoins = 6);

WENDRA_ENUM(LevelSummaryType, int32_t, None = 0, Stars = 1, CorrectAndWrong = 2, StarsWithAvatar = 3);

/// A set of bits.
WENDRA_ENUM(CardCategory, int32_t, MAP = 1, INGAME = 2, USE_ON_ACQUIRE = 4, INVENTORY = 8, WEARABLE = 16, PETS = 32);
// Sets are matched by shared bits: MAP with WEARABLE is 17, which has no bit in common with PETS,
// 32.
WENDRA_FLAGS(CardCategory);

/// A set of bits.
WENDRA_ENUM(CardFeature, int32_t, AvatarColorUnlock = 1, AvatarScaler = 2, AvatarHair = 4, AvatarClothing = 8,
            AvatarClothingHead = 16, AvatarClothingTorso = 32, AvatarClothingHands = 64, AvatarClothingLegs = 128,
            AvatarClothingFeet = 256, AvatarWearableItem = 512, CosmeticFluff = 1024, PossibleReward = 2048,
            MapExtra = 4096, NotForSale = 32768, Colorable = 65536);
// The bits 8192 and 16384 have no name in this enum.
WENDRA_FLAGS(CardFeature);

}
