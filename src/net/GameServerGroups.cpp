// Player groups, and the sharing of groups and players between adults.
#include "core/run/Game.h"
#include "engine/base/Log.h"
#include "net/GameServer.h"
#include "net/protocol/WendraRequestPacket.h"
#include "net/protocol/WendraResponsePacket.h"
#include "player/Adults.h"
#include "player/PlayerGroup.h"
#include "player/PlayerHandler.h"
#include "player/User.h"

namespace WendraGame {

namespace {

using enum WendraServerCommands;
using Status = WendraStatusCode;

// These two values are the kind byte of a share in a reply. ReadShares reads the name list as
// groups for the first, as players for the second, and drops an entry with another value.
constexpr uint8_t SHARE_OF_GROUPS = 1;
constexpr uint8_t SHARE_OF_PLAYERS = 2;

struct ListedGroup {
    // This is the size of a group whose player list is empty. It must follow the reads in Read,
    // since it also goes to GetNextCount when a reply with several groups is opened.
    static constexpr int LEAST_PARAMETERS = 5;

    static ListedGroup Read(WendraResponsePacket& reply) {
        reply.RequireParameters(LEAST_PARAMETERS);
        // These reads consume the reply one after another, so their order is the order on the
        // wire. A braced list is evaluated from left to right, which the arguments of an ordinary
        // call are not, so the braces must stay.
        return {reply.GetNextParameter<int64_t>(), reply.GetNextParameter<std::string>(),
                GroupRightsType{reply.GetNextParameter<int32_t>()}, reply.GetNextParameter<bool>(),
                reply.GetNextList<int64_t>()};
    }

