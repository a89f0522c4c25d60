/*
 * Keeps the current user's archived player identifiers in memory, backed by that user's archived
 * group. The list is read on the first query, which also takes over a legacy text file. Changes
 * stay in memory until SaveArchivedPlayers writes them to the group and, for a user who is not
 * local, queues an update to the server.
 */
#include "accounts/ArchivedPlayers.h"

#include "accounts/UserHandler.h"
#include "core/files/DataStorage.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "net/GameServer.h"
#include "player/PlayerGroup.h"
#include "player/records/RecordFile.h"

namespace WendraGame::ArchivedPlayers {

namespace {

/// Older versions kept the archive as a text file of one identifier a line.
constexpr std::string_view LEGACY_FILE_NAME = "ArchivedPlayers";

// Empty until first read, which differs from a list that was read and holds nobody.
std::optional<std::vector<int64_t>> archive;

User& CurrentUser() {
    return *UserHandler::Instance().CurrentUser();
}

void SendToServer(const std::shared_ptr<PlayerGroup>& group) {
    const auto answered = [](WendraStatusCode status, auto) {
        if (status != WendraStatusCode::OK)
            Log::Error("Failed to update archived players group on the server: {}", status);
    };
    GameServer::Instance().QueueNetworkCall([=] { GameServer::Instance().UpdatePlayerGroup(group, answered); });
}

/// Returns false when the group's file could not be written.
bool SaveToGroup() {
    // A copy in archive order; asking for it also loads the list if need be.
    const std::vector<int64_t> wanted = archivedPlayerIDs();
    const Shared<PlayerGroup> group = CurrentUser().LoadArchivedGroup();
    // Brings the group in line with the list: a group of 1, 2, 3 and a list of 2, 3, 4 drops 1 and
    // appends 4. With no difference, nothing is written or sent.
    bool changed = std::erase_if(group->playerIDs, [](int64_t playerID) { return !IsArchived(playerID); }) > 0;
    for (const int64_t playerID : wanted) {
        if (group->ContainsPlayerID(playerID)) continue;
        group->playerIDs.push_back(playerID);
        changed = true;
    }
    if (!changed) return true;

    const bool saved = group->SaveToFile();
    if (!CurrentUser().isLocal() && GameServer::hasInstance()) SendToServer(group);
    return saved;
}

/// The file is then moved aside, or its players would be archived again whenever the last one had been restored.
void MigrateLegacyFile() {
    const auto file = DataStorage::Instance().GetUserGameFile(CurrentUser().UserID(), LEGACY_FILE_NAME);
    if (!RecordFile::HasData(file)) return;
    try {
        // Old entries are taken over only while the group holds nobody; otherwise the file is just
        // moved aside.
        if (archive->empty()) {
            for (const std::string& line : FileOperations::ReadTextLines(file, true)) {
                if (const auto playerID = Format::TryParseLong(line)) SetArchived(*playerID, true);
            }
            // After a failed save the old file stays in place, so a later read can try again.
            if (!SaveToGroup()) return;
        }
        RecordFile::SetAside(file);
    } catch (const IOException& error) {
        Log::Info("{}", error.what());
    }
}

void ReadArchivedPlayers() {
    const Shared<PlayerGroup> group = CurrentUser().LoadArchivedGroup();
    // Must come before SetArchived, whose own lookup would otherwise find no list and start this
    // read again without end.
    archive.emplace();
    for (const int64_t playerID : group->playerIDs)
        SetArchived(playerID, true);
    MigrateLegacyFile();
}

}

const std::vector<int64_t>& archivedPlayerIDs() {
    if (!archive) ReadArchivedPlayers();
    return *archive;
}

bool IsArchived(int64_t playerID) {
    return std::ranges::count(archivedPlayerIDs(), playerID) > 0;
}

void SetArchived(int64_t playerID, bool archived) {
    // Keeps identifiers unique, and its lookup loads the list before it is dereferenced below.
    if (IsArchived(playerID) == archived) return;
    if (archived)
        archive->push_back(playerID);
    else
        std::erase(*archive, playerID);
}

void SaveArchivedPlayers() {
    SaveToGroup();
}

void ResetArchivedList() {
    // Unsaved changes are lost; the next query reads the group of whoever is then the current
    // user.
    archive.reset();
}

}
