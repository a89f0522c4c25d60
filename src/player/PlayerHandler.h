#pragma once

#include "engine/scene/Event.h"
#include "player/Player.h"

namespace WendraGame {

class SessionPlayTimes;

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

/// Queues the game state and the logs of a player who leaves. The synchronisation with the servers stands above
/// them, and so above the players; it hands this in when the program starts.
inline std::function<void(std::shared_ptr<Player>)> sendLeavingPlayer;
/// Brings the player's records and mini-logs up to date from the server, as PlayerSync::LoadGameStateFromServer;
/// handed in likewise.
inline std::function<void(std::shared_ptr<Player>, BoolDelegate minilogDownloadUpdate, BoolDelegate callback)>
    loadGameState;
}

}
