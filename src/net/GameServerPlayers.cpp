// Players' registration, names and profiles, the player token, and the user's settings.
#include "avatar/PlayerAvatarSettings.h"
#include "core/run/Game.h"
#include "engine/base/Log.h"
#include "net/GameServer.h"
#include "net/protocol/WendraRequestPacket.h"
#include "net/protocol/WendraResponsePacket.h"
#include "player/PassCodeRecord.h"
#include "player/PlayerGroup.h"
#include "player/PlayerHandler.h"
#include "player/User.h"
#include "player/records/PlayerDataSaver.h"

namespace WendraGame {

namespace {

using enum WendraServerCommands;

// Compared with playerTokenRetries before a token is requested. After four refusals in a row, the
// next call to GetPlayerToken ends without asking the server.
constexpr int MAX_PLAYER_TOKEN_REFUSALS = 4;

/// The fields are in the order they travel.
struct Profile {
    static Profile Read(WendraResponsePacket& reply) {
        constexpr int PARAMETERS = 12;
        reply.RequireParameters(PARAMETERS);
        // The initializers run from top to bottom, and each takes the next parameter. Designators
        // must also follow the order of the members, so a field is moved or added in both places
        // together, and PARAMETERS is changed to match. The creation time comes as a tick count,
        // unlike the other time stamps.
        return {.playerID = reply.GetNextParameter<int64_t>(),
                .researchCode = reply.GetNextParameter<std::string>(),
                .name = reply.GetNextParameter<std::string>(),
                .gender = Gender{reply.GetNextParameter<uint8_t>()},
                .stateTimeStamp = reply.GetNextParameter<DateTime>(),
                .avatarSettings = reply.GetNextParameter<Bytes>(),
                .overview = reply.GetNextParameter<Bytes>(),
                .latestMinilog = reply.GetNextParameter<DateTime>(),
                .created = DateTime::FromTicks(reply.GetNextParameter<int64_t>()),
                .passCode = reply.GetNextParameter<std::string>(),
                .isShared = reply.GetNextParameter<bool>(),
                .dataVersion = reply.GetNextParameter<int32_t>()};
    }

    /// All but the two records.
    void ApplyTo(Player& player) const {
        player.SetResearchCode(researchCode);
        player.SetPlayerName(name);
        player.SetGender(gender);
        // UpdatePlayerProfiles sends the player's known time stamp with its next request, so this
        // value tells the server which state the device already has.
        player.SetCurrentKnownServerDataTimeStamp(stateTimeStamp);
        player.SetLatestMinilogOnServer(latestMinilog);
        player.SetCreatedTimeStamp(created);
        // This is the device's own clock at the time of loading, not a stamp from the server.
        player.SetProfileLoadedFromServerTimeStamp(DateTime::UtcNow());
        // The pass code is handed over with the time stamp of the state it came in, not with the
        // time of loading.
        PassCodeRecord::TakeFromServer(player, passCode, stateTimeStamp);
        player.SetShared(isShared);
        player.SetCurrentKnownServerDataVersion(dataVersion);
    }

