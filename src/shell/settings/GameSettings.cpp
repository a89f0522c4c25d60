/*
 * Holds the global settings records of the running edition and fills them in a fixed order: launch
 * configuration, assets, language, data folders, defaults, then the edition's changes.
 * SelectEdition selects the assets alone and leaves the records untouched.
 */
#include "shell/settings/GameSettings.h"

#include "core/LaunchConfig.h"
#include "core/files/DataStorage.h"
#include "core/text/Language.h"
#include "engine/base/Text.h"
#include "engine/resources/Resources.h"
#include "shell/GameConstants.h"
#include "shell/settings/Editions.h"

namespace WendraGame::GameSettings {

std::shared_ptr<LevelSelectionSettings> levelSelection;
std::shared_ptr<DimensionSettings> dimensionSettings;
ResearchSettings researchSettings;
NewPlayerReward newPlayerReward;
PlayerCreationSettings playerCreation;
CardSettings cardSettings;
ShopSettings shopSettings;
RewardSettings rewardSettings;
OnlineSettings onlineSettings;
TextSettings textSettings;
LoggingSettings logging;
UISettings uiSettings;
SoundSettings soundSettings;
AdventureMapSettings adventureMapSettings;
GeneralSettings generalSettings;

void SelectAssets(GameID gameID) {
    const std::string locale = Text::ToLower(EnumName(LaunchConfig(gameID).Locale));
    // A locale named fi_FI would give the layers languages/fi_fi and then languages/fi; without an
    // underscore find returns npos, so both are the same.
    const std::string language = locale.substr(0, locale.find('_'));
    Resources::SetLayers({"editions/" + EnumName(gameID), "languages/" + locale, "languages/" + language});
}

void LoadSettings(GameID gameID) {
    // Must come before the config reference below is taken; OnlineSettings::useServers reads this
    // instance too.
    LaunchConfig::SetInstance(LaunchConfig(gameID));
    const LaunchConfig& config = LaunchConfig::Instance();
    SelectAssets(gameID);
    Language::SwitchLanguage(config.Locale);
    DataStorage::CreateInstance(config);
    ResetToDefaults();
    for (const HandedInSettings* settings : {&contentSettings, &adaptationSettings})
        if (settings->readEdition) settings->readEdition(gameID);
    ApplyEdition(gameID);
}

// soundSettings is not assigned here because it has no fields: its volumes live in
// LocalSettingsManager.
void ResetToDefaults() {
    for (const HandedInSettings* settings : {&contentSettings, &adaptationSettings})
        if (settings->reset) settings->reset();
    researchSettings = {};
    newPlayerReward = {};
    playerCreation = {};
    cardSettings = {};
    shopSettings = {};
    rewardSettings = {};
    onlineSettings = {};
    textSettings = {};
    logging = {};
    uiSettings = {};
    adventureMapSettings = {};
    // Makes a new PlayerDataProcessor too, so a shared pointer copied earlier still refers to the
    // old one.
    generalSettings = {};
}

}

namespace WendraGame {

void GameConstants::SelectEdition(GameID gameID) {
    GAME_ID = gameID;
    GameSettings::SelectAssets(gameID);
}

}
