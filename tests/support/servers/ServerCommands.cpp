// What the stand-in servers do with each command.
#include "net/protocol/WendraResponsePacket.h"
#include "player/PlayerGroup.h"
#include "support/servers/ServerData.h"

namespace WendraGame {

namespace {

using Status = WendraStatusCode;
using enum WendraServerCommands;
using Account = ServerData::Account;
using LogFiles = std::vector<ServerData::LogFile>;

// Counted in bytes, as std::string::size gives it, so a letter that UTF-8 writes in two bytes
// counts twice.
constexpr size_t SHORTEST_PASSWORD = 6;
// In bytes and inclusive: SetSettings takes 4096 and refuses 4097.
constexpr size_t LARGEST_SETTINGS = 4096;

/// Thrown to end a command with that status.
struct Refusal {
    // RunServerCommand returns this as the whole answer, so parameters that the command had
    // already added are dropped.
    Status status;
};

void Require(bool condition, Status otherwise) {
    if (!condition) throw Refusal{otherwise};
}

void AddOnce(std::vector<int64_t>& playerIDs, int64_t playerID) {
    if (!std::ranges::count(playerIDs, playerID)) playerIDs.push_back(playerID);
}

// Relies on logs being appended as they arrive, which StoreLogs does. An empty list gives the
// epoch, since back() needs an element.
DateTime Newest(const LogFiles& logs) {
    return logs.empty() ? DateTime::UNIX_EPOCH : logs.back().received;
}

// Writes the size as four bytes, highest first, and then the content. 300 bytes begin with 0, 0,
// 1, 44, as 300 is 1 * 256 + 44.
void AppendCounted(Bytes& bundle, ByteSpan bytes) {
    for (const int shift : {24, 16, 8, 0})
        bundle.push_back(static_cast<uint8_t>(bytes.size() >> shift));
    bundle.insert(bundle.end(), bytes.begin(), bytes.end());
}

/// One request being served.
struct Call {
    template <class T>
    T Next() {
        // Taking a parameter moves on to the next, so commands must take them in the order they
        // were sent, unwanted ones included. Several in one braced list are taken from left to
        // right, an order that C++ does not promise for the arguments of an ordinary call.
        request.RequireParameters(1);
        return request.GetNextParameter<T>();
    }
    std::string NextText() { return Next<std::string>(); }

    /// Takes the authentication token.
    Account& SignedIn() {
        const auto token = data.authTokens.find(NextText());
        // An unknown token, an expired one and one whose account has been deleted all give the
        // same status. The comparison with end() has to come first, as the others read the entry.
        Require(token != data.authTokens.end() && token->second.expires > DateTime::UtcNow() &&
                    data.accounts.contains(token->second.userID),
                Status::InvalidAuthToken);
        return data.accounts.at(token->second.userID);
    }

    ServerData::StoredPlayer& PlayerOf(const Account& account, int64_t playerID) {
        // Existence is tested before rights, so a missing player gives InvalidPlayerID to a
        // researcher as well. A researcher reaches any stored player.
        Require(data.players.contains(playerID), Status::InvalidPlayerID);
        Require(account.CanSee(playerID) || account.isResearcher, Status::InsufficientRights);
        return data.players.at(playerID);
    }

    /// Takes the authentication token and a player's identifier.
    ServerData::StoredPlayer& OwnPlayer() {
        const Account& account = SignedIn();
        return PlayerOf(account, Next<int64_t>());
    }

    /// Takes the three parameters that the log server's requests start with, and goes by the player token.
    ServerData::StoredPlayer& PlayerByToken() {
        // The first parameter is taken only to get past it. Unlike in SignedIn, an unknown token
        // and an expired one give different statuses. The token stands for an account and not for
        // a player, so PlayerOf still decides whether this player is within reach.
        NextText();
        const auto playerID = Next<int64_t>();
        const auto token = data.playerTokens.find(NextText());
        Require(token != data.playerTokens.end(), Status::InvalidPlayerToken);
        Require(token->second.expires > DateTime::UtcNow(), Status::ExpiredPlayerToken);
        return PlayerOf(data.accounts.at(token->second.userID), playerID);
    }

