#pragma once

#include "data/UserRecords.h"
#include "engine/base/Bytes.h"
#include "engine/base/DateTime.h"
#include "engine/base/Shared.h"

namespace WendraGame {

class Player;
class PlayerGroup;
class UserSettings;

/// An adult known on this device: the built-in local user, or a teacher's or parent's account. Besides the server
/// groups that the record's rights name, every user has a default group and an archive group.
class User : public std::enable_shared_from_this<User> {
public:
    /// The game server's permission to send and fetch some players' logs.
    struct PlayerToken {
        std::string token;
        std::vector<int64_t> validPlayerIDs;

        bool HasRightsForPlayer(int64_t playerID) const;
        bool HasPlayerIDs() const { return !validPlayerIDs.empty(); }
    };

    User(int64_t userID, std::string userName);
    explicit User(ProtoUser record) : protoData(std::move(record)) {}
    User(const User&) = delete;

    int64_t UserID() const { return protoData.userID; }
    /// An account's e-mail address.
    std::string UserName() const { return protoData.userName.value_or(""); }
    bool isLocal() const { return UserID() == 0; }

    /// The refresh token, device name and group rights are here. UserHandler::SaveToFile writes it.
    ProtoUser protoData;
    /// The adult's own preferences, which the accounts make and keep: see UserSettings::Of.
    std::shared_ptr<UserSettings> settings;
    /// Empty while the user is not signed in. Neither token is saved.
    std::string AuthToken;
    std::optional<PlayerToken> playerToken;
    /// A single character is no token.
    bool HasAuthToken() const;

    void UserLoggedOut();

    /// Never empty: the default group stands in for one that is gone.
    const Shared<PlayerGroup>& CurrentGroup();
    /// Drops the player token. The caller saves the users file.
    void SetCurrentGroup(std::shared_ptr<PlayerGroup> group);
    /// Has the group loaded again when it is next asked for.
    void ResetCurrentPlayerGroup() { currentGroup = nullptr; }

    /// From the current group. Identifier 0 gives the test player while that one is playing.
    Shared<Player> GetPlayer(int64_t playerID);
    Shared<Player> GetPlayer(const std::string& playerName);
    /// Whether the current group or any server group has a player.
    bool HasPlayer();

    static std::string GetDefaultPlayerGroupName(int64_t userID);
    static std::string GetArchivedPlayerGroupName(int64_t userID);
    /// Empty for a group that the user has no right to.
    Shared<PlayerGroup> LoadPlayerGroup(int64_t groupID) const;
    /// An empty group of this user, not yet saved.
    Shared<PlayerGroup> CreatePlayerGroup(int64_t groupID, std::string groupName) const;
    /// These two create and save the group when it is missing.
    Shared<PlayerGroup> LoadDefaultGroup() const;
    Shared<PlayerGroup> LoadArchivedGroup() const;
    /// The local user's default group, if it exists.
    static Shared<PlayerGroup> LoadLocalUserPlayerGroup();
    /// The server groups that can be loaded, in the order of the rights.
    std::vector<std::shared_ptr<PlayerGroup>> GetAllPlayerGroups() const;

    Bytes Serialize() const;

private:
    Shared<PlayerGroup> LoadOwnGroup(int64_t groupID, const std::string& groupName, std::string_view kind) const;

    Shared<PlayerGroup> currentGroup;
};

}
