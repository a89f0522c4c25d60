/*
 * Uploads a player's game logs and downloads them again by filling in a LogUpload or LogDownload
 * record, which the ILogServer base then works through batch by batch or page by page. An upload
 * passes from SendPlayerLogs through the connection's queue to the token step and on to the base,
 * and its result returns to a lambda that either queues another try or tells the caller. The
 * downloads do not queue themselves, so their callers have to be on the worker already. Uploads
 * and GetLogs share the player token kept on the user, while GetLogsResearch is handed its token.
 */
#include "net/LogServer.h"

#include "core/files/DataStorage.h"
#include "engine/base/Log.h"
#include "net/GameServer.h"
#include "player/Adults.h"
#include "player/Player.h"
#include "player/User.h"

namespace WendraGame {

namespace {

using Status = WendraStatusCode;

// Counts the tries after the first, so an upload whose token keeps being rejected is started four
// times in all.
constexpr int MAX_TOKEN_RETRIES = 3;
constexpr int LOGS_PER_PAGE = 400;
// LogDownload counts pages after the first, so GetLogs stops at 101 pages of 400, which is 40,400
// logs.
constexpr int MAX_LOG_PAGES = 100;

// Holding a token is not enough: the user has one token at a time, and it may have been given out
// for other players.
bool HasTokenFor(const User& user, const Player& player) {
    return user.playerToken && user.playerToken->HasRightsForPlayer(player.playerID());
}

/// Calls `proceed` with a player token that covers the player, fetching one if need be, or else `giveUp`.
void WithPlayerToken(const std::shared_ptr<User>& user, const std::shared_ptr<Player>& player,
                     std::function<void(std::string token)> proceed, std::function<void(Status)> giveUp) {
    // A token that already covers the player is used at once, on the calling thread and without
    // any traffic.
    if (user && HasTokenFor(*user, *player)) return proceed(user->playerToken->token);
    if (!user || user->isLocal() || !GameServer::hasInstance()) return giveUp(Status::NoConnection);

    // The lambda keeps its own references to user and player until the answer comes. It reads the
    // token from the user, the same place HasTokenFor looks, and ignores the callback's second
    // argument.
    GameServer::Instance().GetPlayerToken(user, [=](Status status, auto) {
        if (status != Status::OK)
            Log::Info("Couldn't get player token to send logs of player {}: {}", player->playerID(), status);
        else if (!HasTokenFor(*user, *player))
            Log::Error("Trying to send logs for player {} but token doesn't have rights for it", player->playerID());
        else
            return proceed(user->playerToken->token);
        giveUp(status);
    });
}

}

// value() throws when the edition has no log server settings; InitServers creates this connection
// after checking that they are there.
LogServer::LogServer(const LaunchConfig& config) : ILogServer(config, config.LogServerSettings.value(), "LogServer") {
    LogCreation("log");
}

// True means that the call was handed to the queue, not that anything was sent. If the queue has
// been shut down the call is dropped, and the callback never runs.
bool LogServer::SendPlayerLogs(std::shared_ptr<User> user, std::shared_ptr<Player> player, bool includeSessionLogs,
                               SendLogsCallback callback) {
    if (!player || !player->IsRegistered() || !player->HasUnSynchedLogs(includeSessionLogs)) return false;
    QueueNetworkCall([=, this] { SendLogs(user, player, callback, includeSessionLogs); });
    return true;
}

void LogServer::SendLogs(std::shared_ptr<User> user, std::shared_ptr<Player> player, SendLogsCallback callback,
                         bool includeSessionLogs) {
    SendLogsWithRetries(std::move(user), std::move(player), std::move(callback), includeSessionLogs, MAX_TOKEN_RETRIES);
}

void LogServer::SendLogsWithRetries(std::shared_ptr<User> user, std::shared_ptr<Player> player,
                                    SendLogsCallback callback, bool includeSessionLogs, int retriesLeft) {
    // Decides what becomes of a finished upload. A rejected token queues the whole upload again
    // with one try less, and any other result, or a rejection with no tries left, goes to the
    // caller. The weak pointer is tested before `this` is used, because the result can arrive
    // after the connection has been replaced.
    const auto sent = [=, this, alive = weak_from_this()](Status result, auto, auto) {
        const bool tokenRejected = result == Status::ExpiredPlayerToken || result == Status::InvalidPlayerToken;
        if (tokenRejected && retriesLeft > 0 && !alive.expired())
            QueueNetworkCall(
                [=, this] { SendLogsWithRetries(user, player, callback, includeSessionLogs, retriesLeft - 1); });
        else if (callback)
            callback(result, user, player);
    };
    const auto upload = [=, this](std::string token) {
        // The files are listed once the token is there, so a retry looks at the disk afresh
        // instead of reusing the list of the failed try.
        const std::vector<Path> files = player->GetLocalLogFiles(includeSessionLogs);
        // The base has to be named, since this class's own SendLogs hides the one that takes a
        // LogUpload.
        ILogServer::SendLogs(std::make_shared<LogUpload>(LogUpload{.command = WendraServerCommands::SEND_LOGS_V2,
                                                                   .miniLogs = false,
                                                                   .synchedDir = DataStorage::LOGS_DIR_SYNCHED,
                                                                   .maxBatchSize = LOG_BATCH_BYTES,
                                                                   .LogsToSend = {files.begin(), files.end()},
                                                                   .user = user,
                                                                   .player = player,
                                                                   .playerToken = std::move(token),
                                                                   .callback = sent}));
    };
    // Failing to get a token bypasses `sent`, so it is reported straight away and does not use up
    // retries.
    WithPlayerToken(user, player, upload, [=](Status status) { Report(callback, status, user, player); });
}

void LogServer::GetLogs(std::shared_ptr<Player> player, std::string cursor, GetLogsCallback callback,
                        BoolDelegate logDownloadUpdate) {
    if (HasAllLogs(*player, false)) return Report(callback, Status::NoNeedToDownloadLogs, player, "");
    // Taken once, so that the token and the download belong to the same adult even if another
    // signs in meanwhile. Null is allowed here and ends in NoConnection.
    const std::shared_ptr<User> user = Adults::Instance().CurrentUser();
    const auto download = [=, this](std::string token) {
        // Command, page size and the record's own callback are left out here, because
        // DownloadGameLogs sets them for both kinds of download.
        DownloadGameLogs({.maxBatchesToDownload = MAX_LOG_PAGES,
                          .downloadDir = DataStorage::Instance().GetSynchedLogsDir(player->playerID()),
                          .user = user,
                          .player = player,
                          .playerToken = std::move(token),
                          .cursor = cursor,
                          .DownloadUpdate = logDownloadUpdate},
                         callback);
    };
    WithPlayerToken(user, player, download, [=](Status status) { Report(callback, status, player, ""); });
}

// The token goes into the record as given, with neither the rights check nor the fetching that
// GetLogs does.
void LogServer::GetLogsResearch(std::shared_ptr<Player> player, Path downloadDir, std::string cursor,
                                GetLogsCallback callback, BoolDelegate logDownloadUpdate, std::string playerToken) {
    if (HasAllLogs(*player, false)) return Report(callback, Status::NoNeedToDownloadLogs, player, "");
    DownloadGameLogs({.maxBatchesToDownload = INT32_MAX,
                      .downloadDir = std::move(downloadDir),
                      .user = Adults::Instance().CurrentUser(),
                      .player = std::move(player),
                      .playerToken = std::move(playerToken),
                      .cursor = std::move(cursor),
                      .DownloadUpdate = std::move(logDownloadUpdate)},
                     std::move(callback));
}

void LogServer::DownloadGameLogs(LogDownload download, GetLogsCallback callback) {
    download.command = WendraServerCommands::GET_LOGS_V2;
    download.minilogs = false;
    download.batchSize = LOGS_PER_PAGE;
    // The player is copied into the lambda before the record is moved below. The list of new files
    // is dropped, as GetLogsCallback has no place for it.
    download.callback = [callback, player = download.player](Status result, std::string cursor, auto&) {
        if (callback) callback(result, player, std::move(cursor));
    };
    GetLogsInternal(std::make_shared<LogDownload>(std::move(download)));
}

}