    ServerData::GroupRight& NextGroup(Account& account) {
        // The search covers this account's groups alone, so a group that only others hold is as
        // invalid as one that does not exist.
        const auto right = account.groups.find(Next<int64_t>());
        Require(right != account.groups.end(), Status::InvalidGroupID);
        return right->second;
    }

    // The map decides what the token is good for: SignedIn looks in authTokens, PlayerByToken in
    // playerTokens.
    std::string ShortLivedToken(std::map<std::string, ServerData::Token>& tokens, int64_t userID) {
        return data.IssueToken(tokens, userID, DateTime::UtcNow().AddSeconds(data.tokenSeconds));
    }

    // An empty cursor asks for the beginning. What the number means is up to the caller: a count
    // of logs in ListLogs, a player's identifier in ListStudy.
    size_t NextCursor() {
        const std::string cursor = NextText();
        return cursor.empty() ? 0 : std::stoul(cursor);
    }

    void Time() { answer.Add({DateTime::UtcNow()}); }

    void RegisterUser() {
        const std::string email = NextText(), password = NextText();
        // The first check that fails decides the status, so a wrong key is reported even when the
        // address is also taken.
        Require(NextText() == data.registrationKey, Status::InvalidAuthCode);
        Require(email.find('@') != email.npos, Status::InvalidLogin);
        Require(!data.FindAccount(email), Status::UserAlreadyExists);
        Require(password.size() >= SHORTEST_PASSWORD, Status::PasswordNotGoodEnough);
        answer.Add({data.AddAccount(email, password)});
    }

    void Login() {
        const Account* account = data.FindAccount(NextText());
        // Without an account the password is not even taken, and the status is the same as for a
        // wrong password.
        Require(account && account->password == NextText(), Status::InvalidLogin);
        // Only the status differs here: the tokens are still handed out, and ChangePassword needs
        // the authentication token.
        if (account->mustChangePassword) answer.status = Status::PasswordOkRequireChange;
        answer.Add({account->userID, data.IssueToken(data.refreshTokens, account->userID),
                    ShortLivedToken(data.authTokens, account->userID)});
    }

    void GetAuthToken() {
        // The refresh token is looked up and left in place, so it can be traded for another
        // authentication token later.
        const auto token = data.refreshTokens.find(NextText());
        Require(token != data.refreshTokens.end(), Status::InvalidRefreshToken);
        answer.Add({ShortLivedToken(data.authTokens, token->second.userID)});
    }

    void RemoveRefreshToken() {
        // Needed for its check and because it takes the authentication token; without it, the next
        // text would be that token and not the one to remove.
        SignedIn();
        data.refreshTokens.erase(NextText());
    }

    // Ends refresh tokens only. An authentication token already handed out works until it expires
    // or its account is deleted.
    void LogOutEverywhere(int64_t userID) {
        std::erase_if(data.refreshTokens, [&](auto& entry) { return entry.second.userID == userID; });
    }

    void ChangePassword() {
        Account& account = SignedIn();
        // The new password is sent ahead of the old one, so it has to be taken before the
        // comparison.
        const std::string newPassword = NextText();
        Require(NextText() == account.password, Status::InvalidLogin);
        Require(newPassword.size() >= SHORTEST_PASSWORD, Status::PasswordNotGoodEnough);
        account.password = newPassword;
        account.mustChangePassword = false;
        // This covers all the account's refresh tokens, the one of the device that asks included.
        if (Next<bool>()) LogOutEverywhere(account.userID);
    }

    void RequestPasswordEmail() { data.passwordEmails.push_back(NextText()); }

