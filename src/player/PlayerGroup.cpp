/*
 * Keeps named lists of player identifiers, one file for each group, and shares the loaded groups
 * through a cache keyed by file path. Loading a group reads only its identifiers; the players
 * themselves come from PlayerHandler when a method asks for the members. The identifier list is
 * what gets stored, and the map of loaded players is rebuilt whenever it no longer matches that
 * list. Changes to the membership stay in memory until SaveToFile, except that members who fail to
 * load are dropped and the group is saved at once.
 */
#include "player/PlayerGroup.h"

#include "core/files/DataStorage.h"
#include "core/run/ErrorLog.h"
#include "data/ProtoSerializer.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "player/PlayerHandler.h"
#include "player/records/RecordFile.h"

namespace WendraGame {

WENDRA_SERIALIZABLE_CLASS(PlayerGroup, WendraSerializableID::PlayerGroup);

namespace {

namespace fs = std::filesystem;

constexpr std::string_view FILE_EXTENSION = ".proto";
constexpr FileFlags FILE_FLAGS = FileFlags::CompressionAndEncryption;

// The keys must be the paths that GetFileName gives, since DeleteFile and CreatePlayerGroup find a
// group's entry through it. Clearing the cache does not destroy a group that someone still holds.
std::map<fs::path, std::shared_ptr<PlayerGroup>> cachedPlayerGroups;

fs::path FileOf(const std::string& stem) {
    return DataStorage::Instance().GetPlayerGroupFile(stem + std::string(FILE_EXTENSION));
}

/// The user whose default or archived group has exactly this name. Other names are typed by people or sent by the
/// server, and must never choose a file.
std::optional<int64_t> OwnerNamedBy(std::string_view groupName) {
    for (const std::string_view suffix : {PlayerGroup::DEFAULT_GROUP_SUFFIX, PlayerGroup::ARCHIVED_GROUP_SUFFIX}) {
        if (!groupName.ends_with(suffix)) continue;
        const std::string_view number = groupName.substr(0, groupName.size() - suffix.size());
        const auto userID = Format::TryParseLong(number);
        // Writing the number back admits only its plain spelling: "12_default" gives 12, but
        // "007_default" gives nothing, because 7 is written "7". It also keeps any other
        // characters out of the file name.
        if (userID && std::to_string(*userID) == number) return userID;
    }
    return std::nullopt;
}

}

PlayerGroup::PlayerGroup(int64_t groupID, std::string name, int64_t ownerID)
    : groupID(groupID), groupName(std::move(name)) {
    if (groupName.empty()) {
        Log::Error("Group name cannot be empty");
        groupName = "A";
    }
    // Only the two groups kept on the device are named by their name; a server group is always named by its number,
    // whatever name the server gives it.
    const bool ownGroup = groupID == DEFAULT_GROUP_ID || groupID == ARCHIVED_GROUP_ID;
    // An empty optional equals no owner, so a name of any other form leaves storedName empty.
    // Group -1 named "12_default" is stored by name for owner 12, but as "-1.proto" for owner 13.
    if (ownGroup && OwnerNamedBy(groupName) == ownerID) storedName = groupName;
}

Shared<PlayerGroup> PlayerGroup::CreatePlayerGroup(int64_t groupID, std::string groupName, int64_t ownerID) {
    auto group = std::make_shared<PlayerGroup>(groupID, std::move(groupName), ownerID);
    // Assignment replaces an earlier entry, whereas Load keeps one. Code that still holds the
    // earlier group goes on using a separate object.
    cachedPlayerGroups[group->GetFileName()] = group;
    return group;
}

Shared<PlayerGroup> PlayerGroup::LoadPlayerGroup(int64_t groupID) {
    return Load(std::to_string(groupID), false);
}

Shared<PlayerGroup> PlayerGroup::LoadPlayerGroupByName(const std::string& groupName) {
    return OwnerNamedBy(groupName) ? Load(groupName, true) : nullptr;
}

Shared<PlayerGroup> PlayerGroup::Load(const std::string& fileStem, bool byName) {
    const fs::path file = FileOf(fileStem);
    // The cache comes before the disk, so a group that was created but not yet saved is found too.
    if (const auto cached = cachedPlayerGroups.find(file); cached != cachedPlayerGroups.end()) return cached->second;
    if (!RecordFile::HasData(file)) {
        Log::Info("Player group file not found {}", file.string());
        return nullptr;
    }
    const auto group = RecordFile::Load<PlayerGroup>(file);
    if (!group) return nullptr;
    // The stored name is not part of the file's contents. Without this line GetFileName would fall
    // back to the number, and the next save would go to a different file.
    if (byName) group->storedName = fileStem;
    return cachedPlayerGroups.try_emplace(file, group).first->second;
}

void PlayerGroup::ClearPlayerGroupCache() {
    cachedPlayerGroups.clear();
}

std::vector<int64_t> PlayerGroup::GetAllPlayerIDsInGroups() {
    std::vector<int64_t> playerIDs;
    for (const fs::path& file : RecordFile::List(DataStorage::Instance().GetPlayerGroupsDir(), FILE_EXTENSION)) {
        if (!RecordFile::HasData(file)) continue;
        try {
            // The record is read directly, without building a group, so the cache neither supplies
            // the answer nor grows. A damaged file costs only its own members.
            const auto record = ProtoSerializer::DeserializeProtoObject<ProtoPlayerGroup>(
                FileOperations::ReadBinaryFileBytesAuto(file));
            playerIDs.insert(playerIDs.end(), record.playerIDs.begin(), record.playerIDs.end());
        } catch (const std::exception& error) {
            Log::Error("Error reading: {}", file.string());
            Log::Exception(error);
        }
    }
    return playerIDs;
}

void PlayerGroup::FixPlayerID(const fs::path& file, int64_t oldID, int64_t newID) {
    if (const auto cached = cachedPlayerGroups.find(file); cached != cachedPlayerGroups.end())
        cached->second->ReplacePlayerID(oldID, newID);

    if (!RecordFile::HasData(file)) throw IOException("Invalid player group file");
    // The file is changed through its own copy, so unsaved changes in the cached group are not
    // written along with the new identifier.
    PlayerGroup stored;
    stored.Deserialize(FileOperations::ReadBinaryFileBytesAuto(file));
    if (stored.ReplacePlayerID(oldID, newID)) FileOperations::WriteBinaryFileAuto(stored.Serialize(), file, FILE_FLAGS);
}

// The new identifier goes to the end: replacing 8 by 20 turns 5, 8, 9 into 5, 9, 20, and 5, 8, 20
// into 5, 20. The loaded players are left alone; LoadPlayers sees the mismatch and reads them
// again.
bool PlayerGroup::ReplacePlayerID(int64_t oldID, int64_t newID) {
    if (std::erase(playerIDs, oldID) == 0) return false;
    if (!ContainsPlayerID(newID)) playerIDs.push_back(newID);
    return true;
}

void PlayerGroup::LoadPlayers() {
    const auto isLoaded = [&](int64_t playerID) { return players.contains(playerID); };
    // Both tests are needed: after an identifier is replaced the sizes can still agree while one
    // member is absent from the map.
    if (players.size() == playerIDs.size() && std::ranges::all_of(playerIDs, isLoaded)) return;

    PlayerMap loaded;
    bool dropped = false;
    // The loop runs over a copy because it erases from playerIDs, which would invalidate iterators
    // into that list.
    const std::vector<int64_t> newestFirst(playerIDs.rbegin(), playerIDs.rend());
    for (const int64_t playerID : newestFirst) {
        if (auto player = PlayerHandler::LoadPlayer(playerID)) {
            loaded[playerID] = std::move(player);
        } else {
            Log::Warning("Could not load player {}", playerID);
            std::erase(playerIDs, playerID);
            dropped = true;
        }
    }
    players = std::move(loaded);
    if (dropped) {
        Log::Info("Processed corrupt player data, saving updated player group file.");
        SaveToFile();
    }
}

std::vector<std::shared_ptr<Player>> PlayerGroup::iterablePlayers() {
    LoadPlayers();
    return players.Values();
}

bool PlayerGroup::ContainsPlayerID(int64_t playerID) const {
    return std::ranges::find(playerIDs, playerID) != playerIDs.end();
}

bool PlayerGroup::ContainsPlayerName(const std::string& playerName) {
    return std::ranges::any_of(iterablePlayers(), [&](const auto& player) {
        return player->playerName() == playerName && !player->IsArchived();
    });
}

Shared<Player> PlayerGroup::GetPlayer(int64_t playerID) {
    LoadPlayers();
    const auto* player = players.TryGet(playerID);
    return player ? *player : nullptr;
}

Shared<Player> PlayerGroup::GetPlayer(const std::string& playerName) {
    // Archived players are found here too, and the first match wins when names differ only in
    // case.
    for (const auto& player : iterablePlayers()) {
        if (Text::EqualsIgnoreCase(player->playerName(), playerName)) return player;
    }
    return nullptr;
}

void PlayerGroup::GetUnregisteredPlayers(PlayerMap& results) {
    for (const auto& player : iterablePlayers()) {
        if (!player->IsRegistered()) results[player->playerID()] = player;
    }
}

bool PlayerGroup::HasUnregisteredPlayers() {
    return !std::ranges::all_of(iterablePlayers(), &Player::IsRegistered);
}

void PlayerGroup::AddPlayer(const std::shared_ptr<Player>& player) {
    if (!ContainsPlayerID(player->playerID())) playerIDs.push_back(player->playerID());
    // An empty map means that the members are not loaded, and it stays so until LoadPlayers reads
    // them all. In a loaded group, the list and the map must grow together to avoid a full reload.
    if (!players.empty()) players[player->playerID()] = player;
}

bool PlayerGroup::RemovePlayer(int64_t playerID) {
    const bool wasMember = std::erase(playerIDs, playerID) > 0;
    // Taking the player out of both the list and the map keeps them in step, so a loaded group
    // needs no reading below.
    players.erase(playerID);
    LoadPlayers();
    return wasMember;
}

void PlayerGroup::SetPlayers(PlayerMap newPlayers) {
    players = std::move(newPlayers);
    // The identifiers come from the member, since the parameter has been moved from.
    playerIDs = players.Keys();
}

fs::path PlayerGroup::GetFileName() const {
    return FileOf(storedName.empty() ? std::to_string(groupID) : storedName);
}

bool PlayerGroup::SaveToFile() {
    const fs::path file = GetFileName();
    if (!RecordFile::Write("player group", file, Serialize(), FILE_FLAGS)) return false;
    Log::Info("PlayerGroup file saved to {}", file.string());
    return true;
}

void PlayerGroup::DeleteFile() const {
    const fs::path file = GetFileName();
    // A file that does not exist is no error here. Any other failure throws, and the group then
    // stays in the cache.
    fs::remove(file);
    cachedPlayerGroups.erase(file);
}

Bytes PlayerGroup::Serialize() {
    return ProtoSerializer::SerializeProtoObject(ProtoPlayerGroup{groupName, playerIDs, groupID, isShared});
}

void PlayerGroup::Deserialize(ByteSpan data) {
    if (data.empty()) throw IOException("Trying to deserialize empty data");
    // Parsing comes before the first assignment, so damaged bytes throw and leave the group as it
    // was.
    auto record = ProtoSerializer::DeserializeProtoObject<ProtoPlayerGroup>(data);
    groupID = record.groupID;
    groupName = record.groupName.value_or("");
    playerIDs = std::move(record.playerIDs);
    isShared = record.isShared;
    // Players loaded for the previous list must go, or they could pass for members of the new one.
    players.clear();
    ErrorLog::LogWithoutConsole("Loaded " + groupName);
}

}
