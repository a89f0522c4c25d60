/*
 * Builds and looks up the accounts, players and groups that the servers work on. Identifiers for
 * all three come from one counter, lastID, so none of them collide. AddAccount creates the two
 * built-in groups, and AddPlayer relies on the default one being there. Nothing here locks:
 * StandInServers hands the data out under its mutex.
 */
#include "support/servers/ServerData.h"

#include "core/crypto/EncryptionTool.h"
#include "net/protocol/WendraRequestPacket.h"
#include "player/PlayerGroup.h"
#include "player/User.h"

namespace WendraGame {

bool ServerData::Account::CanSee(int64_t playerID) const {
    // A count above zero converts to true, so one group that lists the player is enough.
    // isResearcher plays no part here.
    return std::ranges::any_of(
        groups, [&](auto& entry) { return std::ranges::count(entry.second.group->playerIDs, playerID); });
}

int64_t ServerData::AddAccount(const std::string& email, const std::string& password) {
    // The counter starts at 100, so the first identifier given out is 101.
    const int64_t userID = ++lastID;
    Account& account = accounts[userID] = {.userID = userID, .email = email, .password = password};
    account.groups[PlayerGroup::DEFAULT_GROUP_ID] = {std::make_shared<Group>(User::GetDefaultPlayerGroupName(userID))};
    account.groups[PlayerGroup::ARCHIVED_GROUP_ID] = {
        std::make_shared<Group>(User::GetArchivedPlayerGroupName(userID))};
    return userID;
}

ServerData::Account* ServerData::FindAccount(const std::string& email) {
    // Compares exactly, letter case included. The pointer stays good while other accounts are
    // added, since a std::map does not move its entries.
    for (auto& [userID, account] : accounts) {
        if (account.email == email) return &account;
    }
    return nullptr;
}

int64_t ServerData::AddPlayer(int64_t userID, const std::string& name) {
    players[++lastID] = {.name = name, .createdTicks = DateTime::UtcNow().ticks};
    accounts.at(userID).groups.at(PlayerGroup::DEFAULT_GROUP_ID).group->playerIDs.push_back(lastID);
    return lastID;
}

int64_t ServerData::AddGroup(int64_t userID, const std::string& name, std::vector<int64_t> playerIDs) {
    accounts.at(userID).groups[++lastID] = {std::make_shared<Group>(name, std::move(playerIDs))};
    return lastID;
}

DateTime ServerData::NextTimeStamp() {
    const DateTime now = DateTime::FromUnixMilliseconds(DateTime::UtcNow().ToUnixMilliseconds());
    // Two calls within millisecond 5000 give 5000 and 5001; a clock set back cannot make a stamp
    // repeat either.
    return lastTimeStamp = std::max(now, lastTimeStamp.AddMilliseconds(1));
}

std::string ServerData::IssueToken(std::map<std::string, Token>& tokens, int64_t userID, DateTime expires) {
    const std::string token = "token-" + ToHex(EncryptionTool::SecureRandomBytes(12));
    tokens[token] = {userID, expires};
    return token;
}

Bytes ServerAnswer::Encode(int protocolVersion) const {
    // An answer is laid out like a request, with the status where the command would be.
    return WendraRequestPacket(WendraServerCommands{static_cast<uint8_t>(status)}, parameters)
        .GetPacket(protocolVersion);
}

}
