// The settings records about the user interface, rewards, shops, cards and the adventure map.
#pragma once

#include "shell/settings/SettingsEnums.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace WendraGame {

class QuestChooser;

struct UISettings {
    bool askForParentalGate = false;
    bool ShowFeedbackScreen = true;
    bool showNaggingScreen = false; ///< Leaving a level selector opens it in place of the player selector.
    bool creditsButtonEnabled = true;
    bool allowCreditsWithoutPlayer = true;
    WendraGame::ScoreMeterType ScoreMeterType = WendraGame::ScoreMeterType::RADIAL;
    WendraGame::ScoreMeterProgressType ScoreMeterProgressType = WendraGame::ScoreMeterProgressType::ONLY_CORRECT;
    bool showPlayerInfoMenu = false;
    bool showAvatarInPlayerSelector = true;
    bool showIdInPlayerSelectorIfSameNames = false;
    bool showStickerBook = true; ///< The sticker book on the desk opens on a click.
    bool showHeadPhoneReminder = false;
    InstructorType instructorType = InstructorType::SoundOnly;
    bool showPetSilhouettes = false;
    bool hidePlayerGroupDropdownInPlayerSelector = false;
    float minButtonSizeCM = 1.35f;
    std::string itemTextBraceReplacement1 = "<color=#850000>"; ///< Takes the place of "{" in an item's text.
    std::string itemTextBraceReplacement2 = "</color>";        ///< Takes the place of "}".
    bool userEditableLevelQueue = false;
};

struct RewardSettings {
    RewardType defaultReward = RewardType::None; ///< For a level that names no reward.
    float rewardCoinMultiplier = 1;
    int constantCoinsRewardAmount = 5;
    bool showFireworksReward = false;
    bool useStickerBook = true;
    LevelSummaryType levelSummary = LevelSummaryType::None;
    bool hideLevelSummaryDetails = false;
    bool hideLevelSummaryPercent = false;
    bool separatePassedAndFailedRewards = false;
    int maxStarsForLevel = 3;
};

struct ShopSettings {
    /// How the unlocked share of a shop's items is measured.
    enum class ProgressType { PassedLevelsPercentage, Dynamic, PassedLevelCountPercentage, RandomAndFull };
    enum class ShopPriceType { Fixed, Adaptive };
    enum class ShopSystemType { NoShops, AppearingShopkeeper, MultipleShops };

    ProgressType progressType = ProgressType::Dynamic;
    bool showLockedItems = false;
    float dynamicLimit = 0.5f;    ///< The progress at which every item of a category is unlocked.
    float passedLevelsTarget = 0; ///< Passed levels that make full progress under PassedLevelCountPercentage.
    float shopPriceMultiplier = 1;
    ShopPriceType priceSystem = ShopPriceType::Fixed;
    ShopSystemType shopSystem = ShopSystemType::MultipleShops;
};

/// A card exists in the edition when its category and its features each share a bit with these sets and it is not
/// blacklisted.
struct CardSettings {
    void BlacklistCardIDs(const std::vector<int32_t>& cardIDs);

    CardCategory availableCardCategories = ~CardCategory::PETS;
    CardFeature availableCardFeatures = ~CardFeature{};
    std::vector<int32_t> BlacklistedCardIDs;
};

struct AdventureMapSettings {
    AdventureMapSettings();

    bool EnableQuests = true;
    bool RestrictPlayerFreeRoaming = false;
    int RequireLevelsPlayedBeforeQuests = 0;
    int QuestSpawnInterval = 2;             ///< Only every so many quest regions offer a quest.
    bool HyphenateConversationTexts = true; ///< Applies to Finnish only.
    float CollectibleGemsMultiplier = 0.25f;
    std::set<std::string> allowedRandomSpawns;         ///< Filter names; a spawn list without one is always allowed.
    std::map<std::string, std::string> PrefabOverride; ///< Replaces one map object's template by another.
    bool collectPoints = false;
    bool collectProgress = false; ///< Progress feedback and the learned-letters screen are shown.
    std::shared_ptr<QuestChooser> questChooser;
};

}
