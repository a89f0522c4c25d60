/*
 * Stores a list of player IDs for the current user. The caller holds the list: it loads it, then
 * passes it to SetLatestPlayer, which reorders it and writes it out at once. The path follows
 * whoever is current at each call, so a list loaded for one user must not be saved after a switch
 * to another.
 */
#include "accounts/LatestPlayers.h"

#include "accounts/UserHandler.h"
#include "core/files/DataStorage.h"
#include "data/WendraSerializer.h"
#include "player/records/RecordFile.h"

namespace WendraGame::LatestPlayers {

namespace {

constexpr size_t MAX_PLAYERS = 100;

std::filesystem::path File() {
    return DataStorage::Instance().GetUserGameFile(UserHandler::Instance().CurrentUser()->UserID(), "LatestPlayers");
}

}

std::vector<int64_t> LoadLatestPlayersFile() {
    const auto file = File();
    std::error_code ignored;
    if (!std::filesystem::exists(file, ignored)) return {};
    try {
        return WendraSerializer::DeserializeBinaryFileAuto<std::vector<int64_t>>(file).value_or(std::vector<int64_t>());
    } catch (const std::exception&) {
        // Only the order of the players on the screen is lost.
        std::filesystem::remove(file, ignored);
        return {};
    }
}

void SaveLatestPlayersFile(const std::vector<int64_t>& playerIDs) {
    const Bytes data = playerIDs.empty() ? Bytes() : WendraSerializer::Serialize(playerIDs);
    RecordFile::Write("latest players", File(), data, FileFlags::None);
}

void SetLatestPlayer(std::vector<int64_t>& storedLatestPlayers, int64_t playerID) {
    // Erasing first keeps the IDs unique. With 100 stored, a known player leaves 100, while a new
    // one makes 101 and the last is cut.
    std::erase(storedLatestPlayers, playerID);
    storedLatestPlayers.insert(storedLatestPlayers.begin(), playerID);
    if (storedLatestPlayers.size() > MAX_PLAYERS) storedLatestPlayers.resize(MAX_PLAYERS);
    SaveLatestPlayersFile(storedLatestPlayers);
}

}
