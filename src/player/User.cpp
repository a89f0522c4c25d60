/*
 * Ties a user record to its player groups and finds players through them. currentGroup caches the
 * group named by protoData.currentPlayerGroupID, and the two must change together. CurrentGroup
 * fills the cache on demand and the player lookups go through it, so a plain lookup may load,
 * create or save files. Loading by identifier splits into the user's own default and archive
 * groups, found by name, and server groups, which need a matching right.
 */
#include "player/User.h"

#include "data/ProtoSerializer.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "player/Adults.h"
#include "player/PlayerGroup.h"
#include "player/PlayerHandler.h"

namespace WendraGame {

bool User::PlayerToken::HasRightsForPlayer(int64_t playerID) const {
    return Text::Length(token) > 1 && std::ranges::find(validPlayerIDs, playerID) != validPlayerIDs.end();
}

User::User(int64_t userID, std::string userName) {
    protoData.userID = userID;
    protoData.userName = std::move(userName);
}

bool User::HasAuthToken() const {
    return Text::Length(AuthToken) > 1;
}

// Clearing the group also drops the player token and stores identifier 0, so the next CurrentGroup
// call goes straight to the default group.
void User::UserLoggedOut() {
    Log::Info("User logged out");
    SetCurrentGroup(nullptr);
}

// Identifier 0 means no group is chosen and skips the first load. The result refers to the member
// itself, so copy the pointer if it must outlive a change of group.
const Shared<PlayerGroup>& User::CurrentGroup() {
    if (!currentGroup && protoData.currentPlayerGroupID != 0)
        currentGroup = LoadPlayerGroup(protoData.currentPlayerGroupID);
    if (!currentGroup) {
        // Storing the substitute's identifier and saving it keeps later calls from trying the lost
        // group again.
        currentGroup = LoadDefaultGroup();
        protoData.currentPlayerGroupID = currentGroup->groupID;
        Adults::Instance().SaveToFile();
    }
    return currentGroup;
}

void User::SetCurrentGroup(std::shared_ptr<PlayerGroup> group) {
    // The identifier has to be read before the move on the next line, which leaves the parameter
    // empty.
    protoData.currentPlayerGroupID = group ? group->groupID : 0;
    currentGroup = std::move(group);
    playerToken.reset();
}

Shared<Player> User::GetPlayer(int64_t playerID) {
    // Any other identifier is looked up in the current group; the test player is handed out only
    // while selected.
    if (playerID != PlayerHandler::TEST_PLAYER_ID) return CurrentGroup()->GetPlayer(playerID);
    return PlayerHandler::IsTestPlayerSelected() ? PlayerHandler::CurrentPlayer() : nullptr;
}

Shared<Player> User::GetPlayer(const std::string& playerName) {
    return CurrentGroup()->GetPlayer(playerName);
}

bool User::HasPlayer() {
    // The group needs no null check: CurrentGroup is never empty and GetAllPlayerGroups leaves out
    // groups that failed to load.
    const auto hasPlayer = [](const auto& group) { return group->count() > 0; };
    return hasPlayer(CurrentGroup()) || std::ranges::any_of(GetAllPlayerGroups(), hasPlayer);
}

std::string User::GetDefaultPlayerGroupName(int64_t userID) {
    return fmt::format("{}{}", userID, PlayerGroup::DEFAULT_GROUP_SUFFIX);
}

std::string User::GetArchivedPlayerGroupName(int64_t userID) {
    return fmt::format("{}{}", userID, PlayerGroup::ARCHIVED_GROUP_SUFFIX);
}

Shared<PlayerGroup> User::LoadPlayerGroup(int64_t groupID) const {
    // The user's own two groups come first because they need no entry in the rights.
    if (groupID == PlayerGroup::DEFAULT_GROUP_ID) return LoadDefaultGroup();
    if (groupID == PlayerGroup::ARCHIVED_GROUP_ID) return LoadArchivedGroup();
    const bool hasRight =
        std::ranges::count(protoData.playerGroupRights, groupID, &ProtoPlayerGroupRights::groupID) > 0;
    return hasRight ? PlayerGroup::LoadPlayerGroup(groupID) : nullptr;
}

Shared<PlayerGroup> User::CreatePlayerGroup(int64_t groupID, std::string groupName) const {
    return PlayerGroup::CreatePlayerGroup(groupID, std::move(groupName), UserID());
}

Shared<PlayerGroup> User::LoadDefaultGroup() const {
    return LoadOwnGroup(PlayerGroup::DEFAULT_GROUP_ID, GetDefaultPlayerGroupName(UserID()), "default");
}

Shared<PlayerGroup> User::LoadArchivedGroup() const {
    return LoadOwnGroup(PlayerGroup::ARCHIVED_GROUP_ID, GetArchivedPlayerGroupName(UserID()), "archived");
}

Shared<PlayerGroup> User::LoadOwnGroup(int64_t groupID, const std::string& groupName, std::string_view kind) const {
    if (Shared<PlayerGroup> group = PlayerGroup::LoadPlayerGroupByName(groupName)) {
        // The name carries the user's identifier, while the group identifier is a constant shared
        // by all users. Setting it here lets LoadPlayerGroup find the same group again from a
        // saved record.
        group->groupID = groupID;
        return group;
    }
    Log::Info("Creating local {} players group.", kind);
    Shared<PlayerGroup> group = CreatePlayerGroup(groupID, groupName);
    group->SaveToFile();
    return group;
}

// Unlike LoadDefaultGroup, this creates nothing when the group is missing.
Shared<PlayerGroup> User::LoadLocalUserPlayerGroup() {
    return PlayerGroup::LoadPlayerGroupByName(GetDefaultPlayerGroupName(Adults::LOCAL_USER_ID));
}

std::vector<std::shared_ptr<PlayerGroup>> User::GetAllPlayerGroups() const {
    std::vector<std::shared_ptr<PlayerGroup>> groups;
    // A copy: loading may wait, and a server's reply may replace the rights meanwhile.
    for (const ProtoPlayerGroupRights& right : std::vector(protoData.playerGroupRights)) {
        if (auto group = LoadPlayerGroup(right.groupID)) groups.push_back(std::move(group));
    }
    return groups;
}

Bytes User::Serialize() const {
    return ProtoSerializer::SerializeProtoObject(protoData);
}

}
