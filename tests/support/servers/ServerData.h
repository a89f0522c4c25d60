#pragma once

#include "data/RecordEnums.h"
#include "net/protocol/PacketParameter.h"
#include "net/protocol/WendraStatusCode.h"

#include <map>
#include <set>

namespace WendraGame {

class WendraResponsePacket;

/// Everything that the stand-in servers remember. A test may read and change any of it.
struct ServerData {
    struct Group {
        std::string name;
        std::vector<int64_t> playerIDs;
        bool isShared = false;
    };

    struct GroupRight {
        std::shared_ptr<Group> group;
        GroupRightsType type = GroupRightsType::OWNER;
    };

    struct Account {
        int64_t userID = 0;
        std::string email;
        std::string password;
        bool mustChangePassword = false;
        /// May list every player, as a researcher does.
        bool isResearcher = false;
        Bytes settings;
        /// By group identifier. The default and the archive group are always among them.
        std::map<int64_t, GroupRight> groups;

        bool CanSee(int64_t playerID) const;
    };

    struct GameState {
        int32_t dataVersion = 0;
        DateTime timeStamp = DateTime::UNIX_EPOCH;
        int64_t counter = 0;
        Bytes progress;
        Bytes analysis;
    };

    struct LogFile {
        std::string name;
        Bytes content;
        DateTime received;
    };

    struct StoredPlayer {
        std::string name;
        uint8_t gender = 0;
        std::string researchCode;
        std::string passCode;
        int64_t createdTicks = 0;
        bool isShared = false;
        Bytes avatar;
        Bytes overview;
        std::optional<GameState> state;
        std::vector<LogFile> minilogs;
        std::vector<LogFile> logs;
    };

    struct Share {
        int64_t sharerID = 0;
        std::string sharerName;
        std::string targetEmail;
        std::map<int64_t, GroupRight> groups;
        std::vector<int64_t> playerIDs;
    };

    struct Token {
        int64_t userID = 0;
        DateTime expires = DateTime::MAX;
    };

    int64_t AddAccount(const std::string& email, const std::string& password);
    /// Null when there is none.
    Account* FindAccount(const std::string& email);
    /// The player joins the account's default group.
    int64_t AddPlayer(int64_t userID, const std::string& name);
    int64_t AddGroup(int64_t userID, const std::string& name, std::vector<int64_t> playerIDs = {});

    /// In whole milliseconds, and later every time.
    DateTime NextTimeStamp();
    std::string IssueToken(std::map<std::string, Token>& tokens, int64_t userID, DateTime expires = DateTime::MAX);

    std::map<int64_t, Account> accounts;
    std::map<int64_t, StoredPlayer> players;
    /// By share code.
    std::map<std::string, Share> shares;
    std::map<std::string, Token> refreshTokens;
    std::map<std::string, Token> authTokens;
    std::map<std::string, Token> playerTokens;
    std::set<std::string> validResearchCodes;
    /// The addresses that a new password was asked for.
    std::vector<std::string> passwordEmails;
    /// What "/files/<name>" serves, log bundles included.
    std::map<std::string, Bytes> files;

    std::string registrationKey;
    /// Ends in "/files/".
    std::string filesAddress;
    double tokenSeconds = 3600;
    /// The most logs, or players of a study, on one page.
    int pageSize = 100;

private:
    int64_t lastID = 100;
    DateTime lastTimeStamp;
};

/// What a stand-in server answers to a command.
struct ServerAnswer {
    ServerAnswer(WendraStatusCode status = WendraStatusCode::OK, std::vector<PacketParameter> parameters = {})
        : status(status), parameters(std::move(parameters)) {}

    void Add(std::initializer_list<PacketParameter> more) { parameters.insert(parameters.end(), more); }
    Bytes Encode(int protocolVersion) const;

    WendraStatusCode status;
    std::vector<PacketParameter> parameters;
};

/// Carries out one request. Throws for parameters of the wrong type.
ServerAnswer RunServerCommand(ServerData& data, WendraResponsePacket& request);

}
