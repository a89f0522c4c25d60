#pragma once

#include <cstdint>
#include <vector>

/// The players whom the current user has chosen most recently in this edition, the latest first.
namespace WendraGame::LatestPlayers {

/// A file that cannot be read is deleted and gives an empty list.
std::vector<int64_t> LoadLatestPlayersFile();
/// An empty list deletes the file.
void SaveLatestPlayersFile(const std::vector<int64_t>& playerIDs);
/// Moves the player to the front of the list, keeps the first hundred and saves them.
void SetLatestPlayer(std::vector<int64_t>& storedLatestPlayers, int64_t playerID);

}
