#pragma once

#include "core/files/IniFile.h"
#include "engine/base/Enum.h"

namespace WendraGame {

WENDRA_ENUM(UpdateChannel, int32_t, stable = 0, beta = 1, test = 2);

/// The choices that belong to the device rather than to a user or a player, kept in "settings.ini" in the data
/// folder. Every change is written at once; a failure to read or write is logged and the values stay in memory.
class LocalSettingsManager {
public:
    static constexpr std::string_view SETTINGS_FILE = "settings.ini";

    /// Reads the file, or creates it with the default volumes. DataStorage must be ready by then.
    static LocalSettingsManager& Instance();

    /// Volumes go from 0 to 1, and every setter clamps to that.
    static float DefaultMasterVolume();
    static float DefaultMusicVolume();
    static float DefaultEffectsVolume();
    static void SetDefaultMasterVolume(float volume);
    static void SetDefaultMusicVolume(float volume);
    static void SetDefaultEffectsVolume(float volume);

    float MasterVolume() const;
    float MusicVolume() const;
    float EffectsVolume() const;
    void SetMasterVolume(float volume);
    void SetMusicVolume(float volume);
    void SetEffectsVolume(float volume);
    bool MusicEnabled() const { return MusicVolume() > 0; }

    UpdateChannel updateChannel() const;
    void SetUpdateChannel(UpdateChannel channel);

    bool UseOptimalResolution() const;
    void SetUseOptimalResolution(bool use);
    bool VSyncEnabled() const;
    void SetVSyncEnabled(bool enabled);

    void LoadSettings();
    void SetDefaultSettings();
    void SaveChanges();

private:
    LocalSettingsManager();
    void SetVolume(std::string_view key, float volume);

    IniFile iniFile{{}};
};

/// A developer's switches, read from "dev_settings.ini" beside the program.
class DevSettingsManager {
public:
    static constexpr std::string_view SETTINGS_FILE = "dev_settings.ini";

    DevSettingsManager();

    bool TestNotices() const;
    bool CheckUpdates() const;
    std::string GetBuildPath() const;
    std::string GetUpdatesPath() const;
    std::string TestBuildDir() const;
    std::string DevName() const;

private:
    IniFile iniFile;
};

}
