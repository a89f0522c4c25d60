/*
 * Holds one edition's root folders in a single shared object and derives the other paths from them
 * by joining names. CreateInstance has to run first: it fills the object, and until then the
 * getters throw because the roots are empty. The getters that take a name pass it through Combine,
 * and none of them looks at the disk.
 */
#include "core/files/DataStorage.h"

#include "core/LaunchConfig.h"
#include "core/files/FileErrors.h"
#include "core/files/FileOperations.h"
#include "core/files/StorageLocation.h"
#include "core/text/Language.h"
#include "engine/Engine.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/platform/Platform.h"

namespace WendraGame {

namespace {

using FileOperations::Combine;
using Path = DataStorage::Path;

// The program quits from the message's callback, with a failure status, and not from this function
// itself.
void ShowErrorAndQuit(std::string_view messageKey, std::string_view detail) {
    Platform::Facts().showNativeMessage(Format::Composite(Language::Get(messageKey), detail),
                                        Language::Get("storage_storageErrorTitle"), Language::Get("game_OKButton"),
                                        [] { Engine::Quit(EXIT_FAILURE); });
}

}

void DataStorage::CreateInstance(const LaunchConfig& launchConfig) {
    const auto previous = static_cast<GameID>(Instance().gameID);
    if (previous != GameID::None && previous != launchConfig.gameID) {
        Log::Info("Reinitializing Datastorage, gameID changed from {} to {}", previous, launchConfig.gameID);
    } else if (previous != GameID::None) {
        Log::Info("Reinitializing DataStorage");
    }
    // The object is overwritten in place, so references from Instance() stay valid. Clearing it
    // first means that a failed Initialize leaves empty roots, and Exists() false, instead of the
    // previous edition's folders.
    Instance() = DataStorage();
    Instance().Initialize(launchConfig);
}

DataStorage& DataStorage::Instance() {
    // Built on the first call, which C++ makes safe when several threads arrive at once.
    static DataStorage instance;
    return instance;
}

bool DataStorage::Exists() {
    return !Instance().commonPath.empty();
}

void DataStorage::Initialize(const LaunchConfig& launchConfig) {
    if (launchConfig.gameID == GameID::None) throw Exception("Must set gameID before initializing DataStorage");
    // Kept as a number because the getters use its decimal form as a folder name.
    gameID = static_cast<int64_t>(launchConfig.gameID);

    const PlatformFacts& facts = Platform::Facts();
    // A cache path of three characters or fewer, such as "/", counts as none, and the persistent
    // data folder takes its place. "/tmp", with four, is accepted.
    TemporaryCachePath = facts.temporaryCache.string().size() > 3 ? facts.temporaryCache : facts.persistentData;

    try {
        // Find fills a local first, so if it throws, neither root has been set.
        const StorageLocation location = StorageLocation::Find(launchConfig);
        commonPath = location.commonPath;
        publicPath = location.publicPath;
    } catch (const UnauthorizedAccessException& error) {
        Log::Error("Unauthorized path, storage permission denied? {}", error.what());
        ShowErrorAndQuit("storage_storagePermissionError", launchConfig.GameName);
    } catch (const IOException& error) {
        Log::Error("Exception while initializing DataStorage: {}", error.what());
        ShowErrorAndQuit("storage_storageError", error.what());
    }
}

Path DataStorage::GetCommonDir() const {
    // Every path below the common folder is built through this check, so none can become a
    // relative path by starting from an empty root.
    if (commonPath.empty()) throw IOException("DataStorage common directory not initialized");
    return commonPath;
}

Path DataStorage::GetPublicDir(std::string_view dirPath) const {
    if (publicPath.empty()) throw IOException("DataStorage public directory not initialized");
    return Combine(publicPath, dirPath);
}

Path DataStorage::GetCommonFile(std::string_view fileName) const {
    // Combine is used and not the plain "/" operator, which would drop the folder when the name is
    // absolute.
    return Combine(GetCommonDir(), fileName);
}

Path DataStorage::GetGamesDir() const {
    return GetCommonDir() / "games";
}

Path DataStorage::GetCommonGameDir() const {
    return GetGamesDir() / std::to_string(gameID);
}

Path DataStorage::GetCommonGameFile(std::string_view fileName) const {
    return Combine(GetCommonGameDir(), fileName);
}

Path DataStorage::GetPlayersDir() const {
    return GetCommonDir() / "players";
}

Path DataStorage::GetPlayerDir(int64_t playerID) const {
    return GetPlayersDir() / std::to_string(playerID);
}

Path DataStorage::GetPlayerFile(int64_t playerID, std::string_view fileName) const {
    return Combine(GetPlayerDir(playerID), fileName);
}

Path DataStorage::GetPlayerGameDir(int64_t playerID, std::string_view subDirPath) const {
    // For edition 7 and player 42, the subfolder "logs_synched" gives players/42/7/logs_synched
    // under the common folder. An empty subfolder gives players/42/7 itself.
    return Combine(GetPlayerDir(playerID) / std::to_string(gameID), subDirPath);
}

Path DataStorage::GetPlayerGameFile(int64_t playerID, std::string_view fileName) const {
    return Combine(GetPlayerGameDir(playerID), fileName);
}

Path DataStorage::GetUnsynchedLogsDir(int64_t playerID) const {
    return GetPlayerGameDir(playerID, LOGS_DIR_UNSYNCHED);
}

Path DataStorage::GetSynchedLogsDir(int64_t playerID) const {
    return GetPlayerGameDir(playerID, LOGS_DIR_SYNCHED);
}

Path DataStorage::GetUsersDir() const {
    return GetCommonDir() / "users";
}

Path DataStorage::GetUserDir(int64_t userID) const {
    return GetUsersDir() / std::to_string(userID);
}

Path DataStorage::GetUserFile(int64_t userID, std::string_view fileName) const {
    return Combine(GetUserDir(userID), fileName);
}

Path DataStorage::GetUserGameDir(int64_t userID) const {
    return GetUserDir(userID) / std::to_string(gameID);
}

Path DataStorage::GetUserGameFile(int64_t userID, std::string_view fileName) const {
    return Combine(GetUserGameDir(userID), fileName);
}

Path DataStorage::GetPlayerGroupsDir() const {
    return GetCommonDir() / "playergroups";
}

Path DataStorage::GetPlayerGroupFile(std::string_view fileName) const {
    return Combine(GetPlayerGroupsDir(), fileName);
}

Path DataStorage::GetPublicFile(std::string_view fileName) const {
    return GetPublicDir(fileName);
}

}
