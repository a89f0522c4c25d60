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

/// How the layers above, which own the level selection and the dimension settings, reset those records and fill them
/// for an edition.
struct HandedInSettings {
    void (*reset)() = nullptr;
    /// After the reset, ahead of the edition's own changes.
    void (*readEdition)(GameID gameID) = nullptr;
    /// The content limits and triggers of the edition that teaches through the general dimension engine.
    void (*applyGeneralDimensions)() = nullptr;
};
/// Defined by the content and by the adaptation, as constants, so that they are in place before anything runs.
extern const HandedInSettings contentSettings;
extern const HandedInSettings adaptationSettings;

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
