// How a registered player's game state and logs travel between this device and the servers.
#include "sync/PlayerSync.h"

#include "core/files/DataStorage.h"
#include "core/run/Game.h"
#include "engine/base/Log.h"
#include "ingame/logging/GameLogger.h"
#include "net/GameServer.h"
#include "net/LogServer.h"
#include "player/Adults.h"
#include "player/PlayerHandler.h"
#include "player/User.h"
#include "player/logs/MiniLogs.h"
#include "player/records/PlayerProgress.h"
#include "player/records/RecordFile.h"
#include "shell/WhereNext.h"
#include "shell/settings/GameSettings.h"

namespace WendraGame {

namespace {

using Status = WendraStatusCode;

// Kept apart from the mini-logs' cursor file, so that each download goes on from its own place.
constexpr std::string_view LOGS_CURSOR_FILE = "logscursor";

bool IsKeptOnServer(const Player& player) {
    return player.IsRegistered() && GameSettings::onlineSettings.useServers() && GameServer::ConnectionAvailable();
}

// Without a game server the call is dropped in silence, so a caller that owes somebody a callback
// has to check for the server itself, as SendPlayerData does.
void QueueAtUploadPriority(DefaultDelegate call) {
    if (GameServer::hasInstance())
        GameServer::Instance().QueueNetworkCall(std::move(call), GameServer::SEND_PLAYER_STATE_PRIORITY);
}

/// Logs an exception and gives false.
bool Attempt(std::string where, const DefaultDelegate& step) {
    // Only what derives from std::exception is caught; anything else passes through to the caller.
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
    // Data of a player who is not the current one can be replaced without anything on screen
    // depending on it.
    if (!game || !current || current->playerID() != player->playerID()) return;
    if (game->CurrentModuleIs(SceneName::PlayerSelector)) return;
    Log::Info("We've found out that there's newer data for this player on the server, we're quitting and letting the "
              "player start over");
    WhereNext::Go(WhereNext::Place::playerSelector);
}

// The avatar settings decide the outcome. Mini-logs that fail to arrive are logged, but the
// callback still gets true, since the player can be used without them.
void GameStateLoaded(const std::shared_ptr<Player>& player, const BoolDelegate& minilogDownloadUpdate,
                     const BoolDelegate& callback) {
    if (!Attempt("loading avatar settings", [&] { player->LoadLocalAvatarSettings(); })) return callback(false);

    const auto minilogsLoaded = [=](bool complete) {
        if (!complete) Log::Error("Failed to load all minilogs of player {}", player->playerID());
        callback(true);
    };
    // UpdateLogs reads the cursor file before it queues anything. If that throws, minilogsLoaded
    // is never called, so the callback has to be made from the handler.
    try {
        PlayerSync::UpdateLogs(player, minilogDownloadUpdate, minilogsLoaded, GameServer::Instance(),
                               MiniLogs::MINILOGS_CURSOR_FILE);
    } catch (const std::exception& error) {
        Log::Error("Failed to load minilogs of player {}: {}", player->playerID(), error.what());
        callback(true);
    }
}

void StoreCursor(const std::filesystem::path& file, const std::string& cursor) {
    // With no file, the next UpdateLogs begins with an empty cursor again.
    if (cursor.empty())
        std::filesystem::remove(file);
    else
        FileOperations::WriteTextFile(file, cursor);
}

}

void PlayerSync::SendPlayerDataToServer(std::shared_ptr<Player> player) {
    if (!player || !player->IsRegistered() || !GameSettings::onlineSettings.useServers()) return;
    const Shared<User> user = Adults::Instance().CurrentUser();
    if (user->isLocal()) return;

    // The state and the logs go to different servers, each with its own check, so either can be
    // sent without the other.
    if (GameServer::ConnectionAvailable()) SendPlayerData(player, false);
    if (!GameSettings::logging.sendLogs || !LogServer::ConnectionAvailable()) return;
    LogServer::Instance().QueueNetworkCall([=] {
        // Asked when the call's turn comes, not when it is queued: the session may have ended in
        // between.
        const bool sessionActive = GameLogger::Exists() && GameLogger::Instance().IsSessionActive();
        LogServer::Instance().SendLogs(user, player, nullptr, !sessionActive);
    });
}

void PlayerSync::SendPlayerData(std::shared_ptr<Player> player, bool forceUpdate, SendPlayerDataCallback callback) {
    if (Adults::Instance().CurrentUser()->isLocal()) return;
    const auto upload = [=] {
        // Both steps share one attempt, so an exception from the first skips the mini-logs. The
        // callback stands outside and comes all the same.
        Attempt("sending player data", [&] {
            GameServer::Instance().SetGameState(player, PlayerGameStateUpdated, forceUpdate);
            GameServer::Instance().SendMinilogs(player, nullptr);
        });
        if (callback) callback(player);
    };
    // With no server nothing is queued, and the callback comes at once on the caller's thread.
    if (GameServer::hasInstance())
        QueueAtUploadPriority(upload);
    else if (callback)
        callback(player);
}

void PlayerSync::PlayerGameStateUpdated(Status result, std::shared_ptr<Player> player, int, DateTime,
                                        int64_t localWendraPoints, int, DateTime, int64_t serverWendrapoints) {
    Log::Info("Set game state {} result: {}", player->playerID(), result);
    // Other results, failures among them, are only logged; nothing is sent again from here.
    if (result != Status::GameStateConflict) return;

    // With 120 points on both sides the device's data is uploaded; with 119 here against 120
    // there, the server's is fetched.
    if (localWendraPoints >= serverWendrapoints) {
        Log::Info("Local data is better, send it to server.");
        player->LoadLocalData();
        // Empty records are not forced over the server's, even if the counter favours the device.
        // Control then falls through to the download below.
        if (!player->progress()->isEmpty())
            return QueueAtUploadPriority(
                [=] { GameServer::Instance().SetGameState(player, PlayerGameStateUpdated, true); });
    }
    Log::Info("Server data is better, load it from server.");
    QueueAtUploadPriority([=] { GameServer::Instance().GetGameState(player, StartOverIfPlaying); });
}

void PlayerSync::LoadGameStateFromServer(std::shared_ptr<Player> player, BoolDelegate minilogDownloadUpdate,
                                         BoolDelegate callback) {
    // Gives whether the loading went without an exception. That is the callback's answer when no
    // server is asked.
    const auto loadLocalData = [=] { return Attempt("loading a player", [&] { player->LoadLocalData(); }); };
    if (!IsKeptOnServer(*player)) {
        if (Game::IsDebugBuild) Log::Info("Loading local player data.");
        return callback(loadLocalData());
    }

    if (Game::IsDebugBuild) Log::Info("Loading player data from server.");
    const auto answered = [=](Status result, auto) {
        if (result == Status::OK) return GameStateLoaded(player, minilogDownloadUpdate, callback);
        // The device's data is loaded so that the player has something to go on with, but the
        // callback still gets false, because the server's state did not arrive.
        loadLocalData();
        callback(false);
    };
    GameServer::Instance().QueueNetworkCall([=] { GameServer::Instance().GetGameState(player, answered); },
                                            GameServer::HIGH_PRIORITY);
}

void PlayerSync::LoadPlayerLogsFromServer(std::shared_ptr<Player> player, BoolDelegate logDownloadUpdate,
                                          BoolDelegate callback) {
    // With no server to ask there is nothing to fetch, which counts as success.
    if (!IsKeptOnServer(*player)) return callback(true);
    UpdateLogs(player, std::move(logDownloadUpdate), std::move(callback), LogServer::Instance(), LOGS_CURSOR_FILE);
}

void PlayerSync::UpdateLogs(std::shared_ptr<Player> player, BoolDelegate logDownloadUpdate, BoolDelegate callback,
                            ILogServer& server, std::string_view cursorFileName) {
    const std::filesystem::path cursorFile =
        DataStorage::Instance().GetPlayerGameFile(player->playerID(), cursorFileName);
    const std::string cursor = RecordFile::HasData(cursorFile) ? FileOperations::ReadTextFile(cursorFile) : "";

    const auto answered = [=](Status result, auto, const std::string& newCursor) {
        // Having nothing to download is a success too, but leaves the stored cursor as it is.
        const bool upToDate = result == Status::OK || result == Status::NoNeedToDownloadLogs;
        if (!upToDate) Log::Info("Failed to download minilogs: {}", result);
        // Stored only after a successful download, so that a failed one is repeated from the old
        // cursor.
        if (result == Status::OK) RecordFile::TrySave("a log cursor", [&] { StoreCursor(cursorFile, newCursor); });
        callback(upToDate);
    };
    // The server is held by reference and must outlive the queued call, which is why callers pass
    // a server's shared instance. The rest is copied.
    server.QueueNetworkCall([=, &server] { server.GetLogs(player, cursor, answered, logDownloadUpdate); });
}

/// The players, below the servers, reach the upload and the download through these.
const bool HANDED_DOWN = (PlayerHandler::sendLeavingPlayer = &PlayerSync::SendPlayerDataToServer,
                          PlayerHandler::loadGameState = &PlayerSync::LoadGameStateFromServer,
                          GameLogger::sendPlayerLogs =
                              [] {
                                  // The logger may ask for this in a run that has no log server,
                                  // and then nothing is sent.
                                  if (LogServer::hasInstance())
                                      LogServer::Instance().SendPlayerLogs(Adults::Instance().CurrentUser(),
                                                                           PlayerHandler::CurrentPlayer(), false);
                              },
                          true);

}
