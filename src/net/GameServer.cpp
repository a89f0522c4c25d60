// Game states and mini-logs. Groups, players and research have files of their own.
#include "net/GameServer.h"

#include "avatar/PlayerAvatarSettings.h"
#include "core/files/DataStorage.h"
#include "core/files/GZipTool.h"
#include "core/run/Game.h"
#include "engine/base/Log.h"
#include "net/AuthServer.h"
#include "net/protocol/WendraRequestPacket.h"
#include "net/protocol/WendraResponsePacket.h"
#include "player/Adults.h"
#include "player/PlayerHandler.h"
#include "player/User.h"
#include "player/logs/MiniLogs.h"
#include "player/records/AnalysisData.h"
#include "player/records/PlayerDataSaver.h"
#include "player/records/PlayerProgress.h"
#include "player/records/ProgressOverview.h"

namespace WendraGame {

namespace {

using enum WendraServerCommands;
using Status = WendraStatusCode;

constexpr size_t MINILOG_BATCH_BYTES = 27000;
constexpr int MINILOGS_PER_PAGE = 100;
// Handed to GetLogsInternal together with the page size of 100; the two allow one download 100 ×
// 500 = 50,000 mini-logs at most.
constexpr int MAX_MINILOG_PAGES = 500;

/// An answer to any other command leaves the count of token renewals running.
constexpr WendraServerCommands COMMANDS_THAT_PROVE_THE_TOKEN[] = {
    SET_GAME_STATE,       GET_GAME_STATE,       REGISTER_PLAYER,     CHANGE_PLAYER_NAME,
    VALIDATE_PLAYER_CODE, FETCH_RESEARCH_CODES, GET_PLAYER_PROFILES, ADD_PLAYERGROUP,
    UPDATE_PLAYERGROUP,   RENAME_PLAYERGROUP,   REMOVE_PLAYERGROUP,  GET_PLAYERGROUPS_AND_PLAYERS,
    GET_PLAYERS_OF_GROUP};

/// What the server says of the state it holds.
struct ServerState {
    int dataVersion = 0;
    DateTime timeStamp;
    int64_t wendraPoints = 0;

