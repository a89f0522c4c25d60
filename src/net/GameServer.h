#pragma once

#include "data/UserRecords.h"
#include "net/ILogServer.h"
#include "net/protocol/PacketParameter.h"
#include "player/PendingShare.h"

namespace WendraGame {

class PlayerGroup;

/// The connection to the game server, which keeps players, their game states and mini-logs, groups and shares.
/// An operation that is given no user works for whoever is current when it starts. One that gets no answer reports
/// NoConnection, and any failure leaves the device's data as it was.
class GameServer final : public ILogServer, public SingleConnection<GameServer> {
public:
    /// The version of the game state that this client writes, and the highest that it reads.
    static constexpr int DATA_VERSION = 4;
    /// The bit of GetGroupsAndPlayers' status byte that says shares wait for this adult.
    static constexpr uint8_t PENDING_SHARES = 1;

    using Status = WendraStatusCode;
    using PlayerList = std::vector<std::shared_ptr<Player>>;

    using SetGameStateCallback = std::function<void(
        Status result, std::shared_ptr<Player> player, int localDataVersion, DateTime localDataTimeStamp,
        int64_t localWendraPoints, int serverDataVersion, DateTime serverDataTimeStamp, int64_t serverWendrapoints)>;
    using GetGameStateCallback = std::function<void(Status, std::shared_ptr<Player>)>;

    using AddPlayerGroupCallback = std::function<void(Status, std::string groupName, int64_t groupID)>;
    using UpdatePlayerGroupCallback = std::function<void(Status, std::shared_ptr<PlayerGroup>)>;
    using RenamePlayerGroupCallback = UpdatePlayerGroupCallback;
    using RemovePlayerGroupCallback = UpdatePlayerGroupCallback;
    using GetGroupsAndPlayersCallback =
        std::function<void(Status, uint8_t statusByte, PlayerList, std::vector<ProtoPlayerGroupRights>)>;
    using GetPlayersCallback =
        std::function<void(Status, std::vector<int64_t> playerIDs, std::vector<DateTime> serverTimeStamps)>;
    using SharePlayersCallback = std::function<void(Status, std::string authCode)>;
    using ListPendingSharesCallback = std::function<void(Status, std::vector<PendingShare>)>;
    using ConfirmShareCallback = std::function<void(Status, bool accepted)>;

    using RegisterPlayerCallback =
        std::function<void(Status, std::shared_ptr<Player>, int64_t oldID, int64_t newPlayerID)>;
    using RenamePlayerCallback = std::function<void(Status, std::shared_ptr<Player>)>;
    using GetPlayerProfilesCallback = std::function<void(Status, PlayerList updatedPlayers)>;
    using ValidateCallback = std::function<void(Status)>;
    using SetPINCallback = std::function<void(Status)>;
    using GetPlayerTokenCallback = std::function<void(Status, std::shared_ptr<User>)>;
    using GetResearchCodesCallback = std::function<void(Status, std::vector<std::string> researchCodes)>;
    using getPlayerIDsResearchCallback =
        std::function<void(Status, std::set<int64_t> players, bool fetchedUserOwnPlayersOnly)>;
    using getUserSettingsCallback = std::function<void(Status, Bytes data)>;
    using setUserSettingsCallback = std::function<void(Status)>;

    static void CreateNewInstance(const LaunchConfig& config) { Replace(config); }
    explicit GameServer(const LaunchConfig& config);

    int ProtocolVersion() const override { return 11; }
    void ShutDown() override { Forget(); }

    /// Reports NoNewPlayerData, sending nothing, for a player who is read-only, has no data loaded or, unless forced,
    /// is not ahead of the server. A player whom the user may not write becomes read-only, and the report is OK.
    void SetGameState(std::shared_ptr<Player> player, SetGameStateCallback callback, bool forceUpdate);
    /// Asks only when the server is known to hold another state, and takes it only when the device's is not ahead.
    void GetGameState(std::shared_ptr<Player> player, GetGameStateCallback callback);
    void SendMinilogs(std::shared_ptr<Player> player, SendLogsCallback callback);
    /// The mini-logs.
    void GetLogs(std::shared_ptr<Player> player, std::string cursor, GetLogsCallback callback,
                 BoolDelegate minilogDownloadUpdate) override;

