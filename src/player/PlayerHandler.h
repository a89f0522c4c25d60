#pragma once

#include "engine/scene/Event.h"
#include "net/protocol/WendraStatusCode.h"
#include "player/Player.h"

namespace WendraGame {

class ILogServer;
class SessionPlayTimes;
class User;

/// The registry of players: who is playing now, and the players' own files.
namespace PlayerHandler {

constexpr int64_t TEST_PLAYER_ID = 0;

inline Event<> PlayerChangedEvent;
inline Event<std::shared_ptr<Player>> PlayerDeletedEvent;

/// Empty when nobody is playing.
const Shared<Player>& CurrentPlayer();
/// To leave the current player, use ExitPlayer.
void SetCurrentPlayer(std::shared_ptr<Player> player);
/// Saves what has changed, leaves the current player and sends their data to the server.
void ExitPlayer();
/// Whether somebody other than the test player is playing.
bool IsPlayerSelected();
bool IsTestPlayerSelected();
/// Exists exactly while a player is current.
const Shared<SessionPlayTimes>& CurrentPlayerSessionTimes();

/// A read-only player of whom nothing is saved or sent.
const Shared<Player>& GetTestPlayer();
void SetTestPlayer();

/// The same object for as long as anyone holds it; empty when the player's file is missing or cannot be read.
Shared<Player> LoadPlayer(int64_t playerID);
void CachePlayer(const std::shared_ptr<Player>& player);
void ClearLoadedPlayerCache();
/// Writes the player's own file, not those of the records. A player with identifier 0 first gets a temporary one.
void SavePlayerToDisk(Player& player);
void DeletePlayer(const std::shared_ptr<Player>& player);

std::string GetPlayerFileName(int64_t playerID);
std::filesystem::path GetPlayerFile(int64_t playerID);
/// The players stored on this device. Folders that hold no player are moved aside.
std::vector<int64_t> GetAllPlayerIDs(bool onlyLocal = false);
std::vector<int64_t> GetAllLocalPlayerIDs();
/// A negative identifier that no player on this device has.
int64_t GetUniqueTempPlayerID();

/// Starts a period of play for the analytics service.
void SetAnalyticsPlayer();
/// Reports the period and starts the next.
void ReportAnalyticsGameTime();

/// Forgets the current player, the test player and the cache, saving nothing and telling no one.
void Reset();

// The callbacks below come on the main thread, unless one says otherwise.

/// The same as GameServer's.
using RegisterPlayerCallback =
    std::function<void(WendraStatusCode, std::shared_ptr<Player>, int64_t oldID, int64_t newPlayerID)>;
using RenamePlayerCallback = std::function<void(WendraStatusCode, std::shared_ptr<Player>)>;
using LocalCodeValidationResult =
    std::function<void(bool result, std::shared_ptr<Player>, std::optional<std::string> newResearchCode)>;
using SendPlayerDataCallback = std::function<void(std::shared_ptr<Player>)>;

/// For a player who has just been made. With a signed-in adult and a server, the player gets the server's identifier
/// or, if that fails, is deleted; otherwise they join the current group as a local player.
void RegisterNewPlayer(std::shared_ptr<Player> player, std::vector<int64_t> playerGroupsToAddTo,
                       RegisterPlayerCallback callback);
/// Moves a stored local player to the adult's account. A refusal is shown in a dialog before the callback.
void RegisterLocalPlayer(std::shared_ptr<Player> player, int64_t oldPlayerID,
                         std::optional<std::string> oldResearchCode, RegisterPlayerCallback callback,
                         std::vector<int64_t> playerGroupsToAddTo = {});
/// Asks the adult for another code until the server accepts one or the adult gives up.
void ValidateLocalPlayerCode(std::shared_ptr<User> user, std::shared_ptr<Player> player, std::string oldResearchCode,
                             LocalCodeValidationResult callback);
void RenamePlayer(std::shared_ptr<Player> player, std::string newName, RenamePlayerCallback callback);

/// Queues the game state and the logs of a registered player, if an adult is signed in and the servers can be tried.
void SendPlayerDataToServer(std::shared_ptr<Player> player);
/// Queues the game state and then the mini-logs. The callback follows on the connection's worker, whatever the
/// outcome; for the local user nothing happens at all.
void SendPlayerData(std::shared_ptr<Player> player, bool forceUpdate, SendPlayerDataCallback callback = {});
/// Takes the answer to an upload and settles a conflict: the higher counter wins, and a tie goes to the device.
void PlayerGameStateUpdated(WendraStatusCode result, std::shared_ptr<Player> player, int localDataVersion,
                            DateTime localDataTimeStamp, int64_t localWendraPoints, int serverDataVersion,
                            DateTime serverDataTimeStamp, int64_t serverWendrapoints);
/// Brings the player's records and mini-logs up to date from the server. When it fails the device's data is loaded;
/// so it is with no server to ask, and then the callback comes at once, on this thread.
void LoadGameStateFromServer(std::shared_ptr<Player> player, BoolDelegate minilogDownloadUpdate, BoolDelegate callback);
void LoadPlayerLogsFromServer(std::shared_ptr<Player> player, BoolDelegate logDownloadUpdate, BoolDelegate callback);
/// Downloads what is new since the cursor that the file of that name keeps.
void UpdateLogs(std::shared_ptr<Player> player, BoolDelegate logDownloadUpdate, BoolDelegate callback,
                ILogServer& server, std::string_view cursorFileName);

}

}
