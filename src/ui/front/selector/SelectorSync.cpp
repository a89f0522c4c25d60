/*
 * Brings the user's player groups and profiles in from the server and sends unsent game data and
 * logs out. Begin starts the loading: the groups come first, then the profiles of the players in
 * that answer, and each stage tries again with growing pauses while there is no connection. For
 * sending there are two outboxes, each of which handles the player at its front, one at a time.
 * SendPendingPlayerData drives them and has to be called in each frame, because it measures the
 * time between its calls. Both outboxes share one wait and one count of failures.
 */
#include "ui/front/selector/SelectorSync.h"
#include "sync/PlayerSync.h"

#include "accounts/UserHandler.h"
#include "core/run/Game.h"
#include "core/text/Language.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/base/TrueClock.h"
#include "engine/platform/MainThread.h"
#include "engine/scene/Description.h"
#include "net/AuthServer.h"
#include "net/CheckConnection.h"
#include "net/GameServer.h"
#include "net/LogServer.h"
#include "net/protocol/StatusText.h"
#include "player/Player.h"
#include "player/PlayerGroup.h"
#include "player/PlayerHandler.h"
#include "shell/settings/GameSettings.h"
#include "ui/front/adoption/PlayerAdopter.h"
#include "ui/front/selector/PlayerGroupList.h"
#include "ui/menus/MenuManager.h"

