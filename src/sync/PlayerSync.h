#pragma once

#include "engine/base/DateTime.h"
#include "engine/scene/Event.h"
#include "net/protocol/WendraStatusCode.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace WendraGame {

class ILogServer;
class Player;
class User;

/// How the players travel between this device and the servers: registration, renaming, and the upload and download
/// of their game state and logs.
namespace PlayerSync {

// The callbacks below come on the main thread, unless one says otherwise.

/// The same as GameServer's.
using RegisterPlayerCallback =
    std::function<void(WendraStatusCode, std::shared_ptr<Player>, int64_t oldID, int64_t newPlayerID)>;
using RenamePlayerCallback = std::function<void(WendraStatusCode, std::shared_ptr<Player>)>;
using LocalCodeValidationResult =
    std::function<void(bool result, std::shared_ptr<Player>, std::optional<std::string> newResearchCode)>;
using SendPlayerDataCallback = std::function<void(std::shared_ptr<Player>)>;

/// For a player who has just been made. With a signed-in adult and a server, the player gets the server's identifier
/// or, if the server refuses, is deleted. Otherwise, and when the server cannot be reached or is slow to answer, they
/// join the current group as a local player, who is registered later; an answer that comes late still gives them the
/// server's identifier.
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