    void ValidatePassword() {
        const Account& account = SignedIn();
        Require(NextText() == account.password, Status::InvalidLogin);
    }

    void DeleteUser() {
        // A copy, where other commands keep a reference: the stored account is erased below, and
        // the key given to erase would otherwise lie inside the element being destroyed.
        const Account account = SignedIn();
        Require(NextText() == account.email && NextText() == account.password, Status::InvalidLogin);
        LogOutEverywhere(account.userID);
        data.accounts.erase(account.userID);
    }

    void RegisterPlayer() {
        Account& account = SignedIn();
        ServerData::StoredPlayer player{.name = NextText(), .gender = Next<uint8_t>()};
        Next<int64_t>(); // the identifier on the device
        Next<bool>();    // excluded from analysis
        player.researchCode = NextText();
        player.avatar = Next<Bytes>();
        // Taken and dropped, like the time after it, so that the next number read is the creation
        // ticks.
        Next<int64_t>();
        Next<DateTime>();
        player.createdTicks = Next<int64_t>();
        player.passCode = NextText();

        // AddPlayer supplies the identifier; the record under it is then replaced by the one built
        // from the request.
        const int64_t playerID = data.AddPlayer(account.userID, player.name);
        data.players[playerID] = player;
        for (int left = Next<uint8_t>(); left > 0; --left) {
            // A group that the account does not hold is passed over, and the player is registered
            // all the same.
            if (const auto right = account.groups.find(Next<int64_t>()); right != account.groups.end())
                AddOnce(right->second.group->playerIDs, playerID);
        }
        answer.Add({playerID});
    }

    void RenamePlayer() {
        ServerData::StoredPlayer& player = OwnPlayer();
        player.name = NextText();
    }

    void SetPlayerPIN() {
        ServerData::StoredPlayer& player = OwnPlayer();
        player.passCode = NextText();
    }

    void ValidatePlayerCode() {
        SignedIn();
        Require(data.validResearchCodes.contains(NextText()), Status::InvalidAuthCode);
    }

    void GetProfiles() {
        const Account& account = SignedIn();
        while (request.HasMoreParameters()) {
            const auto playerID = Next<int64_t>();
            // Has to be taken before the skip below, or it would be read as the next identifier. A
            // skipped player leaves no gap; the answer just has fewer entries, each starting with
            // its identifier.
            Next<DateTime>();
            if (!account.CanSee(playerID) || !data.players.contains(playerID)) continue;
            const ServerData::StoredPlayer& player = data.players.at(playerID);
            const ServerData::GameState state = player.state.value_or(ServerData::GameState());
            answer.Add({playerID, player.researchCode, player.name, player.gender, state.timeStamp, player.avatar,
                        player.overview, Newest(player.minilogs), player.createdTicks, player.passCode, player.isShared,
                        state.dataVersion});
        }
    }

    void GetGameState() {
        const ServerData::StoredPlayer& player = OwnPlayer();
        // A player without a stored state gets an answer with no parameters, not a refusal.
        if (const auto& state = player.state)
            answer.Add({state->dataVersion, state->timeStamp, state->counter, state->progress, state->analysis,
                        player.avatar, player.overview});
    }

