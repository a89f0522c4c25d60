// How a player who was made on this device joins the adult's account, and how a player is renamed.
#include "sync/PlayerSync.h"

#include "avatar/PlayerAvatarSettings.h"
#include "core/run/Game.h"
#include "core/text/Language.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/base/TrueClock.h"
#include "engine/routine/Time.h"
#include "net/AuthServer.h"
#include "net/GameServer.h"
#include "net/protocol/StatusText.h"
#include "player/Adults.h"
#include "player/PlayerGroup.h"
#include "player/PlayerHandler.h"
#include "player/User.h"
#include "player/records/PlayerProgress.h"
#include "shell/settings/GameSettings.h"
#include "ui/menus/MenuManager.h"
#include "ui/menus/ProgressDialogUI.h"

namespace WendraGame::PlayerSync {

using namespace PlayerHandler;

namespace {

using Status = WendraStatusCode;

/// How long an adult waits for a new player's registration before the player is made on this device, by whichever
/// clock runs faster: a run of the robots drives the game's clocks, and must not spend its watchdog on a server.
constexpr int REGISTRATION_PATIENCE_SECONDS = 10;

/// A new player's registration, which the adult waits for only so long.
struct PendingRegistration {
    std::shared_ptr<Player> player;
    // Groups to join besides the default one. Identifiers that match none of the user's groups are
    // passed over.
    std::vector<int64_t> groupIDs;
    // The adult at the time of the request. Another may have signed in when the answer comes, and
    // the player must still join this one's groups.
    Shared<User> user;
    // Called at most once, either by CallBackAsLocal or by NewPlayerAnswered, which leaves it
    // alone once local is set.
    RegisterPlayerCallback callback;
    /// The server had not answered in time, or could not be reached: the player was made on this device.
    bool local = false;
};

/// By the players' local identifiers, until the server has answered or the call was dropped. Under the game lock.
std::map<int64_t, std::shared_ptr<PendingRegistration>>& UnderWay() {
    static std::map<int64_t, std::shared_ptr<PendingRegistration>> pending;
    return pending;
}

User& CurrentUser() {
    return *Adults::Instance().CurrentUser();
}

bool HasServerAccount() {
    return !CurrentUser().isLocal() && GameSettings::onlineSettings.useServers();
}

// Stricter than HasServerAccount, which is enough for a renaming: both connections must be
// available now, or the registration is not queued.
bool CanRegister() {
    return HasServerAccount() && AuthServer::ConnectionAvailable() && GameServer::ConnectionAvailable();
}

void QueueRegistration(const std::shared_ptr<Player>& player, const std::vector<int64_t>& groupIDs,
                       const RegisterPlayerCallback& answered) {
    // The lambda holds copies, since the call may run long after the caller has returned.
    GameServer::Instance().QueueNetworkCall([=] { GameServer::Instance().RegisterPlayer(player, groupIDs, answered); });
}

void AddToGroup(PlayerGroup& group, const std::shared_ptr<Player>& player) {
    // A default group that is also named in groupIDs comes here twice, but gets the player and is
    // saved once.
    if (group.ContainsPlayerID(player->playerID())) return;
    group.AddPlayer(player);
    group.SaveToFile();
}

void AddToUsersGroups(const User& user, const std::shared_ptr<Player>& player, const std::vector<int64_t>& groupIDs) {
    for (const auto& group : user.GetAllPlayerGroups()) {
        if (std::ranges::count(groupIDs, group->groupID)) AddToGroup(*group, player);
    }
    // Outside the loop, so that the player has a group even when groupIDs is empty or matches
    // nothing.
    AddToGroup(*user.LoadDefaultGroup(), player);
}

void RemoveFromLocalUser(int64_t playerID) {
    const Shared<PlayerGroup> group = User::LoadLocalUserPlayerGroup();
    // When the player was not in the group, neither the file nor the local user's current group is
    // touched.
    if (!group || !group->RemovePlayer(playerID)) return;
    group->SaveToFile();
    Adults::Instance().GetUser(Adults::LOCAL_USER_ID)->ResetCurrentPlayerGroup();
}

void SaveFirstRecords(Player& player) {
    // Asking for the letter case stores the edition's, when the player has none.
    player.progress()->GetLetterCase();
    player.progress()->SaveToDisk();
    player.avatarSettings()->SaveToDisk();
}

void CreateLocalPlayer(const std::shared_ptr<Player>& player) {
    Log::Info("Creating local player");
    SavePlayerToDisk(*player);
    CachePlayer(player);
    // Only the group that is current now. The groups asked for are joined when the server's
    // identifier has been taken.
    AddToGroup(*CurrentUser().CurrentGroup(), player);
    SaveFirstRecords(*player);
}

void CallBackAsLocal(PendingRegistration& pending) {
    // Set before anything else, so that a queued call or a late answer finds it and does not call
    // back a second time.
    pending.local = true;
    ProgressDialogUI::CloseProgressDialog();
    CreateLocalPlayer(pending.player);
    const int64_t playerID = pending.player->playerID();
    // The same identifier twice, such as 17 and 17, shows that the player has not been given the
    // server's.
    pending.callback(Status::OK, pending.player, playerID, playerID);
}

void TakeServersIdentifier(const PendingRegistration& pending, int64_t oldID, int64_t newID) {
    // The callback has long been made, so a failed change is not reported: the player keeps
    // playing as a local one, and the account's groups are left as they are.
    if (!pending.player->ChangePlayerID(oldID, newID)) return;
    Log::Info("Registered online player");
    AddToUsersGroups(*pending.user, pending.player, pending.groupIDs);
    SaveFirstRecords(*pending.player);
}

void NewPlayerAnswered(const std::shared_ptr<PendingRegistration>& pending, Status result, int64_t oldID,
                       int64_t newID) {
    // The old identifier is the key, and ChangePlayerID below gives the player another. Erasing
    // the entry also ends the wait in AwaitRegistration.
    UnderWay().erase(oldID);
    Player& player = *pending->player;
    // A late refusal is dropped without deleting the player, whom the callback has already
    // reported as made.
    if (pending->local) {
        // A late answer: the player plays on this device already, and otherwise joins the account as a local player.
        if (result == Status::OK) TakeServersIdentifier(*pending, oldID, newID);
        return;
    }
    // Only a lost connection keeps the player on this device. Any other failure goes on to
    // DeletePlayer below.
    if (result == Status::NoConnection) {
        Log::Warning("The server could not be reached; the new player is kept on this device");
        return CallBackAsLocal(*pending);
    }
    ProgressDialogUI::CloseProgressDialog();
    // The identifier changes before the groups and records are saved, because they go by it. If
    // the change fails, the server's OK turns into an IOException and the player is deleted like a
    // refused one.
    if (result == Status::OK && !player.ChangePlayerID(oldID, newID)) result = Status::IOException;
    if (result == Status::OK) {
        Log::Info("Registered online player");
        AddToUsersGroups(*pending->user, pending->player, pending->groupIDs);
        SaveFirstRecords(player);
    } else {
        Log::Warning("Failed to register online player");
        DeletePlayer(pending->player);
    }
    // The last argument is read after the change: a player 17 who became 5003 is reported as 17
    // and 5003, a refused one as 17 and 17.
    pending->callback(result, pending->player, oldID, player.playerID());
}

void QueueNewPlayerRegistration(const std::shared_ptr<PendingRegistration>& pending) {
    // Entered before the call is queued: the answer erases the entry, and AwaitRegistration takes
    // a missing one to mean that the answer has come.
    UnderWay()[pending->player->playerID()] = pending;
    GameServer::Instance().QueueNetworkCall([pending] {
        if (pending->local) {
            // Made on this device before the call's turn came: nothing was sent, and the player joins the account
            // as a local player.
            UnderWay().erase(pending->player->playerID());
            return;
        }
        GameServer::Instance().RegisterPlayer(pending->player, pending->groupIDs,
                                              [pending](Status result, auto, int64_t oldID, int64_t newID) {
                                                  NewPlayerAnswered(pending, result, oldID, newID);
                                              });
    });
}

// Takes the pointer by value, because the routine outlives its caller's variables; a reference
// could dangle after the first co_await.
Routine AwaitRegistration(std::shared_ptr<PendingRegistration> pending) {
    const auto patience = TrueClock::Now() + std::chrono::seconds(REGISTRATION_PATIENCE_SECONDS);
    const double drivenPatience = Time::realTime + REGISTRATION_PATIENCE_SECONDS;
    // Ends on an answer, on the player being made locally, or on either clock. If the game's clock
    // runs five times too fast, its 10 seconds are over after 2 true ones.
    co_await Until([pending, patience, drivenPatience] {
        return !UnderWay().contains(pending->player->playerID()) || pending->local || TrueClock::Now() >= patience ||
               Time::realTime >= drivenPatience;
    });
    // The wait has several ends, and only running out of patience leads on from here. In the other
    // cases the callback has been dealt with elsewhere.
    if (pending->local || !UnderWay().contains(pending->player->playerID())) co_return;
    Log::Warning("The server is slow to register the new player, who is kept on this device for now");
    CallBackAsLocal(*pending);
}

void AskForAnotherCode(const std::shared_ptr<User>& user, const std::shared_ptr<Player>& player,
                       const std::string& refusedCode, const LocalCodeValidationResult& callback) {
    // The progress dialog would be in the way of the text field, so it is hidden meanwhile and
    // comes back before the next step, but only if it was showing.
    const bool wasWaiting = ProgressDialogUI::progressDialogVisible();
    if (wasWaiting) ProgressDialogUI::HideDialog();
    const std::string title = fmt::format("Failed to verify player research code '{}' for player <b>{}</b>.",
                                          refusedCode, player->playerName());
    MenuManager::Instance()->ShowTextFieldDialog(title, "Research code", [=](std::optional<std::string> code) {
        if (wasWaiting) ProgressDialogUI::RestoreDialog();
        // A new code goes through the validation again, which may lead back here. Giving up ends
        // the round with false and no code.
        if (code)
            ValidateLocalPlayerCode(user, player, *code, callback);
        else
            MainThread::Post([=] { callback(false, player, std::nullopt); });
    });
}

}

void RegisterNewPlayer(std::shared_ptr<Player> player, std::vector<int64_t> playerGroupsToAddTo,
                       RegisterPlayerCallback callback) {
    player->readOnly = false;
    if (!CanRegister()) {
        CreateLocalPlayer(player);
        // Posted, not called, so that the callback comes after this function has returned, as it
        // does when a server is asked.
        return MainThread::Post([=] { callback(Status::OK, player, player->playerID(), player->playerID()); });
    }

    // Closed by whichever comes first, CallBackAsLocal or the server's answer.
    ProgressDialogUI::ShowProgressDialog(Language::Get("playerCreationWait", "Servers"));
    const auto pending =
        std::make_shared<PendingRegistration>(PendingRegistration{.player = player,
                                                                  .groupIDs = std::move(playerGroupsToAddTo),
                                                                  .user = Adults::Instance().CurrentUser(),
                                                                  .callback = std::move(callback)});
    QueueNewPlayerRegistration(pending);
    // With no game to run the routine nothing limits the wait, and the player's fate rests on the
    // server's answer.
    if (const Ref<Game> game = Game::Instance()) game->StartRoutine(AwaitRegistration(pending));
}

void RegisterLocalPlayer(std::shared_ptr<Player> player, int64_t oldPlayerID,
                         std::optional<std::string> oldResearchCode, RegisterPlayerCallback callback,
                         std::vector<int64_t> playerGroupsToAddTo) {
    // The current identifier is read when finish runs, so it is the new one after a successful
    // change and still the old one after a refusal.
    const auto finish = [=](Status result) { callback(result, player, oldPlayerID, player->playerID()); };
    if (player->IsRegistered()) {
        Log::Error("Player {} is not local", player->playerID());
        return MainThread::Post([=] { finish(Status::InvalidPlayerID); });
    }
    // A second request would compete with the first over the change of identifier.
    if (UnderWay().contains(player->playerID())) {
        // Sent as a new player, and the server's answer is still to come.
        Log::Warning("Cannot register player - the registration is under way");
        return MainThread::Post([=] { finish(Status::NoConnection); });
    }
    if (!CanRegister()) {
        Log::Warning("Cannot register player - no server connection");
        return MainThread::Post([=] { finish(Status::NoConnection); });
    }

    // A research code that differs from the old one is changed together with the identifier. With
    // the old code A1 and the player now holding B2, both codes are passed on; with A1 and A1, or
    // no code at all, only the identifiers are.
    const auto takeIdentifier = [=](int64_t newID) {
        const std::optional<std::string> code = player->ResearchCode();
        if (code && code != oldResearchCode) return player->ChangePlayerID(oldPlayerID, newID, oldResearchCode, code);
        return player->ChangePlayerID(oldPlayerID, newID);
    };
    player->readOnly = false;
    // Taken now, because the groups must be those of the adult who asked, whoever is signed in
    // when the answer comes.
    const Shared<User> user = Adults::Instance().CurrentUser();
    QueueRegistration(player, playerGroupsToAddTo, [=](Status result, auto, int64_t, int64_t newID) {
        if (result == Status::OK && !takeIdentifier(newID)) result = Status::IOException;
        // Unlike a refused new player, this one is not deleted. The caller hears of the failure
        // through the dialog's own callback.
        if (result != Status::OK) {
            Log::Warning("Failed to register online player");
            ProgressDialogUI::CloseProgressDialog();
            return MenuManager::Instance()->ShowErrorDialog(
                "", Language::Get("playerCreationFailed", "Servers") + Text::Capitalize(DescribeStatus(result)) + ".",
                [=] { finish(result); });
        }
        Log::Info("Registered online player");
        // The player has the new identifier by now, so that is the one to look for in the local
        // user's group.
        RemoveFromLocalUser(newID);
        AddToUsersGroups(*user, player, playerGroupsToAddTo);
        finish(Status::OK);
    });
}

void ValidateLocalPlayerCode(std::shared_ptr<User> user, std::shared_ptr<Player> player, std::string oldResearchCode,
                             LocalCodeValidationResult callback) {
    if (Game::IsDebugBuild) Log::Info("Validating local player code: {}..", oldResearchCode);
    // Three ways on: an accepted code is handed back with true, a wrong one leads to the dialog
    // for another, and any other failure ends with false and no code.
    const auto answered = [=](Status result) {
        if (Game::IsDebugBuild) Log::Info("Player code validation: {}", result);
        if (result == Status::OK) return callback(true, player, oldResearchCode);
        if (result == Status::InvalidAuthCode) return AskForAnotherCode(user, player, oldResearchCode, callback);
        Log::Warning("Player code validation failed: {}", result);
        callback(false, player, std::nullopt);
    };
    GameServer::Instance().QueueNetworkCall(
        [=] { GameServer::Instance().ValidatePlayerCode(user, oldResearchCode, answered); });
}

void RenamePlayer(std::shared_ptr<Player> player, std::string newName, RenamePlayerCallback callback) {
    // The null test comes first, as the others read the player. The callback is then given the
    // same null player.
    if (!player || player->readOnly || player->IsTestPlayer())
        return MainThread::Post([=] { callback(Status::InvalidPlayerID, player); });
    if (Game::IsDebugBuild)
        Log::Info("Renaming player ({}) {} to {}", player->playerID(), player->playerName(), newName);
    // With an account the new name goes to the server and nothing is changed here; without one it
    // is set and saved on this device at once.
    if (HasServerAccount())
        return GameServer::Instance().QueueNetworkCall(
            [=] { GameServer::Instance().RenamePlayer(player, newName, callback); });

    player->SetPlayerName(std::move(newName));
    SavePlayerToDisk(*player);
    MainThread::Post([=] { callback(Status::OK, player); });
}

}
