// The account operations. The renewal of tokens is in AuthServerTokens.cpp.
#include "net/AuthServer.h"

#include "core/Deployment.h"
#include "engine/base/Log.h"
#include "net/protocol/WendraRequestPacket.h"
#include "net/protocol/WendraResponsePacket.h"
#include "player/Adults.h"
#include "player/User.h"

namespace WendraGame {

namespace {

using enum WendraServerCommands;
using Status = WendraStatusCode;

/// The listener of an operation that only turns the status into a result of its own.
template <class Result>
WendraServerConnection::SendListener Translate(std::function<void(Result)> callback, std::map<Status, Result> results,
                                               Result otherwise) {
    return [=](WendraResponsePacket* reply, Status status) {
        const Result answer = results.contains(status) ? results.at(status) : otherwise;
        if (callback) MainThread::Post(std::bind(callback, reply ? answer : Result::connectiondown));
    };
}

std::shared_ptr<User> AddNewUser(int64_t userID, const std::string& userName) {
    auto user = std::make_shared<User>(userID, userName);
    Adults::Instance().AddUser(user);
    Adults::Instance().SaveToFile();
    return user;
}

std::shared_ptr<User> FindOrAddUser(int64_t userID, const std::string& userName) {
    if (const Shared<User> user = Adults::Instance().GetUser(userID)) {
        if (user->UserName() != userName) Log::Warning("Found user with same ID but different email");
        user->protoData.userName = userName;
        return user;
    }
    if (Adults::Instance().FindUser(userName)) Log::Warning("Found user with same email address but different ID");
    return AddNewUser(userID, userName);
}

/// False, with nothing stored, when the reply does not say who has logged in.
bool StoreLogin(WendraResponsePacket& reply, const std::string& userName, const std::string& deviceID, bool permanent) {
    const auto userID = reply.GetNextParameter<int64_t>();
    auto refreshToken = reply.GetNextParameter<std::string>();
    auto authToken = reply.GetNextParameter<std::string>();
    if (userID == Adults::LOCAL_USER_ID) return false;

    Adults& users = Adults::Instance();
    const std::shared_ptr<User> user = FindOrAddUser(userID, userName);
    user->protoData.refreshToken = std::move(refreshToken);
    user->protoData.deviceName = deviceID;
    user->AuthToken = std::move(authToken);
    if (permanent) {
        users.SaveAutoLogin(*user);
        users.SaveToFile();
    }
    users.SelectUser(userID);
    return true;
}

}

AuthServer::AuthServer(const LaunchConfig& config)
    : WendraServerConnection(config, config.AuthServerSettings.value(), "AuthServer") {
    LogCreation("auth");
}

void AuthServer::RegisterUser(const std::string& email, const std::string& password, RegisterUserCallback callback) {
    using enum RegisterUserResult;
    const SendListener report = Translate(callback,
                                          {{Status::OK, succeeded},
                                           {Status::PasswordNotGoodEnough, passwordbad},
                                           {Status::UserAlreadyExists, userexists},
                                           {Status::InvalidLogin, usernamebad},
                                           {Status::BruteForceIP, bruteforced},
                                           {Status::BruteForceUser, bruteforced}},
                                          otherfailure);
    const WendraRequestPacket packet(REGISTER_USER,
                                     {email, password, Deployment::RegistrationKey(), EnumName(config.Locale)});
    Send(nullptr, packet, [=](WendraResponsePacket* reply, Status status) {
        if (reply && status == Status::OK) {
            const auto userID = reply->GetNextParameter<int64_t>();
            if (userID == Adults::LOCAL_USER_ID) return report(reply, Status::UnknownFailure);
            AddNewUser(userID, email);
            Adults::Instance().SelectUser(userID);
        }
        report(reply, status);
    });
}

void AuthServer::LoginWithPassword(const std::string& userName, const std::string& password,
                                   const std::string& deviceID, bool permanentLogin, LoginCallback callback) {
    const auto listener = [=](WendraResponsePacket* reply, Status status) {
        if (!Answered(reply, status)) return Report(callback, Status::NoConnection, 0);
        if (status == Status::PasswordAbuse) return Report(callback, status, reply->GetNextParameter<int64_t>());
        if (IsLoggedIn(status) && !StoreLogin(*reply, userName, deviceID, permanentLogin))
            status = Status::UnknownFailure;
        Report(callback, status, 0);
    };
    const WendraRequestPacket packet(
        LOGIN_USER, {userName, password, deviceID, permanentLogin, static_cast<int64_t>(config.gameID)});
    Send(nullptr, packet, listener, LOGIN_TIME_OUT);
}

void AuthServer::RemoveRefreshToken(std::shared_ptr<User> user, RemoveRefreshTokenCallback callback) {
    const std::string refreshToken = user->protoData.refreshToken.value_or("");
    if (refreshToken.empty()) throw ArgumentException(fmt::format("No refresh token on user {}", user->UserID()));

    const WendraRequestPacket packet(REMOVE_REFRESH_TOKEN, {user->AuthToken, refreshToken});
    Send(user, packet, [=](WendraResponsePacket* reply, Status status) {
        if (!Answered(reply, status)) return Report(callback, user, Status::NoConnection);
        AuthSuccess();
        Report(callback, user, status);
    });
}

void AuthServer::ChangePassword(std::shared_ptr<User> user, const std::string& currentPassword,
                                const std::string& newPassword, bool logOutDevices, ChangePasswordCallback callback) {
    using enum ChangePasswordResult;
    Send(user, WendraRequestPacket(CHANGE_PASSWORD, {user->AuthToken, newPassword, currentPassword, logOutDevices}),
         Translate(callback,
                   {{Status::OK, succeeded},
                    {Status::PasswordNotGoodEnough, passwordNotComplexEnough},
                    {Status::InvalidLogin, oldPasswordFailure}},
                   otherfailure));
}

void AuthServer::DeleteUserAccount(std::shared_ptr<User> user, const std::string& userPassword,
                                   DeleteUserAccountCallback callback) {
    using enum DeleteUserAccountResult;
    Send(user, WendraRequestPacket(DELETE_USER, {user->AuthToken, user->UserName(), userPassword}),
         Translate(callback, {{Status::OK, succeeded}, {Status::InvalidLogin, invalidinfo}}, otherfailure));
}

void AuthServer::RequestNewPasswordToEmail(const std::string& email, RequestPasswordCallback callback) {
    using enum RequestPasswordResult;
    Send(nullptr, WendraRequestPacket(REQUEST_PASSWORD_EMAIL, {email, EnumName(config.Locale)}),
         Translate(callback, {{Status::OK, succeeded}}, otherfailure));
}

void AuthServer::VerifyPassword(std::shared_ptr<User> user, const std::string& password,
                                VerifyPasswordCallback callback) {
    using enum VerifyPasswordResult;
    Send(user, WendraRequestPacket(VALIDATE_PASSWORD, {user->AuthToken, password}),
         Translate(callback, {{Status::OK, passwordok}, {Status::InvalidLogin, passwordwrong}}, connectiondown));
}

}
