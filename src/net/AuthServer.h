#pragma once

#include "net/WendraServerConnection.h"

namespace WendraGame {

/// The connection to the authentication server: adults' accounts, and the tokens that every other request leans on.
/// A login leaves a long-lived refresh token on the user, with which short-lived authentication tokens are fetched.
class AuthServer final : public WendraServerConnection, public SingleConnection<AuthServer> {
public:
    WENDRA_NESTED_ENUM(RegisterUserResult, int32_t, succeeded, connectiondown, userexists, passwordbad, usernamebad,
                       bruteforced, otherfailure);
    WENDRA_NESTED_ENUM(ChangePasswordResult, int32_t, succeeded, connectiondown, passwordNotComplexEnough, otherfailure,
                       oldPasswordFailure);
    WENDRA_NESTED_ENUM(DeleteUserAccountResult, int32_t, succeeded, connectiondown, invalidinfo, otherfailure);
    WENDRA_NESTED_ENUM(RequestPasswordResult, int32_t, succeeded, connectiondown, otherfailure);
    WENDRA_NESTED_ENUM(VerifyPasswordResult, int32_t, passwordok, passwordwrong, connectiondown);

    using RegisterUserCallback = std::function<void(RegisterUserResult)>;
    /// The seconds come with PasswordAbuse.
    using LoginCallback = std::function<void(WendraStatusCode, int64_t secondsLeftToLoginAgain)>;
    using AuthListener = std::function<void(WendraStatusCode)>;
    using RemoveRefreshTokenCallback = std::function<void(std::shared_ptr<User>, WendraStatusCode)>;
    using ChangePasswordCallback = std::function<void(ChangePasswordResult)>;
    using DeleteUserAccountCallback = std::function<void(DeleteUserAccountResult)>;
    using RequestPasswordCallback = std::function<void(RequestPasswordResult)>;
    using VerifyPasswordCallback = std::function<void(VerifyPasswordResult)>;

    static void CreateNewInstance(const LaunchConfig& config) { Replace(config); }
    explicit AuthServer(const LaunchConfig& config);

    /// Whether a login that ended so has signed the user in.
    static bool IsLoggedIn(WendraStatusCode status) {
        return status == WendraStatusCode::OK || status == WendraStatusCode::PasswordOkRequireChange;
    }

    int ProtocolVersion() const override { return 4; }
    void ShutDown() override { Forget(); }

    /// The new user becomes the current one, but has no tokens until a login.
    void RegisterUser(const std::string& email, const std::string& password, RegisterUserCallback callback);
    /// With OK and PasswordOkRequireChange the user has tokens and is the current one.
    void LoginWithPassword(const std::string& userName, const std::string& password, const std::string& deviceID,
                           bool permanentLogin, LoginCallback callback);
    /// Throws ArgumentException for a user who has no refresh token.
    void RemoveRefreshToken(std::shared_ptr<User> user, RemoveRefreshTokenCallback callback);

    // These four change nothing on the device.
    void ChangePassword(std::shared_ptr<User> user, const std::string& currentPassword, const std::string& newPassword,
                        bool logOutDevices, ChangePasswordCallback callback);
    void DeleteUserAccount(std::shared_ptr<User> user, const std::string& userPassword,
                           DeleteUserAccountCallback callback);
    void RequestNewPasswordToEmail(const std::string& email, RequestPasswordCallback callback);
    void VerifyPassword(std::shared_ptr<User> user, const std::string& password, VerifyPasswordCallback callback);

    /// Sees to it that the user has an authentication token. The listener is called on this thread, or on the main
    /// one after the password has been asked for. Throws at the eleventh call since AuthSuccess.
    void CheckAuth(std::shared_ptr<User> user, AuthListener listener);
    void GetAuthToken(std::shared_ptr<User> user, AuthListener listener);
    /// Asks for the password and logs in again. The player selector gives way to the login screen instead, and then
    /// the listener is never called.
    void HandleRelog(std::shared_ptr<User> user, AuthListener listener);
    /// A server has answered, so the run of renewals is over. Does nothing without an instance.
    static void AuthSuccess();
    /// Logs the current user out on this device.
    void InvokeLogoutListener();

    /// May be called on a worker.
    DefaultDelegate logoutListener;

private:
    static constexpr float LOGIN_TIME_OUT = 20;

    int authCheckCount = 0;
};

}