    int64_t groupID = 0;
    std::string name;
    GroupRightsType rightsType = GroupRightsType::NONE;
    bool isShared = false;
    std::vector<int64_t> playerIDs;
};

// An unknown ID gets a player that has nothing but its ID. It is saved and cached at once, because
// UpdatePlayerProfiles later fills in only players that PlayerHandler can load and skips the rest.
std::shared_ptr<Player> LoadOrCreatePlayer(int64_t playerID) {
    if (auto known = PlayerHandler::LoadPlayer(playerID)) return known;
    auto player = std::make_shared<Player>(playerID);
    PlayerHandler::SavePlayerToDisk(*player);
    PlayerHandler::CachePlayer(player);
    return player;
}

/// Returns the players whom the server listed.
GameServer::PlayerList ReplaceMembers(PlayerGroup& group, const std::vector<int64_t>& playerIDs) {
    PlayerMap members;
    for (const int64_t playerID : playerIDs) {
        // The test player never becomes a member through a server list. An ID that is listed twice
        // lands on the same key and so gives one member.
        if (playerID != PlayerHandler::TEST_PLAYER_ID) members[playerID] = LoadOrCreatePlayer(playerID);
    }
    // The result is copied before GetUnregisteredPlayers gets the map, so whatever that call does
    // to the members stays out of the list of players the server named. It also has to precede the
    // move into SetPlayers.
    GameServer::PlayerList listed = members.Values();
    group.GetUnregisteredPlayers(members);
    group.SetPlayers(std::move(members));
    group.SaveToFile();
    return listed;
}

/// Returns every listed player, once.
GameServer::PlayerList MergeGroups(User& user, const std::vector<ListedGroup>& groups) {
    OrderedSet<std::shared_ptr<Player>> players;
    std::vector<ProtoPlayerGroupRights> rights;
    for (const ListedGroup& listed : groups) {
        // Groups are matched by ID, not by name, so a group renamed on the server keeps its local
        // object and just takes the new name below. Local groups that the server did not list are
        // not touched by this loop.
        Shared<PlayerGroup> group = user.LoadPlayerGroup(listed.groupID);
        if (!group) group = user.CreatePlayerGroup(listed.groupID, listed.name);
        group->isShared = listed.isShared;
        group->groupName = listed.name;
        for (const auto& player : ReplaceMembers(*group, listed.playerIDs))
            players.insert(player);
        // Rights are collected apart and replace the user's whole list after the loop. Unlike the
        // groups themselves, rights to a group that the server no longer lists are therefore
        // dropped.
        rights.push_back({user.UserID(), listed.groupID, listed.rightsType});
    }
    if (Game::IsDebugBuild) Log::Info("Loaded {} player groups from server", groups.size());
    user.ResetCurrentPlayerGroup();
    user.protoData.playerGroupRights = std::move(rights);
    Adults::Instance().SaveToFile();
    return players.ToVector();
}

// Looks at the current group first, then at all the user's groups, and loads the default or
// archived group only if the name is theirs and neither step found it. Returns null for an unknown
// name, and the caller must check for that.
std::shared_ptr<PlayerGroup> FindGroup(User& user, const std::string& groupName) {
    if (user.CurrentGroup()->groupName == groupName) return user.CurrentGroup();
    for (const auto& group : user.GetAllPlayerGroups()) {
        if (group->groupName == groupName) return group;
    }
    if (groupName == User::GetDefaultPlayerGroupName(user.UserID())) return user.LoadDefaultGroup();
    if (groupName == User::GetArchivedPlayerGroupName(user.UserID())) return user.LoadArchivedGroup();
    return nullptr;
}

std::vector<PendingShare> ReadShares(WendraResponsePacket& reply) {
    constexpr int LEAST_PARAMETERS = 4;
    std::vector<PendingShare> shares;
    // Each round must read exactly one entry, or the next one starts at the wrong parameter. Three
    // strings and the kind byte make up the least of four, and the name list follows only for a
    // known kind.
    for (int left = reply.GetNextCount(LEAST_PARAMETERS); left > 0; --left) {
        PendingShare share{reply.GetNextParameter<std::string>(), reply.GetNextParameter<std::string>(),
                           reply.GetNextParameter<std::string>()};
        const auto kind = reply.GetNextParameter<uint8_t>();
        // An entry of unknown kind is taken to end at its kind byte and is left out. With three
        // entries of kinds 1, 7 and 2, the result has two shares, the first with group names and
        // the second with player names.
        if (kind != SHARE_OF_GROUPS && kind != SHARE_OF_PLAYERS) continue;
        (kind == SHARE_OF_GROUPS ? share.groupNames : share.playerNames) = reply.GetNextList<std::string>();
        shares.push_back(std::move(share));
    }
    return shares;
}

// Both share commands end here, and the command in the reply tells them apart. Only the last
// branch, for players, reads a further parameter, so the other refusals need carry no text.
void LogRefusedShare(Status status, WendraResponsePacket& reply) {
    const bool ofGroups = reply.command == SHARE_PLAYERGROUP;
    if (status == Status::InvalidEmail)
        Log::Error("Invalid email address!");
    else if (status == Status::InsufficientRights)
        Log::Error("{}", ofGroups ? "No rights to group!" : "No rights to player");
    else if (ofGroups)
        Log::Warning("Could not share player group: {}", status);
    else
        Log::Warning("Could not share players: {}, {}", status, reply.GetNextParameter<std::string>());
}

void Announce(std::string_view action, const std::string& groupName) {
    if (Game::IsDebugBuild) Log::Info("{} player group {}", action, groupName);
}

}

void GameServer::AddPlayerGroup(std::string groupName, AddPlayerGroupCallback callback) {
    Announce("Adding", groupName);
    // The user is taken now and captured, so the answer is applied to the one who asked even if
    // the current user has changed by then.
    const std::shared_ptr<User> user = CurrentUser();
    const auto added = [=](WendraResponsePacket& reply) {
        const auto groupID = reply.GetNextParameter<int64_t>();
        // An ID of 0 counts as a failure although the server answered OK, so no local group is
        // made for it. The callback gets 0 as the group ID in each failure case.
        if (groupID == 0) return Report(callback, Status::UnknownFailure, groupName, 0);
        // The group is created only here, as its ID comes from the server. Its file and the rights
        // kept with the adults are saved separately, so both saves are needed.
        user->CreatePlayerGroup(groupID, groupName)->SaveToFile();
        user->protoData.playerGroupRights.push_back({.groupID = groupID, .rightsType = GroupRightsType::OWNER});
        Adults::Instance().SaveToFile();
        Report(callback, Status::OK, groupName, groupID);
    };
    Request(user, Packet(ADD_PLAYERGROUP, {groupName}), added,
            [=](Status status, auto) { Report(callback, status, groupName, 0); });
}

// Sends the full list of member IDs, with the count ahead of them, rather than a change to the
// list. The local group is not altered, whatever the answer.
void GameServer::UpdatePlayerGroup(std::shared_ptr<PlayerGroup> group, UpdatePlayerGroupCallback callback) {
    Announce("Updating", group->groupName);
    WendraRequestPacket packet = Packet(UPDATE_PLAYERGROUP, {group->groupID, group->count()});
    packet.AddParameters(group->playerIDs);
    Request(
        CurrentUser(), std::move(packet), [=](auto&) { Report(callback, Status::OK, group); },
        [=](Status status, auto) { Report(callback, status, group); });
}

void GameServer::RenamePlayerGroup(std::shared_ptr<PlayerGroup> group, std::string newName,
                                   RenamePlayerGroupCallback callback) {
    Announce("Renaming", group->groupName);
    // The local name and file change only after the server has accepted, so a refused or failed
    // request leaves the old name in place and the callback gets the group as it was.
    const auto renamed = [=](WendraResponsePacket&) {
        group->groupName = newName;
        group->SaveToFile();
        Report(callback, Status::OK, group);
    };
    Request(CurrentUser(), Packet(RENAME_PLAYERGROUP, {group->groupID, newName}), renamed,
            [=](Status status, auto) { Report(callback, status, group); });
}

void GameServer::RemovePlayerGroup(std::shared_ptr<PlayerGroup> group, RemovePlayerGroupCallback callback) {
    Announce("Removing", group->groupName);
    const std::shared_ptr<User> user = CurrentUser();
    const auto removed = [=](WendraResponsePacket&) {
        auto& rights = user->protoData.playerGroupRights;
        // The search runs from the back, where AddPlayerGroup appends, and finds the last entry
        // for the group.
        const auto last =
            std::ranges::find(rights.rbegin(), rights.rend(), group->groupID, &ProtoPlayerGroupRights::groupID);
        // base() of a reverse iterator points one past its element, hence the step back. With
        // entries for groups 5, 7 and 5, removing group 5 erases the third and keeps the first. If
        // there is no entry, nothing is erased.
        if (last != rights.rend()) rights.erase(std::prev(last.base()));
        Adults::Instance().SaveToFile();
        Report(callback, Status::OK, group);
    };
    Request(user, Packet(REMOVE_PLAYERGROUP, {group->groupID}), removed,
            [=](Status status, auto) { Report(callback, status, group); });
}

void GameServer::GetGroupsAndPlayers(GetGroupsAndPlayersCallback callback) {
    const std::shared_ptr<User> user = CurrentUser();
    const auto listed = [=](WendraResponsePacket& reply) {
        const auto statusByte = reply.GetNextParameter<uint8_t>();
        // The count sizes the vector before a group is read, and the loop then fills each place.
        // All groups are parsed before MergeGroups starts, so a reply that throws midway has
        // changed no local group.
        std::vector<ListedGroup> groups(reply.GetNextCount(ListedGroup::LEAST_PARAMETERS));
        for (ListedGroup& group : groups)
            group = ListedGroup::Read(reply);
        const PlayerList players = MergeGroups(*user, groups);
        // The rights are read from the user after the merge, so the callback sees the new list and
        // not the one from before the request.
        Report(callback, Status::OK, statusByte, players, user->protoData.playerGroupRights);
    };
    Request(user, Packet(GET_PLAYERGROUPS_AND_PLAYERS), listed, [=](Status status, auto) {
        Report(callback, status, 0, PlayerList(), std::vector<ProtoPlayerGroupRights>());
    });
}

void GameServer::GetPlayersOfGroup(std::string groupName, bool getTimeStamps, GetPlayersCallback callback) {
    const std::shared_ptr<User> user = CurrentUser();
    if (Game::IsDebugBuild) Log::Info("Fetching players from server (user {}, group {})", user->UserID(), groupName);
    const auto listed = [=](WendraResponsePacket& reply) {
        std::vector<int64_t> playerIDs;
        std::vector<DateTime> timeStamps;
        // The reply has no count, so it is read to its end. With time stamps it alternates between
        // ID and stamp, so three players take six parameters. Without them timeStamps stays empty,
        // and the callback must not index it by player.
        while (reply.HasMoreParameters()) {
            playerIDs.push_back(reply.GetNextParameter<int64_t>());
            if (getTimeStamps) timeStamps.push_back(reply.GetNextParameter<DateTime>());
        }
        if (Game::IsDebugBuild) Log::Info("Loaded player IDs from server: {}", fmt::join(playerIDs, ","));
        // A name that matches no local group changes nothing locally, but the callback still gets
        // the IDs. It gets them as the server sent them, including a test player that
        // ReplaceMembers would leave out.
        if (const auto group = FindGroup(*user, groupName)) ReplaceMembers(*group, playerIDs);
        Report(callback, Status::OK, playerIDs, timeStamps);
    };
    Request(user, Packet(GET_PLAYERS_OF_GROUP, {groupName, getTimeStamps}), listed,
            [=](Status status, auto) { Report(callback, status, std::vector<int64_t>(), std::vector<DateTime>()); });
}

void GameServer::SharePlayerGroup(std::shared_ptr<User> user, const std::string& sharerName,
                                  const std::vector<int64_t>& groupIDs, const std::vector<GroupRightsType>& rightsTypes,
                                  const std::string& targetEmail, SharePlayersCallback callback) {
    WendraRequestPacket packet = Packet(
        SHARE_PLAYERGROUP, {sharerName, targetEmail, EnumName(config.Locale), static_cast<int32_t>(groupIDs.size())});
    for (size_t i = 0; i < groupIDs.size(); ++i) {
        packet.AddParameter(groupIDs[i]);
        // Rights are matched to groups by position, and each follows its group ID in the packet.
        // If rightsTypes is the shorter list, at() throws before anything is sent; surplus rights
        // are ignored.
        packet.AddParameter(static_cast<int32_t>(rightsTypes.at(i)));
    }
    RequestShare(std::move(user), std::move(packet), std::move(callback));
}

void GameServer::SharePlayers(std::shared_ptr<User> user, const std::string& sharerName,
                              const std::vector<int64_t>& playerIDs, const std::string& targetEmail,
                              SharePlayersCallback callback) {
    WendraRequestPacket packet = Packet(
        SHARE_PLAYERS, {sharerName, targetEmail, EnumName(config.Locale), static_cast<int32_t>(playerIDs.size())});
    packet.AddParameters(playerIDs);
    RequestShare(std::move(user), std::move(packet), std::move(callback));
}

// Shared ending of both share commands. On success the callback gets the text from the reply,
// otherwise an empty string, so it should judge by the status.
void GameServer::RequestShare(std::shared_ptr<User> user, WendraRequestPacket packet, SharePlayersCallback callback) {
    Request(
        std::move(user), std::move(packet),
        [=](WendraResponsePacket& reply) { Report(callback, Status::OK, reply.GetNextParameter<std::string>()); },
        [=](Status status, WendraResponsePacket* reply) {
            // The reply may be null, and LogRefusedShare needs one to find the command. The
            // callback runs either way.
            if (reply) LogRefusedShare(status, *reply);
            Report(callback, status, "");
        });
}

void GameServer::ListPendingShares(std::shared_ptr<User> user, const std::string& authCode,
                                   ListPendingSharesCallback callback) {
    RequestShareList(std::move(user), Packet(LIST_PENDING_SHARES, {authCode}), std::move(callback));
}

void GameServer::ListCreatedShares(std::shared_ptr<User> user, ListPendingSharesCallback callback) {
    RequestShareList(std::move(user), Packet(LIST_CREATED_SHARES), std::move(callback));
}

// Pending and created shares come back in the same layout, so both go through here and ReadShares.
// On failure the callback gets an empty list, which only the status tells from a user without
// shares.
void GameServer::RequestShareList(std::shared_ptr<User> user, WendraRequestPacket packet,
                                  ListPendingSharesCallback callback) {
    const auto refused = [=](Status status, WendraResponsePacket* reply) {
        // A mismatched user is logged even without a reply. Other failures are logged only when
        // the server answered.
        if (status == Status::InvalidUserID)
            Log::Error("User ID mismatch!");
        else if (reply)
            Log::Warning("Could not fetch pending shares: {}", status);
        Report(callback, status, std::vector<PendingShare>());
    };
    Request(
        std::move(user), std::move(packet),
        [=](WendraResponsePacket& reply) { Report(callback, Status::OK, ReadShares(reply)); }, refused);
}

// The callback's flag repeats the user's choice on success and is false on failure. False together
// with OK therefore means that the share was declined, not that the request failed.
void GameServer::ConfirmShare(std::shared_ptr<User> user, const std::string& authCode, bool accept,
                              ConfirmShareCallback callback) {
    const auto refused = [=](Status status, WendraResponsePacket* reply) {
        if (status == Status::InvalidUserID)
            Log::Error("Invalid user ID!");
        else if (status == Status::InvalidAuthCode)
            Log::Error("Invalid auth code!");
        else if (reply)
            Log::Warning("Could not confirm share: {}", status);
        Report(callback, status, false);
    };
    Request(
        std::move(user), Packet(CONFIRM_SHARE, {authCode, accept}),
        [=](auto&) { Report(callback, Status::OK, accept); }, refused);
}

}
