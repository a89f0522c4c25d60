// How a registered player's game state and logs travel between this device and the servers.
#include "accounts/UserHandler.h"
#include "core/files/DataStorage.h"
#include "core/run/Game.h"
#include "engine/base/Log.h"
#include "net/GameServer.h"
#include "net/LogServer.h"
#include "player/PlayerHandler.h"
#include "player/logs/GameLogger.h"
#include "player/logs/MiniLogs.h"
#include "player/records/PlayerProgress.h"
#include "player/records/RecordFile.h"
#include "shell/settings/GameSettings.h"
#include "ui/front/selector/PlayerSelector.h"

namespace WendraGame {

namespace {

using Status = WendraStatusCode;

// Kept apart from the mini-logs' cursor file, since UpdateLogs serves both kinds of log and a
// shared name would let one overwrite the other's position.
constexpr std::string_view LOGS_CURSOR_FILE = "logscursor";

// Chooses between the server and the local files when loading. All three conditions must hold, so
// a registered player is still loaded locally while there is no connection.
bool IsKeptOnServer(const Player& player) {
    return player.IsRegistered() && GameSettings::onlineSettings.useServers() && GameServer::ConnectionAvailable();
}

// Without a server instance the call is dropped silently, so a caller that owes somebody an answer
// has to check for the instance itself.
void QueueAtUploadPriority(DefaultDelegate call) {
    if (GameServer::hasInstance())
        GameServer::Instance().QueueNetworkCall(std::move(call), GameServer::SEND_PLAYER_STATE_PRIORITY);
}

/// Logs an exception and gives false.
bool Attempt(std::string where, const DefaultDelegate& step) {
    try {
        step();
        return true;
    } catch (const std::exception& error) {
        Log::Exception(error, std::move(where));
        return false;
    }
}

/// A level or a map that is showing was built on the data that has just been replaced.
void StartOverIfPlaying(Status, const std::shared_ptr<Player>& player) {
    const Ref<Game> game = Game::Instance();
    const Shared<Player>& current = PlayerHandler::CurrentPlayer();
    // Players are compared by ID, not by pointer, so a second object for the same player counts as
    // the one playing.
    if (!game || !current || current->playerID() != player->playerID()) return;
    if (game->CurrentModuleIs(SceneName::PlayerSelector)) return;
    Log::Info("We've found out that there's newer data for this player on the server, we're quitting and letting the "
              "player start over");
    PlayerSelector::StartPlayerSelector();
}

// Second half of a load from the server, once the game state has arrived. Only a failure of the
// avatar settings makes the load fail; missing mini-logs are logged and the callback still gets
// true.
void GameStateLoaded(const std::shared_ptr<Player>& player, const BoolDelegate& minilogDownloadUpdate,
                     const BoolDelegate& callback) {
    if (!Attempt("loading avatar settings", [&] { player->LoadLocalAvatarSettings(); })) return callback(false);

    const auto minilogsLoaded = [=](bool complete) {
        if (!complete) Log::Error("Failed to load all minilogs of player {}", player->playerID());
        callback(true);
    };
    try {
        PlayerHandler::UpdateLogs(player, minilogDownloadUpdate, minilogsLoaded, GameServer::Instance(),
                                  MiniLogs::MINILOGS_CURSOR_FILE);
    } catch (const std::exception& error) {
        Log::Error("Failed to load minilogs of player {}: {}", player->playerID(), error.what());
        callback(true);
    }
}

// No file stands for an empty cursor, which is also how UpdateLogs reads a missing one.
void StoreCursor(const std::filesystem::path& file, const std::string& cursor) {
    if (cursor.empty())
        std::filesystem::remove(file);
    else
        FileOperations::WriteTextFile(file, cursor);
}

}

bool Player::HasUnsynchedGameData() {
    if (readOnly) return false;
    // Points decide first: 120 here against 100 on the server means unsent progress, while equal
    // points do not. Even then it counts only if the avatar, analysis and progress are there and
    // the progress is not empty; otherwise the answer rests on the mini-logs.
    if (LaunchConfig::Instance().GameServerSettings && LocalWendraPoints() > ServerWendraPoints()) {
        if (!avatar || !analysis || !progressData) LoadLocalData();
        if (avatar && analysis && progressData && !progressData->isEmpty()) return true;
    }
    return HasUnSynchedMiniLogs();
}

bool Player::HasUnSynchedMiniLogs() {
    if (!GameSettings::logging.miniLogs || !GameSettings::logging.sendLogs) return false;
    std::set<std::filesystem::path> files;
    MiniLogs()->GetUnsynchedMiniLogFiles(files);
    return !files.empty();
}

bool Player::HasUnSynchedLogs(bool includeSessionLogs) const {
    // The log files are looked up last, so they are not listed at all when a setting already rules
    // sending out.
    return LaunchConfig::Instance().LogServerSettings && GameSettings::logging.fullLogs &&
           GameSettings::logging.sendLogs && !GetLocalLogFiles(includeSessionLogs).empty();
}

void PlayerHandler::SendPlayerDataToServer(std::shared_ptr<Player> player) {
    if (!player || !player->IsRegistered() || !GameSettings::onlineSettings.useServers()) return;
    const Shared<User> user = UserHandler::Instance().CurrentUser();
    if (user->isLocal()) return;

    // Game data and full logs go to different servers, each with its own connection check, so
    // losing one does not hold back the other.
    if (GameServer::ConnectionAvailable()) SendPlayerData(player, false);
    if (!GameSettings::logging.sendLogs || !LogServer::ConnectionAvailable()) return;
    LogServer::Instance().QueueNetworkCall([=] {
        // Asked when the queued call runs, not when it is queued, since a session may have started
        // or ended in between.
        const bool sessionActive = GameLogger::Exists() && GameLogger::Instance().IsSessionActive();
        LogServer::Instance().SendLogs(user, player, nullptr, !sessionActive);
    });
}

void PlayerHandler::SendPlayerData(std::shared_ptr<Player> player, bool forceUpdate, SendPlayerDataCallback callback) {
    if (UserHandler::Instance().CurrentUser()->isLocal()) return;
    // The state goes first, and an exception from it skips the mini-logs. The callback follows
    // either way, so it says that the attempt is over, not that it succeeded.
    const auto upload = [=] {
        Attempt("sending player data", [&] {
            GameServer::Instance().SetGameState(player, PlayerGameStateUpdated, forceUpdate);
            GameServer::Instance().SendMinilogs(player, nullptr);
        });
        if (callback) callback(player);
    };
    // Queueing without an instance would lose the callback along with the upload, so it is called
    // directly in that case.
    if (GameServer::hasInstance())
        QueueAtUploadPriority(upload);
    else if (callback)
        callback(player);
}

void PlayerHandler::PlayerGameStateUpdated(Status result, std::shared_ptr<Player> player, int, DateTime,
                                           int64_t localWendraPoints, int, DateTime, int64_t serverWendrapoints) {
    Log::Info("Set game state {} result: {}", player->playerID(), result);
    // Other results, failures included, are only logged; a conflict is the one that needs a side
    // chosen.
    if (result != Status::GameStateConflict) return;

    // The side with more points wins and a tie goes to this device: 100 against 100 reloads the
    // local data and sends it again, this time forced. If the reloaded progress turns out to be
    // empty, control falls through and the server's state is fetched instead.
    if (localWendraPoints >= serverWendrapoints) {
        Log::Info("Local data is better, send it to server.");
        player->LoadLocalData();
        if (!player->progress()->isEmpty())
            return QueueAtUploadPriority(
                [=] { GameServer::Instance().SetGameState(player, PlayerGameStateUpdated, true); });
    }
    Log::Info("Server data is better, load it from server.");
    QueueAtUploadPriority([=] { GameServer::Instance().GetGameState(player, StartOverIfPlaying); });
}

// Without a server to ask, the callback runs before this method returns and tells whether the
// local files loaded. Otherwise the request is queued and the answer comes later.
void PlayerHandler::LoadGameStateFromServer(std::shared_ptr<Player> player, BoolDelegate minilogDownloadUpdate,
                                            BoolDelegate callback) {
    const auto loadLocalData = [=] { return Attempt("loading a player", [&] { player->LoadLocalData(); }); };
    if (!IsKeptOnServer(*player)) {
        if (Game::IsDebugBuild) Log::Info("Loading local player data.");
        return callback(loadLocalData());
    }

    if (Game::IsDebugBuild) Log::Info("Loading player data from server.");
    const auto answered = [=](Status result, auto) {
        if (result == Status::OK) return GameStateLoaded(player, minilogDownloadUpdate, callback);
        // The local data is loaded as a fallback, yet the callback gets false, so false does not
        // mean that the player has no data.
        loadLocalData();
        callback(false);
    };
    GameServer::Instance().QueueNetworkCall([=] { GameServer::Instance().GetGameState(player, answered); },
                                            GameServer::HIGH_PRIORITY);
}

void PlayerHandler::LoadPlayerLogsFromServer(std::shared_ptr<Player> player, BoolDelegate logDownloadUpdate,
                                             BoolDelegate callback) {
    // Nothing to download counts as success.
    if (!IsKeptOnServer(*player)) return callback(true);
    UpdateLogs(player, std::move(logDownloadUpdate), std::move(callback), LogServer::Instance(), LOGS_CURSOR_FILE);
}

// Downloads the logs that follow the stored cursor. The server and the cursor file name together
// choose between mini-logs and full logs.
void PlayerHandler::UpdateLogs(std::shared_ptr<Player> player, BoolDelegate logDownloadUpdate, BoolDelegate callback,
                               ILogServer& server, std::string_view cursorFileName) {
    const std::filesystem::path cursorFile =
        DataStorage::Instance().GetPlayerGameFile(player->playerID(), cursorFileName);
    const std::string cursor = RecordFile::HasData(cursorFile) ? FileOperations::ReadTextFile(cursorFile) : "";

    const auto answered = [=](Status result, auto, const std::string& newCursor) {
        const bool upToDate = result == Status::OK || result == Status::NoNeedToDownloadLogs;
        if (!upToDate) Log::Info("Failed to download minilogs: {}", result);
        // The cursor moves only after a successful download. After a failure the old one stays,
        // and the next attempt asks from the same place.
        if (result == Status::OK) RecordFile::TrySave("a log cursor", [&] { StoreCursor(cursorFile, newCursor); });
        callback(upToDate);
    };
    // The server is captured by reference and must outlive its queue, while the rest is copied
    // because the call may run after this method has returned.
    server.QueueNetworkCall([=, &server] { server.GetLogs(player, cursor, answered, logDownloadUpdate); });
}

}
