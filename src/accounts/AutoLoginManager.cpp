/*
 * Keeps one auto-login record for the edition, in memory and in a file named after the game ID.
 * Reading takes the copy in memory first and goes to the file only while there is none. A record
 * that fails to parse or carries another game ID is cleared through the same call that stores a
 * new one.
 */
#include "accounts/AutoLoginManager.h"

#include "core/LaunchConfig.h"
#include "core/files/DataStorage.h"
#include "data/ProtoSerializer.h"
#include "engine/base/Log.h"
#include "player/records/RecordFile.h"
#include "shell/settings/GameSettings.h"

namespace WendraGame {

std::filesystem::path AutoLoginManager::GetAutoLoginFile(GameID gameID) {
    return DataStorage::Instance().GetCommonFile(fmt::format("autologin_{}.proto", static_cast<int>(gameID)));
}

std::optional<ProtoUserAutoLogin> AutoLoginManager::GetAutoLogin() {
    // In forced local mode the file is not opened, so only a record already held in memory can
    // come back.
    if (currentAutoLogin || GameSettings::onlineSettings.forceLocalModeOnly) return currentAutoLogin;
    const GameID gameID = LaunchConfig::Instance().gameID;
    const auto file = GetAutoLoginFile(gameID);
    if (!RecordFile::HasData(file)) return std::nullopt;

    try {
        const auto stored =
            ProtoSerializer::DeserializeProtoObject<ProtoUserAutoLogin>(FileOperations::ReadBinaryFileBytesAuto(file));
        if (stored.gameID == static_cast<int64_t>(gameID)) return currentAutoLogin = stored;
        Log::Error("Invalid game ID!");
    } catch (const std::exception& error) {
        Log::Warning("Could not read {}: {}", file.string(), error.what());
    }
    SaveAutoLogin(std::nullopt);
    return std::nullopt;
}

void AutoLoginManager::SaveAutoLogin(std::optional<ProtoUserAutoLogin> autoLogin) {
    currentAutoLogin = autoLogin;
    const Bytes data = autoLogin ? ProtoSerializer::SerializeProtoObject(*autoLogin) : Bytes();
    RecordFile::Write("auto-login", GetAutoLoginFile(LaunchConfig::Instance().gameID), data, FileFlags::Encryption);
}

}
