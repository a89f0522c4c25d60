#pragma once

#include "core/GameID.h"
#include "shell/settings/GeneralSettings.h"
#include "shell/settings/PresentationSettings.h"

namespace WendraGame {

class DimensionSettings;
class LevelSelectionSettings;

/// The running edition's settings. Start-up fills them once, before any worker thread runs; everyone else only reads.
namespace GameSettings {

extern std::shared_ptr<LevelSelectionSettings> levelSelection; ///< Empty until the settings are loaded or reset.
extern std::shared_ptr<DimensionSettings> dimensionSettings;   ///< Likewise.
extern ResearchSettings researchSettings;
extern NewPlayerReward newPlayerReward;
extern PlayerCreationSettings playerCreation;
extern CardSettings cardSettings;
extern ShopSettings shopSettings;
extern RewardSettings rewardSettings;
extern OnlineSettings onlineSettings;
extern TextSettings textSettings;
extern LoggingSettings logging;
extern UISettings uiSettings;
extern SoundSettings soundSettings;
extern AdventureMapSettings adventureMapSettings;
extern GeneralSettings generalSettings;

/// Puts the edition's own assets, and then those of its language, ahead of the common ones.
void SelectAssets(GameID gameID);
/// Sets the launch configuration, the language and the data folders of an edition, and fills every record for it.
void LoadSettings(GameID gameID);

/// Replaces every record by a new one with its defaults.
void ResetToDefaults();

inline bool isGame() {
    return generalSettings.isGame;
}

inline bool isTolvani() {
    return generalSettings.isTolvani;
}

inline bool isWendraGame() {
    return !generalSettings.isTolvani;
}

inline const std::string& defaultSoundFolder() {
    return generalSettings.defaultSoundFolder;
}

inline std::shared_ptr<IPlayerStatsProvider>& PlayerStatsProvider() {
    return generalSettings.PlayerStatsProvider;
}

inline std::shared_ptr<WendraGame::PlayerDataProcessor>& PlayerDataProcessor() {
    return generalSettings.PlayerDataProcessor;
}

}

}
