#include "shell/settings/GameSettings.h"

#include "adaptation/dimension/DimensionSettings.h"
#include "content/LevelSettings.h"
#include "content/choosers/LevelSelectionSettings.h"
#include "core/files/DataStorage.h"
#include "core/text/Language.h"
#include "engine/base/Text.h"
#include "engine/resources/Resources.h"
#include "shell/LaunchConfig.h"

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

void LoadSettings(GameID gameID) {
    LaunchConfig::SetInstance(LaunchConfig(gameID));
    const LaunchConfig& config = LaunchConfig::Instance();
    Resources::SetLayers({"editions/" + EnumName(gameID), "languages/" + Text::ToLower(EnumName(config.Locale))});
    Language::SwitchLanguage(config.Locale);
    DataStorage::CreateInstance(config);
    ResetToDefaults();
    *levelSelection = LevelSelectionSettings::ForEdition(gameID);
    LevelSettings::ClearTemplates();
    // PENDING(shell): apply the settings of the edition's family, then those common to all editions
}

void ResetToDefaults() {
    levelSelection = std::make_shared<LevelSelectionSettings>();
    dimensionSettings = std::make_shared<DimensionSettings>();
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
    generalSettings = {};
}

}