    /// A state that does not rest on the stored one is a conflict, unless it is forced.
    void SetGameState() {
        ServerData::StoredPlayer& player = OwnPlayer();
        ServerData::GameState state{.dataVersion = Next<int32_t>(), .timeStamp = Next<DateTime>()};
        state.progress = Next<Bytes>();
        state.analysis = Next<Bytes>();
        state.counter = Next<int64_t>();
        const Bytes avatar = Next<Bytes>(), overview = Next<Bytes>();
        const bool forced = Next<bool>();

        // With nothing stored there is nothing to compare. Otherwise the version goes first, and
        // forcing does not override it: stored 5 and sent 4 is incompatible either way, while a
        // sent 5 or 6 goes on to the time stamps, which must be equal unless forced. The status is
        // set here and not through Require because the answer also carries the stored version,
        // time and counter, which a Refusal would lose.
        if (const auto& stored = player.state) {
            if (stored->dataVersion > state.dataVersion)
                answer.status = Status::GameStateIncompatible;
            else if (stored->timeStamp != state.timeStamp && !forced)
                answer.status = Status::GameStateConflict;
            if (answer.status != Status::OK)
                return answer.Add({stored->dataVersion, stored->timeStamp, stored->counter});
        }
        // The stamp that was sent has served as the base for the comparison. The new one goes back
        // to the client, which must send it with its next state to avoid a conflict.
        state.timeStamp = data.NextTimeStamp();
        player.state = state;
        player.avatar = avatar;
        player.overview = overview;
        answer.Add({state.timeStamp});
    }

    void GetPlayerToken() {
        const Account& account = SignedIn();
        answer.Add({ShortLivedToken(data.playerTokens, account.userID)});
        for (const int64_t playerID : request.GetRemainingParameters<int64_t>()) {
            // Players that the account cannot see are left out, and the rest are still listed.
            if (account.CanSee(playerID)) answer.Add({playerID});
        }
    }

    void StoreLogs(LogFiles& logs) {
        // Read before the loop, which moves the newest time on. When no logs are sent, both times
        // in the answer are equal.
        const DateTime before = Newest(logs);
        for (int left = request.GetNextCount(2); left > 0; --left)
            logs.push_back({NextText(), Next<Bytes>(), data.NextTimeStamp()});
        answer.Add({before, Newest(logs)});
    }

    /// The cursor is the number of logs that the client has. A page is one bundle.
    void ListLogs(const LogFiles& logs) {
        // Clamped, so a cursor past the end gives an empty page. With 10 logs, cursor 3, 4 logs
        // asked for and a page size of 5, the page is logs 3 to 6, and the answer has cursor 7 and
        // says that more remain. If 20 were asked for, the page size would end it at log 7, with
        // cursor 8.
        const size_t first = std::min(NextCursor(), logs.size());
        const size_t end = std::min(first + std::min(Next<int32_t>(), data.pageSize), logs.size());
        if (first == end) return answer.Add({std::to_string(end), 0, Newest(logs), false});

        // Numbered by the files stored so far, so names stay distinct as long as files are only
        // added.
        const std::string name = fmt::format("bundle-{}", data.files.size());
        Bytes& bundle = data.files[name];
        for (size_t i = first; i < end; ++i) {
            AppendCounted(bundle, AsBytes(logs[i].name));
            AppendCounted(bundle, logs[i].content);
        }
        answer.Add({std::to_string(end), 1, static_cast<int32_t>(bundle.size()), data.filesAddress + name,
                    logs[end - 1].received, end < logs.size()});
    }

    void SendMinilogs() { StoreLogs(OwnPlayer().minilogs); }
    void GetMinilogs() { ListLogs(OwnPlayer().minilogs); }
    void SendLogs() { StoreLogs(PlayerByToken().logs); }
    void GetLogs() { ListLogs(PlayerByToken().logs); }

    void GetSettings() { answer.Add({SignedIn().settings}); }

    void SetSettings() {
        Account& account = SignedIn();
        const auto settings = Next<Bytes>();
        Require(settings.size() <= LARGEST_SETTINGS, Status::TooMuchData);
        account.settings = settings;
    }

    void FetchResearchCodes() {
        const Account& account = SignedIn();
        // One player out of reach refuses the whole command and drops the codes gathered so far,
        // whereas GetProfiles skips such a player.
        for (const int64_t playerID : request.GetRemainingParameters<int64_t>())
            answer.Add({PlayerOf(account, playerID).researchCode});
    }