    int64_t playerID;
    std::string researchCode;
    std::string name;
    Gender gender;
    DateTime stateTimeStamp;
    Bytes avatarSettings;
    Bytes overview;
    DateTime latestMinilog;
    DateTime created;
    std::string passCode;
    bool isShared;
    int dataVersion;
};

using Groups = std::vector<std::shared_ptr<PlayerGroup>>;

// IDs of zero or below are those of players not yet registered, matching the check in
// RegisterPlayer. A player in several groups is taken once: groups with 5 and -3, and with 5 and
// 8, give 5 and 8.
OrderedSet<int64_t> RegisteredPlayerIDs(const Groups& groups) {
    OrderedSet<int64_t> playerIDs;
    for (const auto& group : groups) {
        for (const int64_t playerID : group->playerIDs) {
            if (playerID > 0) playerIDs.insert(playerID);
        }
    }
    return playerIDs;
}

void LogGroups(const Groups& groups) {
    Log::Info("Group count: {}", groups.size());
    for (const auto& group : groups) {
        Log::Info("group: {}", group->groupName);
        for (const int64_t playerID : group->playerIDs)
            Log::Info("player id: {}", playerID);
    }
}

}

void GameServer::RegisterPlayer(std::shared_ptr<Player> player, const std::vector<int64_t>& groupsToAddTo,
                                RegisterPlayerCallback callback) {
    Log::Info("Registering player to server");
    // The old ID is read before the request and reported with the result. This method does not
    // change the player's ID itself: on success the callback gets the old and the new one, on
    // failure the old one twice.
    const int64_t oldID = player->playerID();
    const auto failed = [=](Status status, auto) { Report(callback, status, player, oldID, oldID); };
    // The number of groups travels in one byte. 255 still fits, while 256 would be sent as 0 with
    // 256 IDs behind it.
    if (groupsToAddTo.size() > UINT8_MAX) return failed(Status::TooMuchData, nullptr);
    // The packet below serializes the settings through this pointer, so they have to be loaded
    // first.
    if (!player->avatarSettings()) player->LoadLocalAvatarSettings();

    // Holds a place in the packet. Its type matters as well as its value, because the parameter is
    // built from a 64-bit integer.
    constexpr int64_t RESERVED = 0;
    // The parameters are positional, so their order and types must stay. The creation time goes
    // out twice, as a time stamp and as its ticks, and the group count comes last because the
    // group IDs follow it.
    WendraRequestPacket packet =
        Packet(REGISTER_PLAYER,
               {player->playerName(), static_cast<uint8_t>(player->gender()), oldID, player->excludedFromAnalysis(),
                player->ResearchCode().value_or(""), player->avatarSettings()->Serialize(), RESERVED,
                player->createdTimeStamp(), player->createdTimeStamp().ticks, player->passCode().value_or(""),
                static_cast<uint8_t>(groupsToAddTo.size())});
    packet.AddParameters(groupsToAddTo);
    const auto registered = [=](WendraResponsePacket& reply) {
        const auto newID = reply.GetNextParameter<int64_t>();
        // A server ID must be positive. Zero or less is reported as a failure even though the
        // server answered OK.
        if (newID <= 0) return failed(Status::UnknownFailure, nullptr);
        Report(callback, Status::OK, player, oldID, newID);
    };
    Request(CurrentUser(), std::move(packet), registered, failed);
}

void GameServer::RenamePlayer(std::shared_ptr<Player> player, std::string newName, RenamePlayerCallback callback) {
    // The name on the device changes only once the server has accepted it, and is saved before the
    // callback runs.
    const auto renamed = [=](WendraResponsePacket&) {
        player->SetPlayerName(newName);
        PlayerHandler::SavePlayerToDisk(*player);
        Report(callback, Status::OK, player);
    };
    Request(CurrentUser(), Packet(CHANGE_PLAYER_NAME, {player->playerID(), newName}), renamed,
            [=](Status status, auto) { Report(callback, status, player); });
}

void GameServer::UpdatePlayerProfiles(PlayerList playersToUpdate, GetPlayerProfilesCallback callback) {
    // With nobody to ask about, the callback runs at once with OK and no request is made.
    if (playersToUpdate.empty()) return Report(callback, Status::OK, playersToUpdate);
    Log::Info("Fetching player profiles from server");
    const auto failed = [=](Status status, auto) { Report(callback, status, playersToUpdate); };

    WendraRequestPacket packet = Packet(GET_PLAYER_PROFILES);
    try {
        // Each player adds two parameters, ID and known time stamp. An exception while they are
        // gathered gives up the whole request, so a partly filled packet is never sent.
        for (const Shared<Player> player : playersToUpdate) {
            packet.AddParameter(player->playerID());
            packet.AddParameter(player->CurrentKnownServerDataTimeStamp());
        }
    } catch (const std::exception& error) {
        Log::Exception(error, "asking for player profiles");
        return failed(Status::NoConnection, nullptr);
    }

    // On success the callback gets only the players that were updated, which can be fewer than
    // were asked for. On failure it gets the list it was called with.
    const auto merge = [=](WendraResponsePacket& reply) {
        PlayerList updatedPlayers;
        while (reply.HasMoreParameters()) {
            const Profile profile = Profile::Read(reply);
            const Shared<Player> player = PlayerHandler::LoadPlayer(profile.playerID);
            // The profile has been read in full by now, so skipping a player that the device does
            // not know leaves the reply at the start of the next profile.
            if (!player) continue;
            // The records are loaded before ApplyTo sets the known time stamp. If loading throws,
            // that line is not reached and the player is not marked as having the new state.
            LoadAvatarAndProgressData(*player, profile.avatarSettings, profile.overview);
            profile.ApplyTo(*player);
            PlayerHandler::SavePlayerToDisk(*player);
            updatedPlayers.push_back(player);
        }
        // Saved once after all profiles instead of once for each, and only if a saver exists
        // already, so this does not bring one into being.
        if (PlayerDataSaver::Exists()) PlayerDataSaver::Instance().SaveToDisk();
        Report(callback, Status::OK, updatedPlayers);
    };
    Request(CurrentUser(), std::move(packet), merge, failed);
}

void GameServer::ValidatePlayerCode(std::shared_ptr<User> user, const std::string& code, ValidateCallback callback) {
    Request(
        std::move(user), Packet(VALIDATE_PLAYER_CODE, {code}), [=](auto&) { Report(callback, Status::OK); },
        [=](Status status, auto) { Report(callback, status); });
}

void GameServer::SetPlayerPIN(std::shared_ptr<User> user, int64_t playerID, const std::string& playerPIN,
                              SetPINCallback callback) {
    Request(
        std::move(user), Packet(SET_PLAYER_PIN, {playerID, playerPIN}), [=](auto&) { Report(callback, Status::OK); },
        [=](Status status, WendraResponsePacket* reply) {
            if (reply) Log::Warning("Could not change player PIN: {}", status);
            Report(callback, status);
        });
}

// Asks for one token that covers all registered players in the user's groups. Each early exit
// still runs the callback, and the user passed to it is null if the caller gave null.
void GameServer::GetPlayerToken(std::shared_ptr<User> user, GetPlayerTokenCallback callback) {
    const auto finish = [=](Status status) {
        if (callback) callback(status, user);
    };
    if (playerTokenRetries >= MAX_PLAYER_TOKEN_REFUSALS) return finish(Status::UnknownFailure);
    if (!user || !ServerConnectionAvailable()) return finish(Status::NoConnection);
    if (Game::IsDebugBuild) Log::Info("Get player token");

    const Groups groups = user->GetAllPlayerGroups();
    const OrderedSet<int64_t> playerIDs = RegisteredPlayerIDs(groups);
    if (playerIDs.empty()) {
        Log::Error("GetPlayerToken: Not requesting any players IDs!");
        LogGroups(groups);
        return finish(Status::UnknownFailure);
    }

    WendraRequestPacket packet = Packet(GET_PLAYER_TOKEN);
    packet.AddParameters(playerIDs);
    const auto fetched = [=, this](WendraResponsePacket& reply) {
        // The token comes first and everything behind it is read as player IDs, so nothing can be
        // read from the reply after this.
        user->playerToken = {reply.GetNextParameter<std::string>(), reply.GetRemainingParameters<int64_t>()};
        Log::Info("Player token fetched");
        playerTokenRetries = 0;
        finish(Status::OK);
    };
    Request(user, std::move(packet), fetched, [=, this](Status status, WendraResponsePacket* reply) {
        // Only an answer from the server counts as a refusal. A lost connection leaves the counter
        // alone, so being offline does not use up the attempts.
        if (reply) ++playerTokenRetries;
        finish(status);
    });
}

void GameServer::getUserSettings(std::shared_ptr<User> user, getUserSettingsCallback callback) {
    Request(
        std::move(user), Packet(GET_GAME_SETTINGS),
        [=](WendraResponsePacket& reply) { Report(callback, Status::OK, reply.GetNextParameter<Bytes>()); },
        [=](Status status, WendraResponsePacket* reply) {
            if (reply) Log::Warning("Could not fetch user settings: {}", status);
            // Failure gives empty bytes, which stored settings could also be, so the callback has
            // to look at the status.
            Report(callback, status, Bytes());
        });
}

void GameServer::setUserSettings(std::shared_ptr<User> user, Bytes data, setUserSettingsCallback callback) {
    // The size is captured here because the data is moved into the packet below and could no
    // longer be measured when the answer comes. A success passes a null refusal and so logs
    // nothing.
    const auto finish = [callback, size = data.size()](Status status, WendraResponsePacket* refusal) {
        if (status == Status::TooMuchData)
            Log::Error("Too much user settings data! {}", size);
        else if (refusal)
            Log::Warning("Could not send user settings: {}", status);
        if (callback) callback(status);
    };
    Request(
        std::move(user), Packet(SET_GAME_SETTINGS, {std::move(data)}), [=](auto&) { finish(Status::OK, nullptr); },
        finish);
}

}
