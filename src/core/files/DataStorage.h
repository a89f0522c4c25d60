#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace WendraGame {

struct LaunchConfig;

/// Knows where the edition keeps its data on this device and builds every path of that tree:
///
///     settings.ini  games/<edition>/  players/<player>/<edition>/  users/<user>/<edition>/  playergroups/
///
/// The getters create nothing and are safe on any thread. They throw IOException when no folder could be set up, and
/// ArgumentException for a name that would lead out of its folder.
class DataStorage {
public:
    using Path = std::filesystem::path;

    static constexpr std::string_view LOGS_DIR_SYNCHED = "logs_synched";
    static constexpr std::string_view LOGS_DIR_UNSYNCHED = "logs_unsynched";
    static constexpr std::string_view WENDRAGAME_PRIVATE_FOLDER_NAME = ".WendraGame";
    static constexpr std::string_view WENDRAGAME_PUBLIC_FOLDER_NAME = "WendraGame";

    /// Finds or creates the edition's folders. When there is no place for them, tells the user and quits.
    static void CreateInstance(const LaunchConfig& launchConfig);
    static DataStorage& Instance();
    /// Whether the folders have been set up.
    static bool Exists();

    Path GetCommonDir() const;
    Path GetCommonFile(std::string_view fileName) const;

    Path GetGamesDir() const;
    Path GetCommonGameDir() const;
    Path GetCommonGameFile(std::string_view fileName) const;

    Path GetPlayersDir() const;
    Path GetPlayerDir(int64_t playerID) const;
    Path GetPlayerFile(int64_t playerID, std::string_view fileName) const;
    Path GetPlayerGameDir(int64_t playerID, std::string_view subDirPath = {}) const;
    Path GetPlayerGameFile(int64_t playerID, std::string_view fileName) const;
    Path GetUnsynchedLogsDir(int64_t playerID) const;
    Path GetSynchedLogsDir(int64_t playerID) const;

    Path GetUsersDir() const;
    Path GetUserDir(int64_t userID) const;
    Path GetUserFile(int64_t userID, std::string_view fileName) const;
    Path GetUserGameDir(int64_t userID) const;
    Path GetUserGameFile(int64_t userID, std::string_view fileName) const;

    Path GetPlayerGroupsDir() const;
    Path GetPlayerGroupFile(std::string_view fileName) const;

    /// Under the folder of exported results, which the device's user can see.
    Path GetPublicDir(std::string_view dirPath) const;
    Path GetPublicFile(std::string_view fileName) const;

    Path TemporaryCachePath;

private:
    void Initialize(const LaunchConfig& launchConfig);

    int64_t gameID = 0;
    Path commonPath;
    Path publicPath;
};

}