    /// The cursor is the last identifier that was listed.
    void ListStudy() {
        Require(SignedIn().isResearcher, Status::InsufficientRights);
        auto last = static_cast<int64_t>(NextCursor());
        std::vector<int64_t> page;
        // upper_bound starts after the cursor, so no player is listed twice. With players 3, 5 and
        // 8 and a page size of 2, an empty cursor gives 3 and 5 with cursor 5, and cursor 5 gives
        // 8 with cursor 8. After that the page is empty and the cursor stays 8.
        for (auto next = data.players.upper_bound(last);
             next != data.players.end() && std::ssize(page) < data.pageSize;)
            page.push_back(last = next++->first);
        AddList(page);
        answer.Add({std::to_string(last)});
    }

    void AddList(const auto& values) {
        // The count goes first, so that a reader can tell where the list ends and what follows it
        // begins.
        answer.Add({static_cast<int32_t>(values.size())});
        answer.parameters.insert(answer.parameters.end(), values.begin(), values.end());
    }

    void GetGroups() {
        const Account& account = SignedIn();
        // Only shares sent to this account's address count; one made without an address does not
        // raise the flag.
        const bool sharesWait =
            std::ranges::any_of(data.shares, [&](auto& entry) { return entry.second.targetEmail == account.email; });
        answer.Add({static_cast<uint8_t>(sharesWait), static_cast<int32_t>(account.groups.size())});
        for (const auto& [groupID, right] : account.groups) {
            answer.Add({groupID, right.group->name, static_cast<int32_t>(right.type), right.group->isShared});
            AddList(right.group->playerIDs);
        }
    }

    void GetPlayersOfGroup() {
        const Account& account = SignedIn();
        const std::string name = NextText();
        const bool withTimeStamps = Next<bool>();
        const auto found =
            std::ranges::find(account.groups, name, [](auto& entry) { return entry.second.group->name; });
        Require(found != account.groups.end(), Status::InvalidGroupName);
        for (const int64_t playerID : found->second.group->playerIDs) {
            answer.Add({playerID});
            if (withTimeStamps)
                answer.Add({data.players.at(playerID).state.value_or(ServerData::GameState()).timeStamp});
        }
    }

    std::string NextGroupName(const Account& account) {
        const std::string name = NextText();
        // Names have to differ within one account only. When a group is renamed, its present name
        // counts as taken too, since the group is among those compared.
        const auto taken = [&](auto& entry) { return entry.second.group->name == name; };
        Require(!name.empty() && std::ranges::none_of(account.groups, taken), Status::InvalidGroupName);
        return name;
    }

    void AddGroup() {
        const Account& account = SignedIn();
        answer.Add({data.AddGroup(account.userID, NextGroupName(account))});
    }

    ServerData::Group& NextChangeableGroup(Account& account) {
        const ServerData::GroupRight& right = NextGroup(account);
        // A group held with the PLAY right can be listed, but neither its players nor its name can
        // be changed.
        Require(right.type != GroupRightsType::PLAY, Status::InsufficientRights);
        return *right.group;
    }

    void UpdateGroup() {
        ServerData::Group& group = NextChangeableGroup(SignedIn());
        group.playerIDs = request.GetNextList<int64_t>();
        // Unknown players must not stay in the list: GetPlayersOfGroup looks members up with at(),
        // which throws for a missing one.
        std::erase_if(group.playerIDs, [&](int64_t playerID) { return !data.players.contains(playerID); });
    }

    void RenameGroup() {
        Account& account = SignedIn();
        ServerData::Group& group = NextChangeableGroup(account);
        group.name = NextGroupName(account);
    }

    void RemoveGroup() {
        Account& account = SignedIn();
        const auto groupID = Next<int64_t>();
        // The check itself erases, and the test for a positive identifier comes first so that zero
        // and below are refused with nothing erased. Only this account's entry goes; other
        // accounts keep theirs.
        Require(groupID > 0 && account.groups.erase(groupID), Status::InvalidGroupID);
    }

