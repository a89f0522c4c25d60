#pragma once

#include "engine/base/OrderedMap.h"
#include "player/Player.h"

namespace WendraGame {

using PlayerMap = OrderedMap<int64_t, std::shared_ptr<Player>>;

/// A named list of players, such as a class or a family. There is one object for each group file during a run, and the
/// members' own files are read only when someone asks for the players.
class PlayerGroup : public IWendraSerializable {
public:
    static constexpr int64_t DEFAULT_GROUP_ID = -1;
    static constexpr int64_t ARCHIVED_GROUP_ID = -2;
    static constexpr std::string_view DEFAULT_GROUP_SUFFIX = "_default";
    static constexpr std::string_view ARCHIVED_GROUP_SUFFIX = "_archived";

    /// To be filled by Deserialize.
    PlayerGroup() = default;
    /// The owner's own default and archived groups are stored under their names, every other under its identifier.
    PlayerGroup(int64_t groupID, std::string groupName, int64_t ownerID);

    /// An empty group that takes the place of its file's cached one. It is not written.
    static Shared<PlayerGroup> CreatePlayerGroup(int64_t groupID, std::string groupName, int64_t ownerID);
    /// Both give nothing when the file is missing or cannot be read.
    static Shared<PlayerGroup> LoadPlayerGroup(int64_t groupID);
    /// Only a user's default and archived groups are stored by name.
    static Shared<PlayerGroup> LoadPlayerGroupByName(const std::string& groupName);
    static void ClearPlayerGroupCache();
    /// From the files; a player who is in two groups is listed twice.
    static std::vector<int64_t> GetAllPlayerIDsInGroups();
    /// Replaces a player's identifier in one group file and in the group loaded from it.
    static void FixPlayerID(const std::filesystem::path& file, int64_t oldID, int64_t newID);

    int64_t groupID = 0;
    std::string groupName;
    /// The members, in the order they were added.
    std::vector<int64_t> playerIDs;
    bool isShared = false;

    int count() const { return static_cast<int>(playerIDs.size()); }
    bool isDefault() const { return groupID == DEFAULT_GROUP_ID || groupName.ends_with(DEFAULT_GROUP_SUFFIX); }
    bool isArchived() const { return groupID == ARCHIVED_GROUP_ID || groupName.ends_with(ARCHIVED_GROUP_SUFFIX); }
    bool isDefaultOrArchived() const { return isDefault() || isArchived(); }

    /// Loads the members. One who cannot be loaded is dropped from the group and its file.
    std::vector<std::shared_ptr<Player>> iterablePlayers();
    bool ContainsPlayerID(int64_t playerID) const;
    /// By exact name; archived players do not count.
    bool ContainsPlayerName(const std::string& playerName);
    Shared<Player> GetPlayer(int64_t playerID);
    /// Ignores letter case.
    Shared<Player> GetPlayer(const std::string& playerName);
    /// Adds the members who have no identifier from the server to `results`.
    void GetUnregisteredPlayers(PlayerMap& results);
    bool HasUnregisteredPlayers();

    // The callers of these three save the group.
    void AddPlayer(const std::shared_ptr<Player>& player);
    /// Returns whether the player was a member.
    bool RemovePlayer(int64_t playerID);
    void SetPlayers(PlayerMap newPlayers);
    void UnloadPlayers() { players.clear(); }

    std::filesystem::path GetFileName() const;
    /// A failure is reported here and gives false.
    bool SaveToFile();
    /// Also takes the group out of the cache.
    void DeleteFile() const;

    WendraSerializableID GetSerializableID() const override { return WendraSerializableID::PlayerGroup; }
    Bytes Serialize() override;
    /// Throws for empty or damaged bytes.
    void Deserialize(ByteSpan data) override;
    bool Equals(const PlayerGroup& other) const { return groupName == other.groupName; }

private:
    static Shared<PlayerGroup> Load(const std::string& fileStem, bool byName);
    void LoadPlayers();
    bool ReplacePlayerID(int64_t oldID, int64_t newID);

    /// Set for a group that is stored by name. Renaming a group never moves its file.
    std::string storedName;
    PlayerMap players;
};

}
