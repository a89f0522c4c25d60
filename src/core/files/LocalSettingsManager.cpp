/*
 * Serves the device's settings from one ini file and the developer's switches from another.
 * Getters of the first look the value up at each call and fall back to a default, while setters
 * store it and save at once through SaveChanges. The default volumes are shared by the whole
 * process and live outside the manager, so they can be set before it exists. Creating the manager
 * loads the file, or writes one with those defaults.
 */
#include "core/files/LocalSettingsManager.h"

#include "core/files/DataStorage.h"
#include "core/util/CollectionExtensions.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"

namespace WendraGame {

namespace {

// Section and key names are part of the file format: after a rename, values that users have saved
// would no longer be found.
constexpr std::string_view VOLUME_SECTION = "VolumeSettings";
constexpr std::string_view UPDATE_SECTION = "UpdateSettings";
constexpr std::string_view GRAPHICS_SECTION = "GraphicsSettings";
constexpr std::string_view DEV_SECTION = "DevSettings";

/// Dots per inch above which nobody sees a lower resolution.
constexpr float DENSE_SCREEN = 400;

// Starting values for a new file, and the fallback for a volume that the file lacks. A change made
// after the first call of Instance doesn't alter volumes that are already stored.
float defaultMasterVolume = 1;
float defaultMusicVolume = 0.5f;
float defaultEffectsVolume = 0.5f;

float ClampVolume(float volume) {
    return ExtensionMethods::Clamp(volume, 0, 1);
}

}

LocalSettingsManager::LocalSettingsManager() {
    LoadSettings();
}

LocalSettingsManager& LocalSettingsManager::Instance() {
    // Built on the first call, which is when the file is read.
    static LocalSettingsManager instance;
    return instance;
}

float LocalSettingsManager::DefaultMasterVolume() {
    return defaultMasterVolume;
}

void LocalSettingsManager::SetDefaultMasterVolume(float volume) {
    defaultMasterVolume = ClampVolume(volume);
}

float LocalSettingsManager::MasterVolume() const {
    return static_cast<float>(iniFile.GetDouble(VOLUME_SECTION, "masterVolume", defaultMasterVolume));
}

void LocalSettingsManager::SetMasterVolume(float volume) {
    SetVolume("masterVolume", volume);
}

float LocalSettingsManager::DefaultMusicVolume() {
    return defaultMusicVolume;
}

void LocalSettingsManager::SetDefaultMusicVolume(float volume) {
    defaultMusicVolume = ClampVolume(volume);
}

float LocalSettingsManager::MusicVolume() const {
    return static_cast<float>(iniFile.GetDouble(VOLUME_SECTION, "musicVolume", defaultMusicVolume));
}

void LocalSettingsManager::SetMusicVolume(float volume) {
    SetVolume("musicVolume", volume);
}

float LocalSettingsManager::DefaultEffectsVolume() {
    return defaultEffectsVolume;
}

void LocalSettingsManager::SetDefaultEffectsVolume(float volume) {
    defaultEffectsVolume = ClampVolume(volume);
}

float LocalSettingsManager::EffectsVolume() const {
    return static_cast<float>(iniFile.GetDouble(VOLUME_SECTION, "effectsVolume", defaultEffectsVolume));
}

void LocalSettingsManager::SetEffectsVolume(float volume) {
    SetVolume("effectsVolume", volume);
}

// All three volume setters come through here, so a volume of 1.5 is stored as 1.
void LocalSettingsManager::SetVolume(std::string_view key, float volume) {
    iniFile.SetDouble(VOLUME_SECTION, key, ClampVolume(volume));
    SaveChanges();
}

// Accepts the channel by name or by number: "beta" and "1" both give beta.
UpdateChannel LocalSettingsManager::updateChannel() const {
    const std::string text = iniFile.GetString(UPDATE_SECTION, "UpdateChannel");
    const auto numbered = static_cast<UpdateChannel>(Format::TryParseInt(text).value_or(0));
    // The name is tried first. IsDefined keeps a number without a channel, such as 7, from being
    // returned as one, and stable takes its place.
    return ParseEnum<UpdateChannel>(text).value_or(IsDefined(numbered) ? numbered : UpdateChannel::stable);
}

void LocalSettingsManager::SetUpdateChannel(UpdateChannel channel) {
    iniFile.SetString(UPDATE_SECTION, "UpdateChannel", EnumName(channel));
    SaveChanges();
}

bool LocalSettingsManager::UseOptimalResolution() const {
    // Until the user chooses, the answer follows the screen at each call, because nothing is
    // stored for it.
    return iniFile.GetBool(GRAPHICS_SECTION, "optimalRes", Screen::Dpi() > DENSE_SCREEN);
}

void LocalSettingsManager::SetUseOptimalResolution(bool use) {
    iniFile.SetBool(GRAPHICS_SECTION, "optimalRes", use);
    SaveChanges();
}

bool LocalSettingsManager::VSyncEnabled() const {
    return iniFile.GetBool(GRAPHICS_SECTION, "vSync", Window::vSync);
}

void LocalSettingsManager::SetVSyncEnabled(bool enabled) {
    iniFile.SetBool(GRAPHICS_SECTION, "vSync", enabled);
    SaveChanges();
}

void LocalSettingsManager::LoadSettings() {
    try {
        // Assigned inside the try block because finding the data folder can fail as well as
        // reading the file.
        iniFile = IniFile(DataStorage::Instance().GetCommonFile(SETTINGS_FILE));
        if (iniFile.Read()) return;
    } catch (const std::exception& error) {
        Log::Warning("{}", error.what());
    }
    // Reached when there is no file or when loading threw. If the data folder wasn't found on the
    // first load, the path is still empty, nothing can be written, and the getters live on their
    // defaults.
    if (!iniFile.Path().empty()) SetDefaultSettings();
}

// Leaves out the update channel and the graphics choices, whose getters work out a fallback
// themselves.
void LocalSettingsManager::SetDefaultSettings() {
    iniFile.SetBool(VOLUME_SECTION, "musicEnabled", true);
    iniFile.SetDouble(VOLUME_SECTION, "masterVolume", defaultMasterVolume);
    iniFile.SetDouble(VOLUME_SECTION, "musicVolume", defaultMusicVolume);
    iniFile.SetDouble(VOLUME_SECTION, "effectsVolume", defaultEffectsVolume);
    SaveChanges();
}

// A failed Flush keeps its change marked as unsaved, so the next setter writes both.
void LocalSettingsManager::SaveChanges() {
    try {
        iniFile.Flush();
    } catch (const std::exception& error) {
        Log::Warning("{}", error.what());
    }
}

// A missing file is fine and leaves the getters on their defaults, but a failure to read one goes
// on to the caller.
DevSettingsManager::DevSettingsManager() : iniFile(Platform::ExecutableFolder() / SETTINGS_FILE) {
    iniFile.Read();
}

bool DevSettingsManager::TestNotices() const {
    return iniFile.GetBool(DEV_SECTION, "testNotices", false);
}

bool DevSettingsManager::CheckUpdates() const {
    return iniFile.GetBool(DEV_SECTION, "checkUpdates", false);
}

std::string DevSettingsManager::GetBuildPath() const {
    return iniFile.GetString(DEV_SECTION, "buildPath", "builds");
}

std::string DevSettingsManager::GetUpdatesPath() const {
    return iniFile.GetString(DEV_SECTION, "buildPath", "updates");
}

std::string DevSettingsManager::TestBuildDir() const {
    return iniFile.GetString(DEV_SECTION, "testBuildPath", "builds/test");
}

std::string DevSettingsManager::DevName() const {
    return iniFile.GetString(DEV_SECTION, "devName");
}

}
