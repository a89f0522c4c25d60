#pragma once

#include "accounts/AutoLoginManager.h"
#include "player/Adults.h"
#include "player/User.h"

namespace WendraGame {

/// The users known on this device, and which of them is current. The local user always exists.
class UserHandler final : public Adults {
public:
    static constexpr std::string_view LOCAL_USERNAME = "_local_user_";
    static constexpr std::string_view USERS_FILE_NAME = "users.proto";

    /// Created on first use.
    static UserHandler& Instance();
    static bool Exists();
    /// Reads the users file and selects the user whom the auto-login record names, replacing any earlier handler.
    static void CreateInstance();
    static void DestroyInstance();

    /// The local user while no one has been selected.
    const Shared<User>& CurrentUser() override;
    /// Offers the previous user's settings to the server and loads the new one's.
    void SetCurrentUser(std::shared_ptr<User> user);
    void SelectUser(int64_t userID) override;

    /// Replaces a user of the same identifier. The caller saves.
    void AddUser(std::shared_ptr<User> user) override;
    bool HasUser(int64_t userID) const { return users.contains(userID); }
    /// Whether anyone but the local user is known.
    bool HasActualUsers() const { return users.size() > 1; }
    /// Both give nothing for an unknown user. Letter case counts in the name.
    Shared<User> GetUser(int64_t userID) const override;
    Shared<User> FindUser(const std::string& userName) const override;
    /// Every user known on the device, the local one included.
    std::vector<std::shared_ptr<User>> AllUsers() const;
    /// Removes the user, their own two groups and their settings. A step that fails is logged, the others still run,
    /// and the result is false.
    bool DeleteUser(const User& user);

    AutoLoginManager autoLoginManager;
    void SaveAutoLogin(const User& user) override;
    /// Also leaves the current user.
    void RemoveAutoLogin(bool removeFromServer) override;
    bool IsArchived(int64_t playerID) const override;
    std::optional<ProtoUserAutoLogin> GetAutoLogin() override { return autoLoginManager.GetAutoLogin(); }
    /// Ends the sign-in and makes the local user current, now and at the next start.
    void LogOut();
    /// Once the server has been asked to forget the token, whatever it answered.
    void RemoveRefreshTokenCallback(User& user);

    static std::filesystem::path GetUsersFile();
    /// A failure is reported here and gives false.
    bool SaveToFile() const override;
    /// A file that cannot be read is moved aside and gives no users.
    void LoadFromFile();

private:
    void SelectAutoLoginUser();
    void RemoveRefreshToken(const std::shared_ptr<User>& user);

    OrderedMap<int64_t, std::shared_ptr<User>> users;
    Shared<User> currentUser;
};

}