    ServerData::Share NextShare(const Account& account) {
        ServerData::Share share{account.userID, NextText(), NextText()};
        NextText(); // the language of the e-mail
        // An empty address is accepted. Such a share does not show up by address among the pending
        // ones, so the receiver has to give its code.
        Require(share.targetEmail.empty() || share.targetEmail.find('@') != std::string::npos, Status::InvalidEmail);
        return share;
    }

    void StoreShare(ServerData::Share share) {
        // Three groups of four, as the game expects a code to be typed.
        const int64_t stamp = data.NextTimeStamp().ToUnixMilliseconds() % 1'000'000'000'000;
        // Padded with zeros to twelve digits, so that each group has its four. A time of
        // 1700000000123 ms leaves 700000000123 after the remainder, and the code is
        // 7000-0000-0123.
        const std::string digits = fmt::format("{:012}", stamp);
        const std::string code = digits.substr(0, 4) + "-" + digits.substr(4, 4) + "-" + digits.substr(8, 4);
        data.shares[code] = std::move(share);
        answer.Add({code});
    }

    void ShareGroups() {
        const Account& account = SignedIn();
        ServerData::Share share = NextShare(account);
        for (int left = request.GetNextCount(2); left > 0; --left) {
            const auto groupID = Next<int64_t>();
            Require(groupID > 0 && account.groups.contains(groupID), Status::InsufficientRights);
            // The share points to the same group that the sharer holds, so later changes to its
            // name or players show on both sides. The right that goes with it is the one named in
            // the request.
            share.groups[groupID] = {account.groups.at(groupID).group, GroupRightsType{Next<int32_t>()}};
        }
        StoreShare(std::move(share));
    }

    void SharePlayers() {
        const Account& account = SignedIn();
        ServerData::Share share = NextShare(account);
        share.playerIDs = request.GetNextList<int64_t>();
        // PlayerOf is called for its checks alone. A refusal comes before StoreShare, so no code
        // is made for a list with a player out of reach.
        for (const int64_t playerID : share.playerIDs)
            PlayerOf(account, playerID);
        StoreShare(std::move(share));
    }

    void ListShares(const std::function<bool(const std::string& code, const ServerData::Share&)>& wanted) {
        // A copy, so that erasing filters the listing and leaves the stored shares alone. It is
        // filtered before anything is added because the count goes first.
        auto listed = data.shares;
        std::erase_if(listed, [&](auto& entry) { return !wanted(entry.first, entry.second); });
        answer.Add({static_cast<int32_t>(listed.size())});
        for (const auto& [code, share] : listed) {
            std::vector<std::string> names;
            for (const auto& [groupID, right] : share.groups)
                names.push_back(right.group->name);
            for (const int64_t playerID : share.playerIDs)
                names.push_back(data.players.at(playerID).name);
            // The last value tells what the names are: 1 for groups, 2 for players.
            answer.Add({share.sharerName, share.targetEmail, code, static_cast<uint8_t>(share.groups.empty() ? 2 : 1)});
            AddList(names);
        }
    }

    void ListPendingShares() {
        const Account& account = SignedIn();
        const std::string asked = NextText();
        // Without a code, the shares sent to the account's address are listed; with one, the share
        // that has it, whatever its address.
        ListShares([&](auto& code, auto& share) {
            return asked.empty() ? share.targetEmail == account.email : code == asked;
        });
    }

    void ListCreatedShares() {
        const Account& account = SignedIn();
        ListShares([&](auto&, auto& share) { return share.sharerID == account.userID; });
    }

    void ConfirmShare() {
        Account& account = SignedIn();
        // The share is taken out before the yes or no is read, so a declined one is used up as
        // well, and a code works only once.
        const auto share = data.shares.extract(NextText());
        Require(!share.empty(), Status::InvalidAuthCode);
        if (!Next<bool>()) return;
        for (const auto& [groupID, right] : share.mapped().groups) {
            right.group->isShared = true;
            // emplace leaves an existing entry as it is, so someone who already holds the group
            // keeps the present right and not the one in the share.
            account.groups.emplace(groupID, right);
        }
        for (const int64_t playerID : share.mapped().playerIDs) {
            data.players.at(playerID).isShared = true;
            AddOnce(account.groups.at(PlayerGroup::DEFAULT_GROUP_ID).group->playerIDs, playerID);
        }
    }