    void AddPlayerGroup(std::string groupName, AddPlayerGroupCallback callback);
    /// Sends the group's members.
    void UpdatePlayerGroup(std::shared_ptr<PlayerGroup> group, UpdatePlayerGroupCallback callback);
    void RenamePlayerGroup(std::shared_ptr<PlayerGroup> group, std::string newName, RenamePlayerGroupCallback callback);
    /// Drops the user's right to the group; its file stays.
    void RemovePlayerGroup(std::shared_ptr<PlayerGroup> group, RemovePlayerGroupCallback callback);
    /// Replaces the user's rights and the groups' members. Players who are not yet registered stay in their groups,
    /// and one who is new to the device gets an empty record.
    void GetGroupsAndPlayers(GetGroupsAndPlayersCallback callback);
    void GetPlayersOfGroup(std::string groupName, bool getTimeStamps, GetPlayersCallback callback);

    /// There is one rights type for each group. The address may be empty.
    void SharePlayerGroup(std::shared_ptr<User> user, const std::string& sharerName,
                          const std::vector<int64_t>& groupIDs, const std::vector<GroupRightsType>& rightsTypes,
                          const std::string& targetEmail, SharePlayersCallback callback);
    void SharePlayers(std::shared_ptr<User> user, const std::string& sharerName, const std::vector<int64_t>& playerIDs,
                      const std::string& targetEmail, SharePlayersCallback callback);
    /// An empty code asks for every share that waits for this adult.
    void ListPendingShares(std::shared_ptr<User> user, const std::string& authCode, ListPendingSharesCallback callback);
    void ListCreatedShares(std::shared_ptr<User> user, ListPendingSharesCallback callback);
    void ConfirmShare(std::shared_ptr<User> user, const std::string& authCode, bool accept,
                      ConfirmShareCallback callback);

    /// Only fetches the identifier; PlayerHandler's registrations also give it to the player. At most 255 groups.
    void RegisterPlayer(std::shared_ptr<Player> player, const std::vector<int64_t>& groupsToAddTo,
                        RegisterPlayerCallback callback);
    void RenamePlayer(std::shared_ptr<Player> player, std::string newName, RenamePlayerCallback callback);
    /// Fetches names, looks and overviews. This is how the device learns that another has stored a newer state.
    void UpdatePlayerProfiles(PlayerList playersToUpdate, GetPlayerProfilesCallback callback);
    void ValidatePlayerCode(std::shared_ptr<User> user, const std::string& code, ValidateCallback callback);
    void SetPlayerPIN(std::shared_ptr<User> user, int64_t playerID, const std::string& playerPIN,
                      SetPINCallback callback);
    /// For every player of the user's groups. Calls back on this thread.
    void GetPlayerToken(std::shared_ptr<User> user, GetPlayerTokenCallback callback);
    void getUserSettings(std::shared_ptr<User> user, getUserSettingsCallback callback);
    /// Calls back on this thread.
    void setUserSettings(std::shared_ptr<User> user, Bytes data, setUserSettingsCallback callback);

    void GetResearchCodes(const std::vector<int64_t>& playerIDs, GetResearchCodesCallback callback);
    /// Lists the study's players, going on from where the file says the last listing stopped; an empty path stands
    /// for a file in the cache folder. A user who may not list the study gets their own players.
    void getPlayerIDsResearch(getPlayerIDsResearchCallback callback, Path playerIDDataFile = {});

private:
    struct ResearchListing;
    using ReplyHandler = std::function<void(WendraResponsePacket& reply)>;
    /// The reply is null when none came.
    using FailureHandler = std::function<void(Status, WendraResponsePacket* reply)>;

    static std::shared_ptr<User> CurrentUser();
    /// A request whose first parameter is kept for the token, which Send fills in.
    static WendraRequestPacket Packet(WendraServerCommands command, std::vector<PacketParameter> parameters = {});
    /// Sends on the user's behalf. `failed` gets NoConnection when no answer came or `succeeded` threw.
    void Request(std::shared_ptr<User> user, WendraRequestPacket packet, ReplyHandler succeeded, FailureHandler failed);
    /// Stores the records that are not empty. False when one could not be written.
    static bool LoadAvatarAndProgressData(Player& player, ByteSpan avatarSettings, ByteSpan overview);
    static Status LoadGameState(Player& player, WendraResponsePacket& reply);
    void RequestShare(std::shared_ptr<User> user, WendraRequestPacket packet, SharePlayersCallback callback);
    void RequestShareList(std::shared_ptr<User> user, WendraRequestPacket packet, ListPendingSharesCallback callback);
    void getPlayerIDsResearch2(std::shared_ptr<ResearchListing> listing);
    void ResearchPageArrived(const std::shared_ptr<ResearchListing>& listing, WendraResponsePacket& reply);
    void ProcessUserOwnedPlayerIDs(std::shared_ptr<ResearchListing> listing);

    /// Refusals since the last success.
    int playerTokenRetries = 0;
};

}
