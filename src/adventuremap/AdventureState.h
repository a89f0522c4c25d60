#pragma once

#include "adventuremap/quests/QuestState.h"
#include "content/GameLevel.h"
#include "data/Serializable.h"
#include "engine/base/Math.h"
#include "engine/base/OrderedMap.h"
#include "engine/scene/Object.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace WendraGame {

class AdventureMap;
struct MapPath;
class Transform;
struct LastFinishedLevelInfo;

class IdentifiableMapObject;

/// The child's way through the adventure map as a whole: the maps visited and in which order, how often each was
/// entered, the portals used on each, the level node whose level is being played and the levels the next node
/// offers. What lies inside each map visit is saved apart, under the visit's save name (MapContent.h).
class AdventureState final : public IWendraSerializable {
public:
    static constexpr uint8_t BIN_VERSION = 3;
    static constexpr int MAX_MAP_HISTORY = 5;
    /// Level nodes per unit of path length, and at most per path, wherever the way opens.
    static constexpr float LEVEL_NODES_PER_UNIT = 0.08f;
    static constexpr int MAX_LEVEL_NODES_PER_PATH = 8;

    using PortalPair = std::pair<int32_t, int32_t>;

    static AdventureState* Instance() { return instance.get(); }
    static bool HasInstance() { return instance != nullptr; }
    /// Reads the current player's record; an unreadable one is logged and replaced by a new state.
    static void LoadState();
    static void CreateInstanceForTesting();
    static void FreeInstanceMemory();
    /// "12_Forest" gives "Forest"; a name without a visit number stays as it is.
    static std::string RemoveVisitPrefix(const std::string& map);
    /// Refills the list with the selector's next levels, shuffled.
    static void RequestNextPlayLevels(LevelList& list, int preferredCount);

    /// Starts from the beginning: no maps, no visits, and none of their saved contents.
    void Init();

    std::optional<std::string> CurrentMap() const;
    /// The save name of the current map's content.
    std::optional<std::string> CurrentMapInstance() const;
    const std::optional<std::string>& CurrentMapOverride() const { return currentMapOverride; }
    void SetCurrentMapOverride(std::optional<std::string> map) { currentMapOverride = std::move(map); }
    bool HasEarlierMapHistory() const { return mapHistoryIndex > 0; }
    bool PlayerIsOnMostRecentMap() const { return static_cast<int>(mapHistory.size()) == mapHistoryIndex + 1; }
    bool TravelMapHistory(int direction);
    void AddMapToHistory(const std::string& mapName);
    std::string GetMapSaveName(const std::string& mapName) const;
    int GetMapVisits(const std::string& mapName) const;
    void IncreaseVisits(const std::string& mapName);

    void AddPortalPair(const std::string& mapSceneName, int32_t startPortal, int32_t endPortal);
    PortalPair GetLastUsedPortalPair(const std::string& mapSceneName) const;
    /// The stored list itself; an empty list that is not stored when the scene has none.
    std::vector<PortalPair>& GetLastUsedPortalPairHistory(const std::string& mapSceneName);

    /// Opens the way on from the node at once, unless the map is changing.
    void QueueLevelCreation(const IdentifiableMapObject& node);
    void HandleQueuedLevelCreation();
    /// Random nodes within reach of `position`, at an end of one of `paths` (of any path when there are none), wake
    /// a second later; those that do not bar the way have their paths opened with this opening.
    static void AutoActivateRandomNodes(const std::vector<MapPath*>* paths, Vec3 position, AdventureMap& map,
                                        std::vector<int32_t>& additionalNodesToOpen);
    void CancelQueuedLevelCreation() { queuedLevelCreationNodeID = queuedPathNodeID = 0; }

    void WillStartLevel(const GameLevel& level, const IdentifiableMapObject& levelNode);
    /// True whenever a level was played; `levelNodeTransform` is then the node that started it, when it still
    /// exists.
    bool HandleLevelPlayed(const LastFinishedLevelInfo* lastFinishedLevel, AdventureMap& map,
                           Ref<Transform>& levelNodeTransform);
    const LevelList& GetNextPlayLevels(int preferredCount);
    void RecreateNextPlayLevels();

    /// The child's quests, saved and loaded right after this state.
    QuestState& GetQuestState() const { return *questState; }
    int LastCoinCount() const { return lastCoinCount; }
    void SetLastCoinCount(int coins) { lastCoinCount = coins; }

    void SaveState();
    void DeleteState();
    void PrintState() const;

    WendraSerializableID GetSerializableID() const override { return WendraSerializableID::AdventureState; }
    Bytes Serialize() override;
    void Deserialize(ByteSpan data) override;

    const std::vector<std::string>& MapHistory() const { return mapHistory; }
    int MapHistoryIndex() const { return mapHistoryIndex; }
    int32_t LastStartedLevelNode() const { return lastStartedLevelNode; }

private:
    void ReadLevels(ByteReader& reader);
    void ReadPortalPairs(ByteReader& reader, int version);
    void DropScenesNoLongerListed();

    static inline std::shared_ptr<AdventureState> instance;

    std::vector<std::string> mapHistory;
    int32_t mapHistoryIndex = 0;
    OrderedMap<std::string, int32_t> mapVisits;
    OrderedMap<std::string, std::vector<PortalPair>> mapPortalPairs;
    std::optional<std::string> currentMapOverride;
    int32_t queuedLevelCreationNodeID = 0;
    int32_t queuedPathNodeID = 0;
    LevelList nextPlayLevels;
    std::optional<std::string> lastStartedLevel;
    int32_t lastStartedLevelNode = 0;
    int lastCoinCount = 0;
    std::shared_ptr<QuestState> questState = std::make_shared<QuestState>();
};

}
