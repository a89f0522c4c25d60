/*
 * Gives the settings records the behaviour that needs other modules: the server check reads the
 * launch configuration, and the sound accessors pass straight through to LocalSettingsManager, so
 * all SoundSettings objects share the same volumes.
 */
#include "shell/settings/GeneralSettings.h"

#include "core/LaunchConfig.h"
#include "core/files/LocalSettingsManager.h"
#include "player/stats/PlayerDataProcessor.h"

namespace WendraGame {

// Defined here because make_shared needs the complete class, which the header only declares.
GeneralSettings::GeneralSettings() : PlayerDataProcessor(std::make_shared<WendraGame::PlayerDataProcessor>()) {}

bool OnlineSettings::useServers() const {
    const std::optional<ServerSettings>& authServer = LaunchConfig::Instance().AuthServerSettings;
    // A configured server with an empty name counts as none.
    return !forceLocalModeOnly && authServer && !authServer->ServerName.empty();
}

float SoundSettings::DefaultMasterVolume() const {
    return LocalSettingsManager::DefaultMasterVolume();
}

void SoundSettings::SetDefaultMasterVolume(float volume) {
    LocalSettingsManager::SetDefaultMasterVolume(volume);
}

float SoundSettings::DefaultEffectsVolume() const {
    return LocalSettingsManager::DefaultEffectsVolume();
}

void SoundSettings::SetDefaultEffectsVolume(float volume) {
    LocalSettingsManager::SetDefaultEffectsVolume(volume);
}

float SoundSettings::DefaultMusicVolume() const {
    return LocalSettingsManager::DefaultMusicVolume();
}

void SoundSettings::SetDefaultMusicVolume(float volume) {
    LocalSettingsManager::SetDefaultMusicVolume(volume);
}

}
