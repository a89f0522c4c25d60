#include "shell/settings/GameSettings.h"

#include "adaptation/dimension/DimensionSettings.h"
#include "content/LevelSettings.h"
#include "content/choosers/LevelSelectionSettings.h"
#include "core/LaunchConfig.h"
#include "core/files/DataStorage.h"
#include "core/text/Language.h"
#include "engine/base/Text.h"
#include "engine/resources/Resources.h"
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
    const std::string language = locale.substr(0, locale.find('_'));
    Resources::SetLayers({"editions/" + EnumName(gameID), "languages/" + locale, "languages/" + language});
}

void LoadSettings(GameID gameID) {
    LaunchConfig::SetInstance(LaunchConfig(gameID));
    const LaunchConfig& config = LaunchConfig::Instance();
    SelectAssets(gameID);
    Language::SwitchLanguage(config.Locale);
    DataStorage::CreateInstance(config);
    ResetToDefaults();
    *levelSelection = LevelSelectionSettings::ForEdition(gameID);
    LevelSettings::ClearTemplates();
    ApplyEdition(gameID);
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