namespace WendraGame {
namespace {

// Failures in a row, over both outboxes; a success sets the count back to 0.
constexpr int MAX_FAILED_SENDS = 20;

const Shared<User>& CurrentUser() {
    return UserHandler::Instance().CurrentUser();
}

bool GameServerAvailable() {
    return AuthServer::ConnectionAvailable() && GameServer::ConnectionAvailable();
}

void ReturnToLogin() {
    Log::Info("Invalid refresh token, logging out");
    Game::Instance()->ActivateModule(SceneName::LoginScreen);
}

}

WENDRA_COMPONENT(SelectorSync);

void SelectorSync::Describe(Description<SelectorSync>& d) {
    d.Field("IncomingPlayerShareNotification", &SelectorSync::IncomingPlayerShareNotification);
}

bool SelectorSync::IsOnline() {
    return GameSettings::onlineSettings.useServers() && !CurrentUser()->isLocal();
}

void SelectorSync::Begin() {
    IncomingPlayerShareNotification->SetActive(false);
    // Without servers nothing will be loaded, so this state has to hold at once or
    // MustWaitForPlayerLoad could keep the player waiting.
    loadingStatus = LoadingStatus::Loaded;
    if (!IsOnline()) return;
    // Returning within a minute of the last load does not fetch again, but new unsent data of the
    // current group is still queued.
    if ((DateTime::UtcNow() - lastServerLoad).TotalMinutes() > 1) {
        loadingStatus = LoadingStatus::Loading;
        StartUpdatePlayerGroupsFromServer(CurrentUser(), 0);
    } else {
        QueueUnsentData(CurrentUser()->CurrentGroup()->iterablePlayers());
    }
}

bool SelectorSync::InternetCameBack() {
    const bool reachable = CheckConnection::InternetReachable();
    // True only for the change from unreachable to reachable. The exchange comes first so that the
    // state is stored even while offline. BackOff and IsDue share that state, so whichever asks
    // first learns of the change.
    return !std::exchange(internetReachableLastTime, reachable) && reachable;
}

// Waits for the square of the tries in seconds: none at first, then 1, 4 and 9. When the internet
// returns, the count is set to 0, which ends the loop and also lets the caller's next pauses start
// small again. The pointer refers to the caller's own parameter, which lives on while the caller
// awaits this.
Routine SelectorSync::BackOff(int* tryCount) {
    // A run of the robots drives the game's clocks far faster than a server answers.
    auto step = TrueClock::Now();
    for (int waited = 0; waited < *tryCount * *tryCount; ++waited) {
        // Added to the previous mark instead of the current time, so that late frames do not
        // lengthen the whole wait.
        step += std::chrono::seconds(1);
        co_await Until([step] { return TrueClock::Now() >= step; });
        if (InternetCameBack()) *tryCount = 0;
    }
}

void SelectorSync::StartUpdatePlayerGroupsFromServer(std::shared_ptr<User> user, int tryCount) {
    if (!user) user = CurrentUser();
    StartRoutine(UpdatePlayerGroupsFromServerRoutine(std::move(user), tryCount));
}

Routine SelectorSync::UpdatePlayerGroupsFromServerRoutine(std::shared_ptr<User> user, int tryCount) {
    co_await BackOff(&tryCount);
    // The game may have begun to exit during the wait.
    if (isExitingGame) co_return;
    // Copies the count after BackOff may have reset it. The flag lets MustWaitForPlayerLoad
    // release the player while the tries go on in the background.
    const auto retry = [this, user, tryCount] {
        UnableToLoadPlayerProfilesFromServer = true;
        StartUpdatePlayerGroupsFromServer(user, tryCount + 1);
    };
    if (!GameServerAvailable()) co_return retry();

    const auto answered = Bind(this, [this, retry](WendraStatusCode status, uint8_t statusByte, Players players,
                                                   std::vector<ProtoPlayerGroupRights>) {
        if (isExitingGame) return;
        // Any answer but a lost connection is final, even an error; only a lost connection leads
        // to another try.
        if (status != WendraStatusCode::NoConnection) return GroupsAnswered(status, statusByte, players);
        Log::Info("No server connection");
        retry();
    });
    Log::Info("Fetching player groups for user {}", user->UserName());
    GameServer::Instance().QueueNetworkCall([answered] { GameServer::Instance().GetGroupsAndPlayers(answered); },
                                            GameServer::HIGH_PRIORITY);
}

// Ends the group stage. An invalid token leads back to the login; another error is shown in a
// dialog, and groupsAnswered is raised all the same, so that its listeners learn that the request
// is over.
void SelectorSync::GroupsAnswered(WendraStatusCode status, uint8_t statusByte, const Players& players) {
    UnableToLoadPlayerProfilesFromServer = false;
    if (status == WendraStatusCode::InvalidRefreshToken) return ReturnToLogin();
    if (status != WendraStatusCode::OK) {
        Log::Warning("Failed to get player groups {}", EnumName(status));
        loadingStatus = LoadingStatus::FailedFromServer;
        MenuManager::Instance()->ShowErrorDialog(
            Language::Get("playerSelector_ErrorTitle"),
            fmt::format("{}\n{}.\n{}", Language::Get("playerGroupLoadingFailed", "Servers"),
                        Text::Capitalize(DescribeStatus(status)), PlaysOfflineText()));
        return groupsAnswered.Raise();
    }
    // The byte holds flags; this one is tested by itself, whatever else is set.
    if (statusByte & GameServer::PENDING_SHARES) {
        Log::Info("Incoming pending shares!");
        IncomingPlayerShareNotification->SetActive(true);
    }
    try {
        GroupsLoaded(players);
    } catch (const std::exception& error) {
        Log::Exception(error, "Taking in the player groups");
        // Without this an exception could leave the status at Loading, and with it
        // MustWaitForPlayerLoad waiting.
        loadingStatus = LoadingStatus::FailedFromServer;
    }
}

void SelectorSync::GroupsLoaded(const Players& players) {
    // The list is filled before the listeners of groupsAnswered run.
    PlayerGroupList::PopulateListStatic();
    groupsAnswered.Raise();
    Log::Info("Loading players from server, user {}, group {}", CurrentUser()->UserName(),
              CurrentUser()->CurrentGroup()->groupName);
    // Starts the minute in which Begin does not load again; it counts from the groups, whether or
    // not the profiles follow.
    lastServerLoad = DateTime::UtcNow();
    QueueUnsentData(players);
    if (players.empty()) {
        Log::Info("All profiles up to date");
        // With no profile to fetch, no answer will come, so the stage is finished here: the status
        // becomes Loaded and profilesLoaded is raised.
        ProfilesAnswered(WendraStatusCode::OK);
    } else {
        Log::Info("Updating {} player profiles", players.size());
        StartRoutine(UpdatePlayerProfilesFromServerRoutine(players, 0));
    }
    if (CurrentUser()->isLocal()) return;
    RegisterOfflinePlayers();
    PlayerAdopter::OpenPlayerAdopterIfRequired(static_cast<int>(players.size()));
}

// Registers the players of the current group that the server does not know yet. Their data is sent
// from the callback, once the server has accepted them; on any other status they stay unregistered
// and are tried again after the next load of the groups.
void SelectorSync::RegisterOfflinePlayers() {
    const auto registered = [](WendraStatusCode status, std::shared_ptr<Player> player, int64_t, int64_t) {
        if (status != WendraStatusCode::OK) return;
        player->LoadLocalData();
        PlayerSync::SendPlayerData(player, false);
    };
    for (const std::shared_ptr<Player>& player : CurrentUser()->CurrentGroup()->iterablePlayers()) {
        if (player->IsRegistered()) continue;
        player->LoadLocalData();
        PlayerSync::RegisterLocalPlayer(player, player->playerID(), player->ResearchCode(), registered);
    }
}

// Works like the routine for the groups, but reports a lost connection to ProfilesAnswered before
// it tries again, so that nobody waits for the later tries.
Routine SelectorSync::UpdatePlayerProfilesFromServerRoutine(Players players, int tryCount) {
    co_await BackOff(&tryCount);
    const auto retry = [this, players, tryCount] {
        StartRoutine(UpdatePlayerProfilesFromServerRoutine(players, tryCount + 1));
    };
    if (!GameServerAvailable()) co_return retry();

    const auto answered = Bind(this, [this, retry](WendraStatusCode status, Players) {
        ProfilesAnswered(status);
        if (status == WendraStatusCode::NoConnection) retry();
    });
    GameServer::Instance().QueueNetworkCall(
        [players, answered] { GameServer::Instance().UpdatePlayerProfiles(players, answered); });
}

void SelectorSync::ProfilesAnswered(WendraStatusCode status) {
    if (status == WendraStatusCode::InvalidRefreshToken) return ReturnToLogin();
    const bool succeeded = status == WendraStatusCode::OK;
    loadingStatus = succeeded ? LoadingStatus::Loaded : LoadingStatus::FailedFromServer;
    UnableToLoadPlayerProfilesFromServer = !succeeded;
    if (succeeded) {
        // Raised only on success; a failure shows in the status and the flag above.
        profilesLoaded.Raise();
    } else if (status != WendraStatusCode::NoConnection) {
        // A lost connection is left out here because the routine tries again by itself.
        Log::Error("Failed to load player profiles! {}", EnumName(status));
        serverErrorText = DescribeStatus(status);
    }
}

bool SelectorSync::MustWaitForPlayerLoad() const {
    const std::shared_ptr<Player> player = PlayerHandler::CurrentPlayer();
    // The current player counts as being sent while queued during any sending of game data, even
    // if that is for a player further ahead. Logs do not hold the player up.
    const bool isBeingSent = player && gameData.sendingNow && std::ranges::count(gameData.players, player) > 0;
    return (isBeingSent || loadingStatus == LoadingStatus::Loading) && CheckConnection::InternetReachable() &&
           !UnableToLoadPlayerProfilesFromServer;
}

bool SelectorSync::HasUnsentData(Player& player) {
    return player.HasUnsynchedGameData();
}

bool SelectorSync::HasUnsentLogs(Player& player) {
    return player.HasUnSynchedLogs(true);
}

void SelectorSync::QueueUnsentData(const Players& players) {
    for (const std::shared_ptr<Player>& player : players) {
        // SendFinished likewise treats a read-only player as having nothing to send.
        if (player->readOnly) continue;
        for (Outbox* outbox : {&gameData, &logs})
            if (std::ranges::count(outbox->players, player) == 0 && outbox->hasUnsent(*player))
                outbox->players.push_back(player);
    }
}

bool SelectorSync::HasGivenUp() const {
    return playerDataSendFailedCount >= MAX_FAILED_SENDS;
}

bool SelectorSync::ServerProcessing() const {
    if (!IsOnline()) return false;
    const auto isWaiting = [&](const Outbox& outbox) {
        // An outbox that cannot send at present does not count as busy, nor does one after too
        // many failures.
        return !outbox.players.empty() && !outbox.unableToSend && !HasGivenUp();
    };
    return AuthServer::InstanceProcessing() || GameServer::InstanceProcessing() || LogServer::InstanceProcessing() ||
           isWaiting(gameData) || isWaiting(logs);
}

void SelectorSync::SendPendingPlayerData() {
    const auto now = TrueClock::Now();
    // Real time, so that changes to the game's own clocks do not affect the waits. The first call
    // has no earlier frame and counts as 0 seconds.
    trueFrameSeconds = previousFrame ? std::chrono::duration<float>(now - *previousFrame).count() : 0;
    previousFrame = now;
    if (IsDue(gameData, GameServerAvailable())) SendGameData();
    if (IsDue(logs, LogServer::ConnectionAvailable())) SendLogs();
}

bool SelectorSync::IsDue(Outbox& outbox, bool connectionAvailable) {
    if (outbox.players.empty() || HasGivenUp()) {
        // Nothing is left to try, so the outbox no longer reports a problem.
        outbox.unableToSend = false;
        return false;
    }
    // A returned connection is reason enough to try at once, however long the failures have made
    // the wait.
    if (InternetCameBack()) waitSecondsBeforeSendingMore = 0;
    if (waitSecondsBeforeSendingMore > 0) {
        waitSecondsBeforeSendingMore -= trueFrameSeconds;
        return false;
    }
    // Keeps the outbox to one transfer at a time; SendFinished clears the mark.
    if (outbox.sendingNow) return false;
    const bool canSend = connectionAvailable && !CurrentUser()->isLocal();
    if (!canSend) outbox.unableToSend = true;
    return canSend;
}

void SelectorSync::SendGameData() {
    const std::shared_ptr<Player> player = gameData.players.front();
    try {
        player->LoadLocalData();
        Log::Info("Sending player data for {}", player->playerName());
        PlayerSync::SendPlayerData(player, false,
                                   [done = Completion(gameData, player)](std::shared_ptr<Player>) { done(); });
        // Set only after the call has gone through. If something throws before that, no completion
        // can be relied on, so the player is dropped and the outbox stays free for the next one.
        gameData.sendingNow = true;
    } catch (const std::exception& error) {
        Log::Error("Could not send player data: {}", error.what());
        std::erase(gameData.players, player);
    }
}

void SelectorSync::SendLogs() {
    const std::shared_ptr<Player> player = logs.players.front();
    // Only keeps the error text. Whether the logs arrived is decided in SendFinished, by what the
    // player still has unsent.
    const auto answered = Bind(this, [this](WendraStatusCode status, auto&&...) {
        if (status != WendraStatusCode::OK) serverErrorText = DescribeStatus(status);
    });
    Log::Info("Sending log data for {}", player->playerName());
    logs.sendingNow = true;
    // The user is copied now, so a change of user before the call runs does not send the logs
    // under another account.
    LogServer::Instance().QueueNetworkCall([player, answered, user = CurrentUser(), done = Completion(logs, player)] {
        try {
            LogServer::Instance().SendLogs(user, player, answered, true);
        } catch (const std::exception& error) {
            Log::Exception(error, "Sending a player's logs");
        }
        // Runs after an exception too, or sendingNow would stay set and block the outbox.
        done();
    });
}

// SendFinished changes lists that the code of each frame reads without a lock, so it is posted to
// the main thread instead of running wherever the answer arrives. The outbox is captured by
// reference and has to live as long as this component.
DefaultDelegate SelectorSync::Completion(Outbox& outbox, std::shared_ptr<Player> player) {
    const DefaultDelegate finish = Bind(this, [this, &outbox, player] { SendFinished(outbox, player); });
    return [finish] { MainThread::Post(finish); };
}

void SelectorSync::SendFinished(Outbox& outbox, const std::shared_ptr<Player>& player) {
    outbox.sendingNow = false;
    // Success is judged by what is left, not by a status: data still unsent means a failure, and
    // the player stays at the front for the next try.
    outbox.unableToSend = !player->readOnly && outbox.hasUnsent(*player);
    if (outbox.unableToSend) {
        // Uses the count before it goes up, so failures in a row set the wait to 2, 3, 6 and then
        // 11. As both outboxes share it, a failure in one holds back the other.
        waitSecondsBeforeSendingMore = static_cast<float>(playerDataSendFailedCount * playerDataSendFailedCount + 2);
        ++playerDataSendFailedCount;
        // A text stored from the server's answer is more exact than this general one and is kept.
        if (serverErrorText.empty()) serverErrorText = Language::Get(outbox.failureText, "Servers");
    } else {
        Log::Info("{} {} successfully sent to server", player->playerName(), outbox.contents);
        std::erase(outbox.players, player);
        playerDataSendFailedCount = 0;
    }
}

}