    // Requires all three values before reading the first. The braces matter: they evaluate the
    // reads from left to right, which keeps them in the order of the reply, while function
    // arguments would promise no order.
    static ServerState Read(WendraResponsePacket& reply) {
        reply.RequireParameters(3);
        return {reply.GetNextParameter<int32_t>(), reply.GetNextParameter<DateTime>(),
                reply.GetNextParameter<int64_t>()};
    }
};

/// The device's side of the report is read when it is delivered.
void ReportUpload(GameServer::SetGameStateCallback callback, Status status, std::shared_ptr<Player> player,
                  ServerState server = {}) {
    if (!callback) return;
    MainThread::Post([=] {
        callback(status, player, GameServer::DATA_VERSION, player->LoadedServerDataTimeStamp(),
                 player->LocalWendraPoints(), server.dataVersion, server.timeStamp, server.wendraPoints);
    });
}

// An empty parameter stays empty instead of going to the decompressor, so LoadGameState can tell
// that a record was not sent.
Bytes ReadCompressed(WendraResponsePacket& reply) {
    const auto compressed = reply.GetNextParameter<Bytes>();
    return compressed.empty() ? Bytes() : GZipTool::UncompressBytesGZip(compressed);
}

/// Throws for bytes that are not such a record.
template <class Record>
void CheckRecord(ByteSpan data) {
    if (!data.empty()) Record().Deserialize(data);
}

template <class Record>
bool StoreRecord(const Player& player, Record& record, ByteSpan data) {
    record.Deserialize(data);
    // The ID is set after reading, so the record is saved for this player whatever ID the data may
    // have brought along.
    record.SetPlayerID(player.playerID());
    return record.SaveToDisk();
}

void LoadMissingRecords(Player& player) {
    if (!player.progress()) player.LoadLocalPlayerProgress();
    if (!player.analysisData()) player.LoadLocalAnalysisData();
}

// Points decide before time: 120 local points against 100 from the server make the device newer
// whatever the timestamps say, and 100 against 120 make it older. Only with equal points does the
// timestamp count, and when that is equal too the server's state is taken.
bool IsLocalStateNewer(const Player& player, const ServerState& server) {
    if (player.LocalWendraPoints() != server.wendraPoints) return player.LocalWendraPoints() > server.wendraPoints;
    return server.timeStamp < player.LoadedServerDataTimeStamp();
}

void Explain(const Player& player, std::string_view what) {
    if (Game::IsDebugBuild) Log::Info("Player {} {}", player.playerID(), what);
}

}

GameServer::GameServer(const LaunchConfig& config)
    : ILogServer(config, config.GameServerSettings.value(), "GameServer") {
    LogCreation("game");
}

std::shared_ptr<User> GameServer::CurrentUser() {
    return Adults::Instance().CurrentUser();
}

WendraRequestPacket GameServer::Packet(WendraServerCommands command, std::vector<PacketParameter> parameters) {
    parameters.emplace(parameters.begin(), std::string());
    return WendraRequestPacket(command, std::move(parameters));
}

void GameServer::Request(std::shared_ptr<User> user, WendraRequestPacket packet, ReplyHandler succeeded,
                         FailureHandler failed) {
    // Without a user nothing is sent, and the failure is reported at once, before Request returns.
    if (!user) return failed(Status::NoConnection, nullptr);
    Send(std::move(user), std::move(packet), [=](WendraResponsePacket* reply, Status status) {
        if (!Answered(reply, status)) return failed(Status::NoConnection, nullptr);
        // Done before the status is looked at: a refusal of a listed command resets the count of
        // token checks just as a success does.
        if (std::ranges::count(COMMANDS_THAT_PROVE_THE_TOKEN, reply->command)) AuthServer::AuthSuccess();
        if (status == Status::OK)
            succeeded(*reply);
        else
            failed(status, reply);
    });
}

void GameServer::SetGameState(std::shared_ptr<Player> player, SetGameStateCallback callback, bool forceUpdate) {
    // Taken once and reused when the answer comes. If 150 points are sent and the player reaches
    // 170 meanwhile, 150 is recorded as the server's count, so the next call finds 150 below 170
    // and uploads again.
    const int64_t points = player->LocalWendraPoints();
    if (player->readOnly || (!forceUpdate && player->ServerWendraPoints() >= points))
        return ReportUpload(callback, Status::NoNewPlayerData, player);
    // The packet below dereferences all three records, so each must be loaded. Empty progress is
    // not sent either, even when the update is forced.
    if (!player->avatarSettings() || !player->analysisData() || !player->progress() || player->progress()->isEmpty()) {
        Log::Info("Required data not loaded, not possible to send data to server {}", player->playerID());
        return ReportUpload(callback, Status::NoNewPlayerData, player);
    }

    Log::Info("Set game state of player {}", player->playerID());
    WendraRequestPacket packet = Packet(
        SET_GAME_STATE,
        {player->playerID(), DATA_VERSION, player->LoadedServerDataTimeStamp(),
         GZipTool::CompressGZip(player->progress()->Serialize()),
         GZipTool::CompressGZip(player->analysisData()->Serialize()), points, player->avatarSettings()->Serialize(),
         player->IsOverviewLoaded() ? player->progressOverview()->Serialize() : Bytes(), forceUpdate});

    const auto stored = [=](WendraResponsePacket& reply) {
        reply.RequireParameters(1);
        const auto timeStamp = reply.GetNextParameter<DateTime>();
        // The child may have played on meanwhile; what was earned since is still to be sent.
        player->SetServerWendraPoints(points);
        player->SetLoadedServerDataTimeStamp(timeStamp);
        player->SetCurrentKnownServerDataTimeStamp(timeStamp);
        PlayerHandler::SavePlayerToDisk(*player);
        ReportUpload(callback, Status::OK, player, {DATA_VERSION, timeStamp, points});
    };
    const auto refused = [=](Status status, WendraResponsePacket* reply) {
        ServerState server;
        // Setting the player read-only makes later calls stop at the first check. The report
        // becomes OK with this client's data version, a default timestamp and zero points.
        if (status == Status::InsufficientRights) {
            player->readOnly = true;
            status = Status::OK;
            server.dataVersion = DATA_VERSION;
        } else if (status == Status::GameStateConflict || status == Status::GameStateIncompatible) {
            // The reply can be dereferenced because Request passes a null one only with
            // NoConnection. When the timestamp noted below differs from the loaded one,
            // GetGameState will ask for the server's state.
            server = ServerState::Read(*reply);
            player->SetCurrentKnownServerDataVersion(server.dataVersion);
            player->SetCurrentKnownServerDataTimeStamp(server.timeStamp);
        }
        ReportUpload(callback, status, player, server);
    };
    Request(CurrentUser(), std::move(packet), stored, refused);
}

void GameServer::GetGameState(std::shared_ptr<Player> player, GetGameStateCallback callback) {
    LoadMissingRecords(*player);
    if (player->LoadedServerDataTimeStamp() == player->CurrentKnownServerDataTimeStamp())
        return Report(callback, Status::OK, player);
    Request(
        CurrentUser(), Packet(GET_GAME_STATE, {player->playerID()}),
        [=](WendraResponsePacket& reply) { Report(callback, LoadGameState(*player, reply), player); },
        [=](Status status, auto) { Report(callback, status, player); });
}

Status GameServer::LoadGameState(Player& player, WendraResponsePacket& reply) {
    if (!reply.HasMoreParameters()) {
        Explain(player, "has no state on server.");
        // Makes the two timestamps equal, so GetGameState does not ask again until another one
        // becomes known.
        player.SetLoadedServerDataTimeStamp(player.CurrentKnownServerDataTimeStamp());
        return Status::OK;
    }
    const ServerState server = ServerState::Read(reply);
    // With DATA_VERSION at 4, a state of version 5 ends here before its records are read. Only the
    // known version is noted, and the device's own records stay unchanged.
    if (server.dataVersion > DATA_VERSION) {
        player.SetCurrentKnownServerDataVersion(server.dataVersion);
        return Status::GameStateIncompatible;
    }

    // Everything is read and tried before anything is changed.
    const Bytes progress = ReadCompressed(reply);
    const Bytes analysis = ReadCompressed(reply);
    // The avatar and the overview travel uncompressed, unlike the two records before them. The
    // four reads must keep this order, since each takes the next parameter of the reply.
    const auto avatar = reply.GetNextParameter<Bytes>();
    const auto overview = reply.GetNextParameter<Bytes>();
    CheckRecord<PlayerProgress>(progress);
    CheckRecord<AnalysisData>(analysis);
    CheckRecord<PlayerAvatarSettings>(avatar);

    player.SetCurrentKnownServerDataVersion(server.dataVersion);
    // Noted even when the device turns out to be ahead. With 100 points on the server and 120
    // here, the next SetGameState sees the gap and uploads.
    player.SetServerWendraPoints(server.wendraPoints);
    if (IsLocalStateNewer(player, server)) {
        Explain(player, "has newer local data than server data.");
        return Status::OK;
    }

    Explain(player, "data updated from server.");
    LoadMissingRecords(player);
    // A record that was not sent counts as saved. The &= below does not short-circuit, so the
    // remaining records are still stored after one write has failed.
    bool saved = progress.empty() || StoreRecord(player, *player.progress(), progress);
    if (!progress.empty()) player.LoadAvatarColors();
    saved &= analysis.empty() || StoreRecord(player, *player.analysisData(), analysis);
    saved &= LoadAvatarAndProgressData(player, avatar, overview);
    // Leaving here keeps the old points and loaded timestamp, so the state is not marked as taken
    // over and a later GetGameState can ask for it again.
    if (!saved) return Status::IOException;

    // From here the points and both timestamps agree with the server, so neither GetGameState nor
    // an unforced SetGameState has anything to send until something changes.
    player.SetLocalWendraPoints(server.wendraPoints);
    player.SetLoadedServerDataTimeStamp(server.timeStamp);
    player.SetCurrentKnownServerDataTimeStamp(server.timeStamp);
    PlayerHandler::SavePlayerToDisk(player);
    if (PlayerDataSaver::Exists()) PlayerDataSaver::Instance().SaveToDisk();
    return Status::OK;
}

bool GameServer::LoadAvatarAndProgressData(Player& player, ByteSpan avatarSettings, ByteSpan overview) {
    bool saved = true;
    if (!avatarSettings.empty()) {
        // GetGameState loads missing progress and analysis but no avatar settings, so they may be
        // absent here and are created to receive the data.
        if (!player.avatarSettings())
            player.SetAvatarSettings(std::make_shared<PlayerAvatarSettings>(player.playerID(), player.gender()));
        saved &= StoreRecord(player, *player.avatarSettings(), avatarSettings);
    }
    if (!overview.empty()) {
        player.progressOverview()->Deserialize(overview);
        player.LoadAlerts();
        saved &= player.progressOverview()->SaveToDisk(player.playerID());
    }
    return saved;
}

void GameServer::SendMinilogs(std::shared_ptr<Player> player, SendLogsCallback callback) {
    Log::Info("SendMinilogs {}", player->playerID());
    LogUpload upload{.command = SEND_MINILOGS,
                     .miniLogs = true,
                     .synchedDir = MiniLogs::SYNCHED_MINILOGS_DIR,
                     .maxBatchSize = MINILOG_BATCH_BYTES,
                     .user = CurrentUser(),
                     .player = player,
                     .callback = std::move(callback)};
    // The list must be complete before the upload is moved into the shared object that SendLogs
    // gets.
    player->MiniLogs()->GetUnsynchedMiniLogFiles(upload.LogsToSend);
    SendLogs(std::make_shared<LogUpload>(std::move(upload)));
}

void GameServer::GetLogs(std::shared_ptr<Player> player, std::string cursor, GetLogsCallback callback,
                         BoolDelegate minilogDownloadUpdate) {
    if (HasAllLogs(*player, true)) return Report(callback, Status::NoNeedToDownloadLogs, player, "");
    const auto finished = [=](Status result, std::string newCursor, const std::vector<Path>& newLogs) {
        // New logs are made known to the player whatever the result, so those that arrived before
        // a failure are registered too. This comes before the callback, which can then already
        // count on them.
        player->MiniLogs()->NewLogsLoaded(newLogs);
        if (callback) callback(result, player, std::move(newCursor));
    };
    GetLogsInternal(std::make_shared<LogDownload>(LogDownload{
        .command = GET_MINILOGS,
        .minilogs = true,
        .batchSize = MINILOGS_PER_PAGE,
        .maxBatchesToDownload = MAX_MINILOG_PAGES,
        .downloadDir = DataStorage::Instance().GetPlayerGameDir(player->playerID(), MiniLogs::SYNCHED_MINILOGS_DIR),
        .user = CurrentUser(),
        .player = player,
        .cursor = std::move(cursor),
        .DownloadUpdate = std::move(minilogDownloadUpdate),
        .callback = finished}));
}

}
