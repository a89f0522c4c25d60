/*
 * Holds the users of this device in one shared handler, keeps them in an encrypted file and tracks
 * which one is current. On creation it loads the file, makes sure that the local user exists, and
 * then selects the user named by the auto-login record. A change of user passes through
 * SetCurrentUser, which also hands over the settings, while RemoveAutoLogin merely clears the
 * pointer and lets CurrentUser fall back to the local user. AddUser changes memory only; deleting
 * a user or dropping a token writes the file as well.
 */
#include "accounts/UserHandler.h"

#include "accounts/ArchivedPlayers.h"
#include "accounts/UserSettings.h"
#include "core/LaunchConfig.h"
#include "core/files/DataStorage.h"
#include "core/run/ErrorLog.h"
#include "core/run/Game.h"
#include "data/ProtoSerializer.h"
#include "engine/base/Log.h"
#include "net/AuthServer.h"
#include "player/PlayerGroup.h"
#include "player/records/RecordFile.h"

namespace WendraGame {

namespace {

std::unique_ptr<UserHandler> instance;

void DeleteGroup(const std::string& groupName) {
    if (const auto group = PlayerGroup::LoadPlayerGroupByName(groupName)) group->DeleteFile();
}

// Turns an exception into false, so that one failing step of a deletion does not keep the next
// ones from running.
bool TryDeleting(const std::function<void()>& step) {
    try {
        step();
        return true;
    } catch (const std::exception& error) {
        Log::Exception(error, "deleting a user");
        return false;
    }
}

}

/// The servers and the players' records reach the adults through this.
const bool HANDED_DOWN = (Adults::keeper = []() -> Adults& { return UserHandler::Instance(); }, true);

bool UserHandler::IsArchived(int64_t playerID) const {
    return ArchivedPlayers::IsArchived(playerID);
}

UserHandler& UserHandler::Instance() {
    if (!instance) CreateInstance();
    return *instance;
}

bool UserHandler::Exists() {
    return instance != nullptr;
}

void UserHandler::CreateInstance() {
    if (instance) Log::Info("Recreating UserHandler");
    // Published only once it has its local user: reading a damaged file lets other threads in.
    auto handler = std::make_unique<UserHandler>();
    handler->LoadFromFile();
    // True on the first start and also after an unreadable file. Saving at once means that the
    // next start finds the local user in the file.
    if (!handler->HasUser(LOCAL_USER_ID)) {
        handler->AddUser(std::make_shared<User>(LOCAL_USER_ID, std::string(LOCAL_USERNAME)));
        handler->SaveToFile();
    }
    instance = std::move(handler);
    // Runs after publication, so a call to Instance() made on the way finds this handler and does
    // not build a second one.
    instance->SelectAutoLoginUser();
}

void UserHandler::DestroyInstance() {
    instance.reset();
}

void UserHandler::SelectAutoLoginUser() {
    const auto autoLogin = autoLoginManager.GetAutoLogin();
    if (!autoLogin) return SetCurrentUser(GetUser(LOCAL_USER_ID));

    if (const Shared<User> user = GetUser(autoLogin->userID)) {
        SetCurrentUser(user);
        ErrorLog::LogWithoutConsole(fmt::format("<color=lime>Current user:</color> {}", user->UserName()));
        return;
    }
    Log::Info("Saved user {} not found", autoLogin->userID);
    // The record names a user who is no longer in the file. It is dropped without asking the
    // server, as there is no user left whose token could be withdrawn.
    RemoveAutoLogin(false);
    if (const Ref<Game> game = Game::Instance()) game->ActivateModule(SceneName::LoginScreen);
}

// Returns a reference to the field itself, which changes with the next selection. Whoever needs
// the same user later, for example in a callback, must take a copy.
const Shared<User>& UserHandler::CurrentUser() {
    if (!currentUser) currentUser = GetUser(LOCAL_USER_ID);
    return currentUser;
}

void UserHandler::SetCurrentUser(std::shared_ptr<User> user) {
    if (user == currentUser) return;
    // Has to happen before the switch, while the previous user is still at hand. Without force,
    // only unsent changes go out.
    if (currentUser) UserSettings::Of(*currentUser).SendToServer(false);
    currentUser = std::move(user);
    // Its preferences are read as the user becomes the current one.
    if (currentUser) UserSettings::Of(*currentUser).loadLocal();
}

void UserHandler::SelectUser(int64_t userID) {
    const Shared<User> user = GetUser(userID);
    // An unknown ID gives null here, which clears the current user; the next CurrentUser call then
    // picks the local one.
    SetCurrentUser(user);
    if (user)
        Log::Info("Selected user {}", user->UserName());
    else
        Log::Error("Could not find user {}", userID);
}

void UserHandler::AddUser(std::shared_ptr<User> user) {
    const int64_t userID = user->UserID();
    users.insert_or_assign(userID, std::move(user));
}

Shared<User> UserHandler::GetUser(int64_t userID) const {
    const auto* user = users.TryGet(userID);
    return user ? *user : nullptr;
}

std::vector<std::shared_ptr<User>> UserHandler::AllUsers() const {
    std::vector<std::shared_ptr<User>> all;
    for (const auto& [userID, user] : users)
        all.push_back(user);
    return all;
}

Shared<User> UserHandler::FindUser(const std::string& userName) const {
    for (const auto& [userID, user] : users) {
        if (user->protoData.userName == userName) return user;
    }
    return nullptr;
}

bool UserHandler::DeleteUser(const User& user) {
    // Copied before the erase, because the map may hold the last pointer to the user, and the
    // reference would then be dangling.
    const int64_t userID = user.UserID();
    const std::string userName = user.UserName();
    if (users.erase(userID) == 0) return true;

    // The users file is written first, so if a later step fails the user is still gone from the
    // list. The &= operator evaluates its right side even when complete is already false, which is
    // what lets every step run.
    bool complete = SaveToFile();
    complete &= TryDeleting([&] { DeleteGroup(User::GetDefaultPlayerGroupName(userID)); });
    complete &= TryDeleting([&] { DeleteGroup(User::GetArchivedPlayerGroupName(userID)); });
    complete &= TryDeleting([&] { FileOperations::DelTree(true, {DataStorage::Instance().GetUserGameDir(userID)}); });
    if (complete) Log::Info("Deleted user {} / {}", userID, userName);
    return complete;
}

void UserHandler::SaveAutoLogin(const User& user) {
    autoLoginManager.SaveAutoLogin(
        ProtoUserAutoLogin{static_cast<int64_t>(LaunchConfig::Instance().gameID), user.UserID()});
}

void UserHandler::RemoveAutoLogin(bool removeFromServer) {
    if (const auto autoLogin = autoLoginManager.GetAutoLogin()) {
        const Shared<User> user = GetUser(autoLogin->userID);
        if (removeFromServer && user && !user->isLocal()) RemoveRefreshToken(user);
        autoLoginManager.SaveAutoLogin(std::nullopt);
    }
    // Stands outside the condition, so the current user is left even when no auto-login was
    // stored.
    currentUser = nullptr;
}

void UserHandler::LogOut() {
    RemoveAutoLogin(true);
    SelectUser(LOCAL_USER_ID);
    // The record now names the local user, where RemoveAutoLogin had left none.
    SaveAutoLogin(*CurrentUser());
}

void UserHandler::RemoveRefreshToken(const std::shared_ptr<User>& user) {
    if (!user->protoData.refreshToken) return;
    // With an empty token or no server there is nobody to ask, so the local traces are cleared at
    // once. Otherwise they stay until the server has answered.
    if (user->protoData.refreshToken->empty() || !AuthServer::hasInstance()) return RemoveRefreshTokenCallback(*user);
    AuthServer::Instance().QueueNetworkCall([user] {
        AuthServer::Instance().RemoveRefreshToken(user,
                                                  [user](auto, auto) { Instance().RemoveRefreshTokenCallback(*user); });
    });
}

void UserHandler::RemoveRefreshTokenCallback(User& user) {
    user.protoData.refreshToken.reset();
    user.protoData.deviceName.reset();
    SaveToFile();
}

std::filesystem::path UserHandler::GetUsersFile() {
    return DataStorage::Instance().GetUsersDir() / USERS_FILE_NAME;
}

bool UserHandler::SaveToFile() const {
    ProtoUsersSave save;
    for (const auto& [userID, user] : users)
        save.users.push_back(user->protoData);
    return RecordFile::Write("users", GetUsersFile(), ProtoSerializer::SerializeProtoObject(save),
                             FileFlags::CompressionAndEncryption);
}

void UserHandler::LoadFromFile() {
    const auto file = GetUsersFile();
    if (!RecordFile::HasData(file)) return;

    ProtoUsersSave save;
    const auto parse = [&](ByteSpan data) { save = ProtoSerializer::DeserializeProtoObject<ProtoUsersSave>(data); };
    // The parser assigns save only after the whole message has been decoded. A damaged file
    // therefore leaves it empty, and the loop below adds no users, not half of them.
    if (!RecordFile::ReadOrSetAside(file, parse)) Log::Warning("Failed to deserialize users file");

    users.clear();
    for (ProtoUser& record : save.users)
        AddUser(std::make_shared<User>(std::move(record)));
}

}
