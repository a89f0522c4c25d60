#pragma once

#include "data/UserRecords.h"
#include "engine/base/Shared.h"

#include <optional>
#include <string>

namespace WendraGame {

class User;

/// The adults known on this device and which of them is signed in, as the servers and the players' records reach
/// them. The accounts keep them, above this layer, and hand their keeper in when the program starts.
class Adults {
public:
    static constexpr int64_t LOCAL_USER_ID = 0;

    /// The accounts' keeper, made on first use.
    static Adults& Instance() { return keeper(); }
    /// Set by the accounts before anyone asks.
    static inline Adults& (*keeper)() = nullptr;

    virtual ~Adults() = default;

    /// The local user while no one has been selected.
    virtual const Shared<User>& CurrentUser() = 0;
    virtual void SelectUser(int64_t userID) = 0;
    /// Replaces a user of the same identifier. The caller saves.
    virtual void AddUser(std::shared_ptr<User> user) = 0;
    /// Both give nothing for an unknown user. Letter case counts in the name.
    virtual Shared<User> GetUser(int64_t userID) const = 0;
    virtual Shared<User> FindUser(const std::string& userName) const = 0;
    /// A failure is reported and gives false.
    virtual bool SaveToFile() const = 0;
    /// Signs the user in at the next starts too.
    virtual void SaveAutoLogin(const User& user) = 0;
    /// Whom the next start signs in without asking.
    virtual std::optional<ProtoUserAutoLogin> GetAutoLogin() = 0;
    /// Also leaves the current user.
    virtual void RemoveAutoLogin(bool removeFromServer) = 0;
    /// Whether the current user has put the player in the archive.
    virtual bool IsArchived(int64_t playerID) const = 0;
};

}
