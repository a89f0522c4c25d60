#pragma once

#include "engine/base/Enum.h"

namespace WendraGame {

/// The keys of a player's progress, with the kind of value that each holds. Files and the server store the numbers.
WENDRA_ENUM(ProgressID, uint16_t,
            itemCase = 1,                                 // ItemCase
            levelQueue = 2,                               // list of text; the next level first
            lastAssessment = 3,                           // int
            disallowedLevels = 4,                         // list of text
            helpPlayed = 5,                               // text to bool
            rewardLevels = 6,                             // unused
            taskCoinCount = 7,                            // unused
            flowGameProgress = 8,                         // int
            starGameProgress = 9,                         // int
            starGamePatterId = 10,                        // text
            mapScreenProgress = 11,                       // list of MapLevelProgress
            mapScreenPlayerPosition = 12,                 // grid coordinate
            playerInventory = 13,                         // PlayerInventory
            unlockedHairColors = 14,                      // list of int
            unlockedClothesColors = 15,                   // list of int
            levelsPlayedWhenVisitedShopScreen = 16,       // int
            avatarScalerData = 17,                        // ProtoTimedAvatarScaler
            shopScreenProgress = 18,                      // unused
            playersShopScreenProgress = 19,               // unused
            levelsPlayedBeforeShowingNextShopScreen = 20, // int
            adaptationItemKnowledgeLimit = 21,            // float
            adaptationTrigger = 22,                       // list of text
            stickerBook = 23,                             // StickerBook
            hasPlayed = 24,                               // bool
            pendingCoins = 25,                            // int
            gameFinished = 26,                            // int
            shopProgressData = 27,                        // text to int
            treasureChest = 28,                           // list of text
            playerPicture = 29,                           // bytes; only in old saves
            playerPictureTimeStamp = 30,                  // unused
            letterCase = 31,                              // ItemCase
            playerTutorial = 32,                          // list of TutorialKey
            PimoraWordAdaptationIndex = 33,               // text to int
            SeenDemosCount = 34,                          // int
            readingLevelSetting = 35,                     // ReadingLevelSetting
            PimoraWordAdaptationDistractorCount = 36,     // int to int
            AdaptiveReadingSpeed = 37,                    // float
            KelvastContentLanguage = 38,                  // text
            LevelToBeRemovedFromQueue = 39,               // text
            MapHasQueuedLevel = 40,                       // bool
            AuditoryDurationAnswerHistory = 41,           // list of bool
            FreestyleFormingProgress = 42,                // text to texts
            LevelSelectorShouldResetLevels = 43,          // bool
            DimensionOn = 44,                             // ContentType to bool
            LevelsFile = 45,                              // text
            extraActivityTimeRemaining = 46,              // float, seconds
            AuditoryDurationWritingAdaptationIndex = 47,  // int
            AdventureState = 48,                          // bytes
            AdventureMapSaves = 49,                       // text to bytes
            ShopAvailableInventories = 50,                // text to list of int
            TempleGameDifficultyProgress = 51,            // float
            PictureLocationGameIndex = 52,                // float
            syllablesEnabledSetting = 53,                 // bool
            adventureMapEnabledSetting = 54,              // bool
            AdventureQuestState = 55,                     // bytes
            FlashingWordsProgress = 56,                   // text to bytes
            showAdventureMapGuideArrowsSetting = 57,      // bool
            shownLevelFeedbackBroken = 58,                // dropped on loading
            SoundAssemblyProgress = 59,                   // bytes
            seenPricesInShop = 60,                        // text to int
            score = 61,                                   // int
            PlayerCurrentPetID = 62,                      // int
            CollectiblesFromMap = 63,                     // text to int
            HideAndSeekMushroomTalk = 64,                 // bool to int
            PlayerCurrentPetAssetID = 65,                 // int
            ProgressFeedback = 66,                        // int to int
            BirdFeathers = 67,                            // int to bool
            LastVisitedStickerBookPage = 68,              // int
            AdventureCurrentMapOverride = 69,             // text
            LevelSetName = 70,                            // text
            shownLevelFeedback = 71                       // list of int
);

/// A hint that the player has seen, or an event that makes one due.
WENDRA_ENUM(TutorialKey, uint8_t, NONE = 0, FirstColorUnlock = 1, FirstUsableAcquired = 2, FirstWearableAcquired = 4,
            PlayerInventory = 5, PlayerAvatarMenu = 6, Shop = 7, StickerBook = 8, ColorsButton = 9, TreasureChest = 10,
            StickerShop = 11, StickerBookNewPage = 12, LevelButton = 13, StreamButton = 14, EquipToggle = 15,
            FirstPetAcquired = 16, PlayerPetsButton = 17);

/// How much a change raises the player's progress counter, which decides what goes to the server: by 10, by 1 or not
/// at all. Every change is saved on the device.
WENDRA_ENUM(DataChangeImportance, int32_t, Critical, Normal, DoesNotTriggerSaveToServer);

}
