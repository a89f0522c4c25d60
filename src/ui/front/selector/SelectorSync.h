#pragma once

#include "engine/base/DateTime.h"
#include "engine/base/Enum.h"
#include "engine/base/TrueClock.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "net/protocol/WendraStatusCode.h"

#include <optional>

namespace WendraGame {

class Player;
class User;
enum class PauseCause : int32_t;

/// How far the refresh of the players from the server has come.
WENDRA_ENUM(LoadingStatus, int32_t, None, Loading, Loaded, FailedFromServer);

/// The player selector's dealings with the servers: it refreshes the groups and profiles, registers players who were
/// created offline, and sends what earlier sessions left unsent. For the local user it does nothing. Main thread only.
class SelectorSync : public Component {
public:
    using Players = std::vector<std::shared_ptr<Player>>;

    static inline LoadingStatus loadingStatus = LoadingStatus::None;
    static inline DateTime lastServerLoad = DateTime::MIN;

    static void Describe(Description<SelectorSync>& d);

    /// Whether servers are in use and an adult is signed in.
    static bool IsOnline();

    /// Refreshes, unless that was done within the last minute.
    void Begin();
    void StartUpdatePlayerGroupsFromServer(std::shared_ptr<User> user, int tryCount);
    /// Once a frame: starts the next send of each kind that is due.
    void SendPendingPlayerData();

    /// Whether a call is running, or a send that may yet succeed is waiting.
    bool ServerProcessing() const;
    /// Whether the current player's data is about to change, through its own upload or through the refresh.
    bool MustWaitForPlayerLoad() const;
    bool HasDataToSend() const { return !gameData.players.empty(); }

    bool UnableToLoadPlayerProfilesFromServer = false;
    bool UnableToSendPlayerDataToServer() const { return gameData.unableToSend; }
    bool UnableToSendLogDataToServer() const { return logs.unableToSend; }
    /// Goes after the connection warning.
    std::string serverErrorText;
    /// Ends the refresh of the groups.
    bool isExitingGame = false;

    /// With the groups stored, or with a refusal that will not be retried.
    Event<> groupsAnswered;
    Event<> profilesLoaded;

private:
    /// The players who wait for one kind of upload. One is sent at a time, in the order they were found.
    struct Outbox {
        const char* contents;
        const char* failureText;
        bool (*hasUnsent)(Player& player);
        Players players;
        bool sendingNow = false;
        bool unableToSend = false;
    };

    static bool HasUnsentData(Player& player);
    static bool HasUnsentLogs(Player& player);

    bool InternetCameBack();
    /// Waits the square of the count in true seconds, whatever drives the game's clocks; resets the count and stops
    /// waiting when the internet comes back.
    Routine BackOff(int* tryCount);
    Routine UpdatePlayerGroupsFromServerRoutine(std::shared_ptr<User> user, int tryCount);
    void GroupsAnswered(WendraStatusCode status, uint8_t statusByte, const Players& players);
    void GroupsLoaded(const Players& players);
    void RegisterOfflinePlayers();
    Routine UpdatePlayerProfilesFromServerRoutine(Players players, int tryCount);
    void ProfilesAnswered(WendraStatusCode status);

    void QueueUnsentData(const Players& players);
    bool HasGivenUp() const;
    bool IsDue(Outbox& outbox, bool connectionAvailable);
    void SendGameData();
    void SendLogs();
    /// May be called on any thread.
    DefaultDelegate Completion(Outbox& outbox, std::shared_ptr<Player> player);
    void SendFinished(Outbox& outbox, const std::shared_ptr<Player>& player);

    Ref<SceneObject> IncomingPlayerShareNotification;

    Outbox gameData{"data", "notAllPlayerDataSent", HasUnsentData};
    Outbox logs{"logs", "notAllLogDataSent", HasUnsentLogs};
    // Both kinds share these two. The wait is counted down in true seconds.
    float waitSecondsBeforeSendingMore = 0;
    int playerDataSendFailedCount = 0;
    /// The true time that the present frame counts down, once for each kind that waits.
    float trueFrameSeconds = 0;
    std::optional<TrueClock::Clock::time_point> previousFrame;
    bool internetReachableLastTime = true;
};

}
