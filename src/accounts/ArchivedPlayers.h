#pragma once

#include <cstdint>
#include <vector>

/// The players whom the current user has put away. They keep their groups and data, but are not offered for play.
namespace WendraGame::ArchivedPlayers {

bool IsArchived(int64_t playerID);
/// Read on first use.
const std::vector<int64_t>& archivedPlayerIDs();
/// Changes the list in memory; SaveArchivedPlayers makes that last.
void SetArchived(int64_t playerID, bool archived);
/// Brings the user's archive group into line with the list, in its file and on the server.
void SaveArchivedPlayers();
/// Has the list read again at its next use, as it must be once the user has changed.
void ResetArchivedList();

}
