#pragma once

#include "adventuremap/quests/QuestAssets.h"
#include "engine/base/Bytes.h"
#include "engine/base/Enum.h"
#include "engine/base/OrderedMap.h"
#include "engine/scene/Event.h"

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace WendraGame {

class AdventureMap;
struct MapPath;
class QuestObject;
class Transform;

WENDRA_ENUM(QuestPhase, uint8_t, None = 0, ReadyToStart = 1, InProgress = 2, ReadyToTurnIn = 3, Completed = 4,
            NeedToOpenLock = 5);

/// The child's quests: which quest runs on which map visit and how far it is, which quests were finished and when,
/// and the counter that spaces quests out. It decides whether a gate may begin a quest, hands out keys, ends and
/// repairs quests, and keeps itself as one record in the player's progress.
class QuestState {
public:
    static constexpr uint8_t BIN_VERSION = 2;
    static constexpr float LEVEL_NODES_PER_UNIT = 0.08f;
    static constexpr int MAX_LEVEL_NODES_PER_PATH = 8;

    /// The state of one running quest.
    class Quest {
    public:
        QuestPhase CurrentPhase() const { return currentPhase; }
        /// Runs the phase's handling when it changes; raises `questStateChangedEvent` in every case.
        void SetCurrentPhase(QuestPhase phase);
        /// Stores the phase without handling or events, as a loaded record does.
        void RestorePhase(QuestPhase phase) { currentPhase = phase; }

        bool IsKeyCompleted(const std::string& keyID) const;
        bool AreAllKeysCompleted() const;
        void NotifyReadyToStart();
        void NotifyKeyCollected();
        void NotifyAllKeysCollected();
        void NotifyNeedToVisitLock();
        void NotifyQuestCompleted();
        void NotifyQuestObjects(const std::function<void(QuestObject&)>& action) const;
        const QuestKeyInfo* GetQuestKeyInfo(const std::string& keyID) const;
        int32_t GetPathNodeID(int32_t questObjectID) const;
        Ref<SceneObject> SpawnIntro(const Transform& spawner, AdventureMap& map);
        Ref<SceneObject> SpawnQuestObject(const Ref<SceneObject>& original, const Transform& spawner,
                                          AdventureMap& map);
        /// The quest's identifier, also when its asset is gone.
        const std::string& QuestID() const { return asset ? asset->questId : loadedQuestID; }

        void Serialize(ByteWriter& writer) const;
        void Deserialize(ByteReader& reader, int version, const QuestAssets* catalogue);

        const QuestAsset* asset = nullptr;
        Event<> questStateChangedEvent;
        Event<> keyCollectedEvent;
        int32_t questBeginNodeID = 0;
        int32_t introObjectID = 0;
        std::vector<int32_t> questObjectIDs;
        std::vector<int32_t> pathNodeIDs;
        OrderedMap<std::string, bool> keyStates;
        std::vector<std::string> spawnedKeys;
        std::vector<bool> keySpawnQueue;
        std::vector<int32_t> keyLocations;
        int32_t endGateNodeID = 0;

    private:
        void HandleQuestPhaseChanged();

        QuestPhase currentPhase = QuestPhase::None;
        /// The identifier read from a record whose quest the catalogue no longer has.
        std::string loadedQuestID;
    };

    /// One map visit: at most one quest runs on it.
    struct QuestMapState {
        std::shared_ptr<Quest> activeQuest;

        void Serialize(ByteWriter& writer) const;
        void Deserialize(ByteReader& reader, int version, const QuestAssets* catalogue);
    };

    /// Takes the catalogue of the map module when there is one.
    QuestState();
    explicit QuestState(std::shared_ptr<const QuestAssets> catalogue);

    QuestMapState& CurrentMapQuests();
    Quest* ActiveQuest();
    /// The same, for a listener that must outlive the quest safely.
    std::shared_ptr<Quest> ActiveQuestShared();
    bool HasActiveQuest() { return ActiveQuest() != nullptr; }

    bool QueryQuestAvailable(const QuestTrigger& trigger, bool willCreateQuest = false,
                             std::set<int32_t>* availableKeys = nullptr, std::set<int32_t>* availableGates = nullptr);
    bool BeginQuest(QuestTrigger& trigger);
    const QuestKeyInfo* GetNextKey(const QuestTrigger& trigger);
    bool WillSpawnKeyHere(const QuestTrigger& trigger);
    bool GetLock(const QuestTrigger& trigger);
    /// Says the completion text with `questObject` on the right, then completes the active quest.
    void EndQuest(Ref<SceneObject> questObject);
    void CheckForBrokenQuests();
    void DeleteQuestDataForMap(const std::string& mapInstance) { mapQuests.erase(mapInstance); }
    static void DisplayQuestText(std::optional<std::string> text, Ref<SceneObject> left, Ref<SceneObject> right,
                                 DefaultDelegate onEnd);
    bool HaveCompletedQuest(const std::string& questID) const { return completedQuestTimes.contains(questID); }
    int GetCompletedQuestCount() const { return static_cast<int>(completedQuestTimes.size()); }
    void SaveState();
    void LoadState();
    void PrintState() const;
    static void Log(const std::string& message);

    std::set<int32_t> TraceQuestEndGates(AdventureMap& map, int32_t node, const std::vector<MapPath*>& nodePaths,
                                         std::set<const MapPath*>& checked, bool keyFound, int32_t startNode);
    std::set<int32_t> TraceQuestKeys(AdventureMap& map, int32_t node, const std::vector<MapPath*>& nodePaths,
                                     std::set<const MapPath*>& checked);

    /// For the record and its tests.
    Bytes Serialize() const;
    void Deserialize(ByteSpan bytes);

    const QuestAssets* Catalogue() const { return questAssets.get(); }
    int QuestRegionCounter() const { return questRegionCounter; }
    const OrderedMap<std::string, int64_t>& CompletedQuestTimes() const { return completedQuestTimes; }

    Event<> questBeginEvent;
    Event<> questEndEvent;

private:
    void CompleteQuest(const std::string& mapInstance);
    const QuestChooser* Chooser() const;

    OrderedMap<std::string, QuestMapState> mapQuests;
    OrderedMap<std::string, int64_t> completedQuestTimes;
    int32_t questRegionCounter = 0;
    std::shared_ptr<const QuestAssets> questAssets;
    std::vector<const QuestAsset*> potentialQuests;
    std::set<int32_t> freeKeys;
    std::set<int32_t> freeGates;
    std::vector<int32_t> freeGatesList;
    QuestMapState detachedEntry;
};

}