    // RunServerCommand fills this and the request by position, so the order of these fields
    // matters.
    ServerData& data;
    WendraResponsePacket& request;
    ServerAnswer answer;
};

// A command is served only if it is listed here. The handlers can share one signature because each
// takes its own parameters from the request and writes to the call's answer.
const std::map<WendraServerCommands, void (Call::*)()> COMMANDS = {
    {GET_TIME, &Call::Time},
    {REGISTER_USER, &Call::RegisterUser},
    {LOGIN_USER, &Call::Login},
    {GET_AUTH_TOKEN, &Call::GetAuthToken},
    {REMOVE_REFRESH_TOKEN, &Call::RemoveRefreshToken},
    {CHANGE_PASSWORD, &Call::ChangePassword},
    {REQUEST_PASSWORD_EMAIL, &Call::RequestPasswordEmail},
    {VALIDATE_PASSWORD, &Call::ValidatePassword},
    {DELETE_USER, &Call::DeleteUser},
    {REGISTER_PLAYER, &Call::RegisterPlayer},
    {CHANGE_PLAYER_NAME, &Call::RenamePlayer},
    {SET_PLAYER_PIN, &Call::SetPlayerPIN},
    {VALIDATE_PLAYER_CODE, &Call::ValidatePlayerCode},
    {GET_PLAYER_PROFILES, &Call::GetProfiles},
    {GET_GAME_STATE, &Call::GetGameState},
    {SET_GAME_STATE, &Call::SetGameState},
    {GET_PLAYER_TOKEN, &Call::GetPlayerToken},
    {SEND_MINILOGS, &Call::SendMinilogs},
    {GET_MINILOGS, &Call::GetMinilogs},
    {SEND_LOGS_V2, &Call::SendLogs},
    {GET_LOGS_V2, &Call::GetLogs},
    {GET_GAME_SETTINGS, &Call::GetSettings},
    {SET_GAME_SETTINGS, &Call::SetSettings},
    {FETCH_RESEARCH_CODES, &Call::FetchResearchCodes},
    {GET_PLAYER_IDS_RESEARCH, &Call::ListStudy},
    {GET_PLAYERGROUPS_AND_PLAYERS, &Call::GetGroups},
    {GET_PLAYERS_OF_GROUP, &Call::GetPlayersOfGroup},
    {ADD_PLAYERGROUP, &Call::AddGroup},
    {UPDATE_PLAYERGROUP, &Call::UpdateGroup},
    {RENAME_PLAYERGROUP, &Call::RenameGroup},
    {REMOVE_PLAYERGROUP, &Call::RemoveGroup},
    {SHARE_PLAYERGROUP, &Call::ShareGroups},
    {SHARE_PLAYERS, &Call::SharePlayers},
    {LIST_PENDING_SHARES, &Call::ListPendingShares},
    {LIST_CREATED_SHARES, &Call::ListCreatedShares},
    {CONFIRM_SHARE, &Call::ConfirmShare},
};

}

ServerAnswer RunServerCommand(ServerData& data, WendraResponsePacket& request) {
    const auto command = COMMANDS.find(request.command);
    if (command == COMMANDS.end()) return Status::InvalidCommand;
    try {
        // A Call lasts for one request; what must outlive it is kept in data. A Refusal undoes
        // nothing there, so a command's checks belong before its first change.
        Call call{data, request};
        (call.*command->second)();
        return call.answer;
    } catch (const Refusal& refusal) {
        return refusal.status;
    }
}

}
