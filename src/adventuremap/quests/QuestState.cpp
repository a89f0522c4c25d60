/*
 * Runs the quests of an adventure map: finds out whether one can be offered, begins it, hands out
 * its keys, ends it, and saves and loads the state. QueryQuestAvailable walks the map's path graph
 * for free key places and an end gate and leaves its candidates in potentialQuests, from which
 * BeginQuest then picks. The running quest is held per map instance in mapQuests, and its phase
 * changes are passed on as events to the quest objects spawned on the map. EndQuest shows the
 * closing text first, and CompleteQuest then cleans up the map and opens the way on.
 */
#include "adventuremap/quests/QuestState.h"

#include "adventuremap/AdventureMap.h"
#include "adventuremap/AdventureMapLevelSelector.h"
#include "adventuremap/AdventureState.h"
#include "adventuremap/MapDecoration.h"
#include "adventuremap/MapNodes.h"
#include "adventuremap/MapPaths.h"
#include "adventuremap/MapSerialization.h"
#include "adventuremap/quests/Banners.h"
#include "adventuremap/quests/QuestObjects.h"
#include "adventuremap/quests/QuestTexts.h"
#include "adventuremap/spawns/RandomSpawns.h"
#include "core/run/ErrorLog.h"
#include "engine/base/DateTime.h"
#include "engine/base/Exceptions.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Text.h"
#include "engine/scene/SceneObject.h"
#include "player/Player.h"
#include "player/PlayerHandler.h"
#include "player/records/PlayedLevels.h"
#include "player/records/PlayerProgress.h"
#include "shell/settings/GameSettings.h"
#include "shell/watchers/Watchers.h"

#include <algorithm>

namespace WendraGame {

namespace {

// Null without a current player, which SaveState takes as nothing to do and LoadState as nothing
// stored.
PlayerProgress* CurrentProgress() {
    const Shared<Player>& player = PlayerHandler::CurrentPlayer();
    return player ? player->progress().get() : nullptr;
}

// False without a player as well as for test players, so neither sends quest events.
bool ReportsAnalytics() {
    const Shared<Player>& player = PlayerHandler::CurrentPlayer();
    return player && !player->IsTestPlayer();
}

// Used for log messages: the values 3 and 7 become "3|7".
std::string Joined(const std::vector<int32_t>& values) {
    std::vector<std::string> texts;
    for (const int32_t value : values)
        texts.push_back(std::to_string(value));
    return Text::Join("|", texts);
}

std::string Joined(const std::vector<bool>& values) {
    std::vector<std::string> texts;
    for (const bool value : values)
        texts.push_back(value ? "True" : "False");
    return Text::Join("|", texts);
}

std::shared_ptr<const QuestAssets> ModuleCatalogue() {
    const AdventureMapLevelSelector* module = AdventureMapLevelSelector::Instance();
    return module ? module->questAssets : nullptr;
}

// An ID of 0 stands for no object throughout the quest data, so it gives an empty reference
// without a search, as does an ID the map no longer knows.
Ref<SceneObject> MapObject(int32_t id) {
    const AdventureMap* map = AdventureMap::Instance();
    if (!map || id == 0) return {};
    const Ref<IdentifiableMapObject> found = map->FindMapObjectByID(id);
    return found ? found->sceneObject : nullptr;
}

// Takes the object out of the map's own records by its ID, then destroys the scene object. Without
// a map the object is still destroyed.
void DeleteFromMap(const Ref<SceneObject>& object, int32_t id) {
    if (AdventureMap* map = AdventureMap::Instance()) map->DeleteMapObject(id);
    Destroy(object);
}

/// The far node of a path that a walk of the path graph goes on to: none where the walk stops, at a node that is
/// neither empty nor random. The path counts as walked.
Ref<MapNode> NextOnTheWalk(const MapPath& path, int32_t node, std::set<const MapPath*>& checked) {
    // Marked before the far node is judged, so that a path on which the walk stops is not tried
    // again from another node. This is also what ends the recursion when paths form a loop.
    checked.insert(&path);
    const Ref<MapNode> far = path.fromID == node ? path.to : path.from;
    if (!far)
        throw NullReferenceException("Found null-node in a path! Check paths in path manager; offending path is " +
                                     path.ToString());
    const NodeType type = far->Type();
    return type == NodeType::EmptyNode || type == NodeType::RandomNode ? far : nullptr;
}

// Creates level nodes along the paths of the given node, within the two limits of QuestState, so
// that the player can go on from there. It does nothing without a map or a path manager.
void OpenWayOn(int32_t nodeID) {
    AdventureMap* map = AdventureMap::Instance();
    if (!map) return;
    if (const Ref<MapPathManager> paths = map->GetComponent<MapPathManager>())
        paths->CreateLevelNodes(nodeID, QuestState::LEVEL_NODES_PER_UNIT, QuestState::MAX_LEVEL_NODES_PER_PATH);
}

}

// The quest.

void QuestState::Quest::SetCurrentPhase(QuestPhase phase) {
    const bool changed = phase != currentPhase;
    // Stored before the handler runs, because the handler and its listeners read the phase from
    // here. Setting the same phase again skips the handler but still raises
    // questStateChangedEvent.
    currentPhase = phase;
    if (changed) HandleQuestPhaseChanged();
    questStateChangedEvent.Raise();
}

void QuestState::Quest::HandleQuestPhaseChanged() {
    // Without a map there are no quest objects to tell, and the log entry and analytics are left
    // out too; the new phase itself stays set.
    if (!AdventureMap::HasInstance()) return;
    QuestState::Log(fmt::format("<color=yellow> QUEST PHASE CHANGED --> {}</color>", EnumName(currentPhase)));
    const std::string assetName = asset ? asset->name : "";
    switch (currentPhase) {
    case QuestPhase::ReadyToStart:
        NotifyReadyToStart();
        if (ReportsAnalytics()) AnalyticsHelper::CustomEvent("questStarted", {{"name", assetName}});
        break;
    case QuestPhase::ReadyToTurnIn: NotifyAllKeysCollected(); break;
    case QuestPhase::Completed: {
        NotifyQuestCompleted();
        // The count is read after the objects were notified. CompleteQuest records the completion
        // time before it sets this phase, so the finished quest is already on record here.
        const AdventureState* state = AdventureState::Instance();
        const int count = state ? state->GetQuestState().GetCompletedQuestCount() : 0;
        if (ReportsAnalytics())
            AnalyticsHelper::CustomEvent("questFinished", {{"name", assetName}, {"number", std::to_string(count)}});
        break;
    }
    case QuestPhase::NeedToOpenLock: NotifyNeedToVisitLock(); break;
    default: break;
    }
}

// A key that has no entry in keyStates counts as not completed, the same as one stored as false.
bool QuestState::Quest::IsKeyCompleted(const std::string& keyID) const {
    const bool* done = keyStates.TryGet(keyID);
    return done && *done;
}

// True for a quest without an asset or without keys, since there is then nothing left to collect.
bool QuestState::Quest::AreAllKeysCompleted() const {
    if (!asset) return true;
    return std::ranges::all_of(asset->questKeys, [&](const QuestKeyInfo& key) { return IsKeyCompleted(key.keyID); });
}

// The common path of all the Notify methods: it looks up each stored ID on the map and runs the
// action on its QuestObject. IDs whose object is gone or has no such script are passed over.
void QuestState::Quest::NotifyQuestObjects(const std::function<void(QuestObject&)>& action) const {
    if (!AdventureMap::HasInstance()) return;
    // A copy: a listener may spawn or remove quest objects.
    const std::vector<int32_t> ids = questObjectIDs;
    // Each object is looked up just before its turn, so one that an earlier listener removed from
    // the map is skipped. One that a listener spawns is not in the copy and misses this round.
    for (const int32_t id : ids)
        if (const Ref<SceneObject> object = MapObject(id))
            if (const Ref<QuestObject> quest = object->GetComponent<QuestObject>()) action(*quest);
}

void QuestState::Quest::NotifyReadyToStart() {
    NotifyQuestObjects([](QuestObject& object) { object.onQuestReadyToStart.Raise(); });
}

// Unlike the other notifications this one is not tied to a phase, so HandleQuestPhaseChanged does
// not call it. The objects hear of the key before the quest's own listeners do.
void QuestState::Quest::NotifyKeyCollected() {
    NotifyQuestObjects([](QuestObject& object) { object.onKeyCollected.Raise(); });
    keyCollectedEvent.Raise();
}

void QuestState::Quest::NotifyAllKeysCollected() {
    NotifyQuestObjects([](QuestObject& object) { object.onAllKeysCollected.Raise(); });
}

void QuestState::Quest::NotifyNeedToVisitLock() {
    NotifyQuestObjects([](QuestObject& object) { object.onNeedToOpenLock.Raise(); });
}

void QuestState::Quest::NotifyQuestCompleted() {
    NotifyQuestObjects([](QuestObject& object) { object.onQuestCompleted.Raise(); });
}

const QuestKeyInfo* QuestState::Quest::GetQuestKeyInfo(const std::string& keyID) const {
    return asset ? asset->GetQuestKeyInfo(keyID) : nullptr;
}

// questObjectIDs and pathNodeIDs run in parallel: the object at index 2 was spawned at the node at
// index 2. The result is 0 for an unknown object, and the first match counts if an ID occurs
// twice.
int32_t QuestState::Quest::GetPathNodeID(int32_t questObjectID) const {
    const auto found = std::ranges::find(questObjectIDs, questObjectID);
    if (found == questObjectIDs.end()) return 0;
    const size_t index = static_cast<size_t>(found - questObjectIDs.begin());
    return index < pathNodeIDs.size() ? pathNodeIDs[index] : 0;
}

// Remembers the intro's map ID in introObjectID if it has one; otherwise the former value stays.
// The result is empty when the quest has no asset.
Ref<SceneObject> QuestState::Quest::SpawnIntro(const Transform& spawner, AdventureMap& map) {
    if (!asset) return {};
    const Ref<SceneObject> intro = SpawnQuestObject(asset->questIntroTemplate, spawner, map);
    if (const Ref<IdentifiableMapObject> identity = intro ? intro->GetComponent<IdentifiableMapObject>() : nullptr)
        introObjectID = identity->mapObjectID;
    return intro;
}

// Places a copy of the template at the spawner and enters it in the quest's lists. The template
// must be set, since its placement is worked out from it before the copy exists.
Ref<SceneObject> QuestState::Quest::SpawnQuestObject(const Ref<SceneObject>& original, const Transform& spawner,
                                                     AdventureMap& map) {
    const Vec3 position = PlaceOnTerrain::SpawnPoint(spawner.Position(), *original);
    const Ref<SceneObject> object = DynamicMapObject::InstantiateTemplate(original, &map);
    if (map.levelNodesHolder) object->SetParent(map.levelNodesHolder->sceneObject, Keep::LocalPose);
    // Set after the parent: changing the parent with the local pose kept can move the object in
    // the world, which would undo a position set earlier.
    object->transform->SetPosition(position);
    const Ref<IdentifiableMapObject> spawnerIdentity = spawner.GetComponent<IdentifiableMapObject>();
    const int32_t spawnerID = spawnerIdentity ? spawnerIdentity->mapObjectID : 0;
    if (const Ref<QuestObject> quest = object->GetComponent<QuestObject>()) {
        quest->QuestID = QuestID();
        quest->QuestPathNodeID = spawnerID;
    } else {
        Log::Error("Quest object '{}' needs to have QuestObject-script!", original->name);
    }
    const Ref<IdentifiableMapObject> identity = object->GetComponent<IdentifiableMapObject>();
    // Both lists grow together, also when an ID is missing, or GetPathNodeID would pair objects
    // with the wrong nodes. An object without an identity is entered as 0, which MapObject does
    // not find, so CheckForBrokenQuests takes it for missing.
    pathNodeIDs.push_back(spawnerID);
    questObjectIDs.push_back(identity ? identity->mapObjectID : 0);
    return object;
}

// The fields carry no names or lengths of their own, so their order and widths must match
// Deserialize exactly. A change here needs the same change there and a way to tell older data
// apart by version.
void QuestState::Quest::Serialize(ByteWriter& writer) const {
    writer.WriteString(QuestID());
    writer.WriteByte(static_cast<uint8_t>(currentPhase));
    writer.WriteInt32(questBeginNodeID);
    writer.WriteInt32(introObjectID);
    MapSerialization::WriteIntList(writer, questObjectIDs);
    MapSerialization::WriteIntList(writer, pathNodeIDs);
    writer.WriteUInt16(static_cast<uint16_t>(keyStates.size()));
    for (const auto& [key, collected] : keyStates) {
        writer.WriteString(key);
        writer.WriteBool(collected);
    }
    MapSerialization::WriteStringList(writer, spawnedKeys);
    MapSerialization::WriteBoolList(writer, keySpawnQueue);
    writer.WriteInt32(endGateNodeID);
    MapSerialization::WriteIntList(writer, keyLocations);
}

void QuestState::Quest::Deserialize(ByteReader& reader, int, const QuestAssets* catalogue) {
    loadedQuestID = reader.ReadString();
    asset = nullptr;
    // A failed lookup must not stop the reading: the remaining fields still have to be consumed,
    // or the next map's entry would be read from the wrong position. The quest is kept without an
    // asset, and CheckForBrokenQuests aborts it later.
    try {
        asset = catalogue ? catalogue->GetQuestAsset(loadedQuestID) : nullptr;
    } catch (const std::exception& exception) {
        Log::Error("{}", exception.what());
    }
    // Reached both when the lookup threw and when there is no catalogue or no match, so a lookup
    // that throws leaves two log entries.
    if (!asset) Log::Error("Didn't find quest asset with ID {}", loadedQuestID);
    currentPhase = static_cast<QuestPhase>(reader.ReadByte());
    questBeginNodeID = reader.ReadInt32();
    introObjectID = reader.ReadInt32();
    questObjectIDs = MapSerialization::ReadIntList(reader);
    pathNodeIDs = MapSerialization::ReadIntList(reader);
    const uint16_t keys = reader.ReadUInt16();
    // Cleared because the entries are added one by one, while the lists around it are replaced as
    // a whole.
    keyStates.clear();
    for (uint16_t i = 0; i < keys; ++i) {
        const std::string key = reader.ReadString();
        keyStates.insert_or_assign(key, reader.ReadBool());
    }
    spawnedKeys = MapSerialization::ReadStringList(reader);
    keySpawnQueue = MapSerialization::ReadBoolList(reader);
    endGateNodeID = reader.ReadInt32();
    keyLocations = MapSerialization::ReadIntList(reader);
}

// A flag goes first, so a map without an active quest takes up just that flag and Deserialize
// knows whether a quest follows.
void QuestState::QuestMapState::Serialize(ByteWriter& writer) const {
    writer.WriteBool(activeQuest != nullptr);
    if (activeQuest) activeQuest->Serialize(writer);
}

void QuestState::QuestMapState::Deserialize(ByteReader& reader, int version, const QuestAssets* catalogue) {
    activeQuest.reset();
    if (!reader.ReadBool()) return;
    // Stored in activeQuest only once it is read in full. If the data breaks off, the exception
    // leaves this entry without a quest instead of with a half-read one.
    auto quest = std::make_shared<Quest>();
    quest->Deserialize(reader, version, catalogue);
    activeQuest = std::move(quest);
}

// The state.

QuestState::QuestState() : QuestState(ModuleCatalogue()) {}

// The state can exist without a catalogue: QueryQuestAvailable then offers nothing, and loaded
// quests have no asset. This is reported as an error only if a level selector is there that could
// have supplied one.
QuestState::QuestState(std::shared_ptr<const QuestAssets> catalogue) : questAssets(std::move(catalogue)) {
    if (!questAssets && AdventureMapLevelSelector::HasInstance()) Log::Error("Didn't find quest assets!");
}

void QuestState::Log(const std::string& message) {
    ErrorLog::LogWithoutConsole(message);
}

// Gives the entry for the current map instance to write to, and adds one if the map has none yet.
// To merely look for a quest use ActiveQuest, which adds nothing.
QuestState::QuestMapState& QuestState::CurrentMapQuests() {
    const AdventureState* state = AdventureState::Instance();
    const std::optional<std::string> instance = state ? state->CurrentMapInstance() : std::nullopt;
    if (!instance) {
        Log::Error("No current map instance, quests will not work properly!");
        // Emptied on each such call, so a quest written here without a map instance does not turn
        // up again later. Callers still get a valid reference.
        detachedEntry = {};
        return detachedEntry;
    }
    return mapQuests[*instance];
}

// The pointer is valid as long as something holds the quest. Code that raises events or may end
// the quest should hold the result of ActiveQuestShared instead, as CompleteQuest holds its own
// shared copy.
QuestState::Quest* QuestState::ActiveQuest() {
    return ActiveQuestShared().get();
}

std::shared_ptr<QuestState::Quest> QuestState::ActiveQuestShared() {
    const AdventureState* state = AdventureState::Instance();
    if (!AdventureMap::HasInstance() || !state) return nullptr;
    const std::optional<std::string> instance = state->CurrentMapInstance();
    if (!instance) return nullptr;
    const QuestMapState* entry = mapQuests.TryGet(*instance);
    return entry ? entry->activeQuest : nullptr;
}

// The chooser from the settings if one is set, otherwise a shared default, so the result is not
// null. The caller does not own it.
const QuestChooser* QuestState::Chooser() const {
    static const BaseQuestChooser base;
    return GameSettings::adventureMapSettings.questChooser ? GameSettings::adventureMapSettings.questChooser.get()
                                                           : &base;
}

// Tells whether a quest could begin at this trigger and leaves the candidates in potentialQuests.
// With willCreateQuest it also advances the region counter, writes the found keys and gates to the
// output sets and insists on exactly one gate. Without it the counter and the sets stay untouched,
// but potentialQuests may still be rewritten.
bool QuestState::QueryQuestAvailable(const QuestTrigger& trigger, bool willCreateQuest,
                                     std::set<int32_t>* availableKeys, std::set<int32_t>* availableGates) {
    const AdventureMapSettings& settings = GameSettings::adventureMapSettings;
    // Nothing is offered during a scene change, and this comes before the counter so that such a
    // call does not use up a region.
    if (!settings.EnableQuests || AdventureMapLevelSelector::MapSceneIsChanging) return false;
    const Shared<Player>& player = PlayerHandler::CurrentPlayer();
    if (player && settings.RequireLevelsPlayedBeforeQuests > 0 && player->playedLevels() &&
        player->playedLevels()->GetTimesPassed() < settings.RequireLevelsPlayedBeforeQuests)
        return false;
    // The old value decides, and the advance happens before the later checks, so a region counts
    // even if no quest fits it. With an interval of 3, the counter values 0, 3 and 6 may offer a
    // quest, while 1, 2, 4 and 5 are skipped.
    const int32_t counter = questRegionCounter;
    if (willCreateQuest) {
        questRegionCounter = counter + 1;
        Log(fmt::format("<color=orange>QUEST REGION increasing to: {}</color>", counter + 1));
    }
    // An interval below 1 would divide by zero: every region may then offer a quest.
    const int interval = std::max(settings.QuestSpawnInterval, 1);
    if (counter % interval != 0) {
        Log(fmt::format("Skipping quest region this time, counter: {}", counter));
        return false;
    }
    if (!questAssets) return false;
    AdventureMap* map = AdventureMap::Instance();
    if (!map) return false;
    const Ref<MapPathManager> paths = map->GetComponent<MapPathManager>();
    if (!paths) return false;
    const int32_t node = trigger.MapObjectID();
    std::vector<MapPath*> nodePaths;
    std::set<const MapPath*> checked;
    std::set<int32_t> gates;
    // A trigger paired with a gate uses that gate without a search, and an already used gate rules
    // the quest out. Other triggers have to find their gates by walking the paths.
    if (trigger.questGatePair) {
        if (trigger.questGatePair->TriggerUsed) return false;
        gates.insert(trigger.questGatePair->MapObjectID());
    } else {
        nodePaths = paths->GetAllPathsForNode(node);
        gates = TraceQuestEndGates(*map, node, nodePaths, checked, false, 0);
        // The gate walk has marked its paths as walked. Without clearing the set, the key walk
        // below would skip them and find no keys there.
        checked.clear();
    }
    // Still empty when the gate came from the pair, as that branch did not fetch the paths.
    if (nodePaths.empty()) nodePaths = paths->GetAllPathsForNode(node);
    const std::set<int32_t> keys = TraceQuestKeys(*map, node, nodePaths, checked);
    Log(fmt::format("FOUND {} free keys, and {} gates.", keys.size(), gates.size()));
    if (willCreateQuest) {
        // Handed out before the gate count is checked, so the caller's sets are filled even when
        // the query then fails.
        if (availableGates) *availableGates = gates;
        if (availableKeys) *availableKeys = keys;
        if (gates.empty()) {
            Log::Error("No end gate found!");
            return false;
        }
        if (gates.size() > 1) {
            Log::Error("Too many end gates found, check map path structure! Gates:");
            for (const int32_t gate : gates)
                Log::Warning(" - gate ID {}", gate);
            return false;
        }
    }
    questAssets->GetQuestAssetsAsList(potentialQuests);
    // Runs backwards so that erasing an entry does not shift those still to be checked. With 2
    // free keys, a quest that needs 3 is dropped and one that needs 2 stays. The missing-gate test
    // matters for plain queries, since a creating call has already returned without a gate.
    for (int i = static_cast<int>(potentialQuests.size()) - 1; i >= 0; --i) {
        const QuestAsset& quest = *potentialQuests[static_cast<size_t>(i)];
        if (quest.KeyCount() > static_cast<int>(keys.size()) || (quest.lockMustBeVisited && gates.empty()))
            potentialQuests.erase(potentialQuests.begin() + i);
    }
    if (!potentialQuests.empty()) {
        CurrentMapQuests();
        std::erase_if(potentialQuests, [&](const QuestAsset* quest) { return HaveCompletedQuest(quest->questId); });
    }
    // The chooser can turn down the whole list, in which case no quest is available even though
    // some would fit.
    if (!potentialQuests.empty() && !Chooser()->ChooseQuest(potentialQuests)) return false;
    return !potentialQuests.empty();
}

// Walks the path graph depth first and collects the unused gates that lie behind at least one
// unused key place. From start S over key place K and empty node E to gate G, K sets keyFound and
// G is found; over E alone, G is not. A startNode of 0 marks the outermost call, whose node then
// serves as the start.
std::set<int32_t> QuestState::TraceQuestEndGates(AdventureMap& map, int32_t node,
                                                 const std::vector<MapPath*>& nodePaths,
                                                 std::set<const MapPath*>& checked, bool keyFound, int32_t startNode) {
    std::set<int32_t> found;
    const int32_t start = startNode == 0 ? node : startNode;
    const Ref<MapPathManager> paths = map.GetComponent<MapPathManager>();
    for (MapPath* path : nodePaths) {
        if (checked.contains(path)) continue;
        // A path that touches the start opens a new branch, and key places passed on an earlier
        // branch do not count for it.
        if (path->Touches(start)) keyFound = false;
        const Ref<MapNode> far = NextOnTheWalk(*path, node, checked);
        if (!far) continue;
        const NodeType type = far->Type();
        if (type == NodeType::RandomNode)
            if (const Ref<QuestTrigger> trigger = far->GetComponent<QuestTrigger>()) {
                // A gate ends its branch whether or not it is accepted, so nothing behind it is
                // searched.
                if (trigger->TriggerType() == QuestTriggerType::QuestGate) {
                    if (!trigger->TriggerUsed && keyFound) found.insert(far->mapObjectID);
                    continue;
                }
                if (!trigger->TriggerUsed) keyFound = true;
            }
        const std::vector<MapPath*> farPaths = paths->GetAllPathsForNode(far->mapObjectID);
        // The path just walked is among these, so a node with fewer than two has no way on.
        if (farPaths.size() >= 2)
            found.merge(TraceQuestEndGates(map, far->mapObjectID, farPaths, checked, keyFound, start));
    }
    return found;
}

// Walks like TraceQuestEndGates but collects the unused key places. A used one is left out of the
// result, yet the walk continues past it; a gate ends the branch.
std::set<int32_t> QuestState::TraceQuestKeys(AdventureMap& map, int32_t node, const std::vector<MapPath*>& nodePaths,
                                             std::set<const MapPath*>& checked) {
    std::set<int32_t> found;
    const Ref<MapPathManager> paths = map.GetComponent<MapPathManager>();
    for (MapPath* path : nodePaths) {
        if (checked.contains(path)) continue;
        const Ref<MapNode> far = NextOnTheWalk(*path, node, checked);
        if (!far) continue;
        const NodeType type = far->Type();
        if (type == NodeType::RandomNode)
            if (const Ref<QuestTrigger> trigger = far->GetComponent<QuestTrigger>()) {
                if (trigger->TriggerType() == QuestTriggerType::QuestGate) continue;
                if (!trigger->TriggerUsed) found.insert(far->mapObjectID);
            }
        const std::vector<MapPath*> farPaths = paths->GetAllPathsForNode(far->mapObjectID);
        if (farPaths.size() > 1) found.merge(TraceQuestKeys(map, far->mapObjectID, farPaths, checked));
    }
    return found;
}

// Starts a quest at the trigger and returns whether one began. It relies on QueryQuestAvailable
// having just filled potentialQuests, freeKeys and freeGates.
bool QuestState::BeginQuest(QuestTrigger& trigger) {
    if (!QueryQuestAvailable(trigger, true, &freeKeys, &freeGates)) {
        // The paired gate is spent along with the refused region, so a later query through this
        // pair finds it used and returns false.
        if (trigger.questGatePair) trigger.questGatePair->TriggerUsed = true;
        return false;
    }
    Log(fmt::format("POTENTIAL QUESTS:\nFree keys: {}, gates: {}", freeKeys.size(), freeGates.size()));
    QuestMapState& entry = CurrentMapQuests();
    freeGatesList.assign(freeGates.begin(), freeGates.end());
    if (potentialQuests.size() > 1) {
        // Shuffling before a stable sort gives random order among equal priorities only. With
        // priorities 1, 0, 1 the 0 comes first and the other two follow in either order.
        Random::Shuffle(potentialQuests);
        std::ranges::stable_sort(potentialQuests, {}, &QuestAsset::questPriority);
        std::string list;
        for (const QuestAsset* quest : potentialQuests)
            list += quest->questId + "\n";
        Log::Info("{}", list);
    }
    const QuestAsset* chosen = potentialQuests.empty() ? nullptr : Chooser()->ChooseQuest(potentialQuests);
    if (!chosen || !chosen->VerifyAssets()) return false;
    auto quest = std::make_shared<Quest>();
    quest->asset = chosen;
    quest->questBeginNodeID = trigger.MapObjectID();
    // The query accepts exactly one gate when a quest is to be created, so the first entry is that
    // gate.
    quest->endGateNodeID = freeGatesList.empty() ? 0 : freeGatesList.front();
    quest->keyLocations.assign(freeKeys.begin(), freeKeys.end());
    // Made active before the phase is set, so that listeners of the phase change already find this
    // quest through ActiveQuest.
    entry.activeQuest = quest;
    quest->SetCurrentPhase(QuestPhase::ReadyToStart);
    quest->keySpawnQueue.clear();
    // One flag per key location, as many of them true as the quest has keys: 4 locations and 2
    // keys give true, true, false, false, which the shuffle then spreads. The query made sure that
    // there are at least as many locations as keys.
    for (size_t i = 0; i < quest->keyLocations.size(); ++i)
        quest->keySpawnQueue.push_back(static_cast<int>(i) < chosen->KeyCount());
    Random::Shuffle(quest->keySpawnQueue);
    questBeginEvent.Raise();
    const AdventureState* state = AdventureState::Instance();
    Log::Info("QUEST STARTED: {} in {}", chosen->questId, state ? state->CurrentMapInstance().value_or("") : "");
    return true;
}

// Looks up the trigger's place in keyLocations and reads the flag at the same index of
// keySpawnQueue. It changes nothing, so it can be asked repeatedly; GetNextKey is what uses up a
// key.
bool QuestState::WillSpawnKeyHere(const QuestTrigger& trigger) {
    const Quest* quest = ActiveQuest();
    if (!quest || !quest->asset || quest->asset->KeyCount() == 0 || quest->keyLocations.empty()) return false;
    const auto found = std::ranges::find(quest->keyLocations, trigger.MapObjectID());
    if (found == quest->keyLocations.end()) return false;
    const size_t index = static_cast<size_t>(found - quest->keyLocations.begin());
    if (index >= quest->keySpawnQueue.size()) {
        Log::Error("Error in quest key spawning? keyLocationIndex:{}, trigger ID:{}, quest:{}, key locations:{}, key "
                   "spawn queue:{}",
                   index, trigger.MapObjectID(), quest->QuestID(), Joined(quest->keyLocations),
                   Joined(quest->keySpawnQueue));
        return false;
    }
    return quest->keySpawnQueue[index];
}

// Picks a key for this trigger and at once records it as spawned. Each successful call uses up a
// key, so call it only when the key will really be placed.
const QuestKeyInfo* QuestState::GetNextKey(const QuestTrigger& trigger) {
    Quest* quest = ActiveQuest();
    if (!quest || !quest->asset) return nullptr;
    if (static_cast<int>(quest->spawnedKeys.size()) >= quest->asset->KeyCount() || !WillSpawnKeyHere(trigger))
        return nullptr;
    std::vector<std::string> left;
    // Collected in the asset's order, so without randomKeyOrder the first key not yet spawned
    // comes next.
    for (const QuestKeyInfo& key : quest->asset->questKeys)
        if (std::ranges::find(quest->spawnedKeys, key.keyID) == quest->spawnedKeys.end()) left.push_back(key.keyID);
    if (left.empty()) {
        Log::Warning("No unspawned keys left?");
        return nullptr;
    }
    if (quest->asset->randomKeyOrder) Random::Shuffle(left);
    const QuestKeyInfo* key = quest->GetQuestKeyInfo(left.front());
    quest->spawnedKeys.push_back(left.front());
    return key;
}

// Checks only that the active quest has a lock template; the trigger plays no part in the answer.
bool QuestState::GetLock(const QuestTrigger&) {
    const Quest* quest = ActiveQuest();
    if (quest && quest->asset && quest->asset->questLockTemplate) return true;
    Log::Error("Quest {} has no lock template set!", quest && quest->asset ? quest->asset->name : "(none)");
    return false;
}

void QuestState::EndQuest(Ref<SceneObject> questObject) {
    Quest* quest = ActiveQuest();
    if (!quest) return;
    if (quest->asset && quest->asset->lockMustBeVisited) {
        // A quest that needs its lock but ends with the gate still unused activates the gate's
        // node now, before the closing text is shown and the quest is completed.
        if (const Ref<SceneObject> gate = MapObject(quest->endGateNodeID)) {
            const Ref<QuestTrigger> trigger = gate->GetComponentInChildren<QuestTrigger>(Inactive::Include);
            if (!trigger) {
                Log::Warning("Didn't find QuestTrigger in end gate object {}", gate->name);
            } else if (trigger->TriggerType() == QuestTriggerType::QuestGate && !trigger->TriggerUsed) {
                Log("Force quest lock to spawn..");
                if (const Ref<MapRandomNode> node = gate->GetComponent<MapRandomNode>()) node->OnActivate();
            }
        }
    }
    const AdventureState* state = AdventureState::Instance();
    // The map is remembered by name because completion waits for the end of the talk.
    // CompleteQuest then finishes the quest on the map where it ended, even if another one is
    // current by then.
    const std::string mapInstance = state ? state->CurrentMapInstance().value_or("") : "";
    const std::optional<std::string> text = quest->asset ? quest->asset->GetCompletionText() : std::nullopt;
    DisplayQuestText(text, {}, questObject, [this, mapInstance] { CompleteQuest(mapInstance); });
}

void QuestState::CompleteQuest(const std::string& mapInstance) {
    QuestMapState* entry = mapQuests.TryGet(mapInstance);
    // A second call for the same map finds no active quest and does nothing, so two finished talks
    // do not complete the quest twice.
    if (!entry || !entry->activeQuest) return;
    // Holds the quest until the end of the method, since listeners run in between and the entry
    // lets go of it further down.
    const std::shared_ptr<Quest> quest = entry->activeQuest;
    completedQuestTimes.insert_or_assign(quest->QuestID(), DateTime::UtcNow().ticks);
    // Set while the quest objects are still on the map, so that their onQuestCompleted events can
    // run before the objects are deleted below.
    quest->SetCurrentPhase(QuestPhase::Completed);
    Log::Info("QUEST COMPLETED: {}", quest->QuestID());
    // Covers all the key locations, including those where no key was spawned. TraceQuestKeys skips
    // used triggers, so a later quest cannot count these places again.
    for (const int32_t place : quest->keyLocations)
        if (const Ref<SceneObject> object = MapObject(place))
            if (const Ref<QuestTrigger> trigger = object->GetComponent<QuestTrigger>()) {
                Log("Marking key location used: " + object->name);
                trigger->TriggerUsed = true;
            }
    std::vector<int32_t> toOpen;
    const auto add = [&](int32_t id) {
        if (std::ranges::find(toOpen, id) == toOpen.end()) toOpen.push_back(id);
    };
    // Opens the nodes of locks and of objects already gone, then the one where the quest began.
    // With the intro at node 10, a vanished key at 11 and the lock at 12, the order is 11, 12, 10.
    // The node of any other object still present is not added on its account.
    for (const int32_t id : quest->questObjectIDs) {
        const int32_t pathNode = quest->GetPathNodeID(id);
        const Ref<SceneObject> object = MapObject(id);
        if (!object) {
            add(pathNode);
            continue;
        }
        // Checked before the object may be deleted, and also for a lock that stays, so the way
        // past the lock opens in both cases.
        if (object->GetComponent<QuestLockObject>()) add(pathNode);
        const Ref<QuestObject> questObject = object->GetComponent<QuestObject>();
        if (questObject && questObject->persistAfterQuestCompletion) {
            questObject->QuestCompleted = true;
            Log(" -- leaving quest object " + object->name);
        } else {
            Log(" -- deleting " + object->name);
            DeleteFromMap(object, id);
        }
    }
    add(quest->questBeginNodeID);
    for (const int32_t node : toOpen) {
        Log(fmt::format(" -- opening node {}", node));
        OpenWayOn(node);
    }
    // Follows the deletions and the new level nodes, so that the navigation mesh is built for the
    // changed map.
    if (AdventureMap* map = AdventureMap::Instance())
        if (const Ref<MapPathManager> paths = map->GetComponent<MapPathManager>()) paths->BakeNavMesh(0.1f);
    if (quest->asset && quest->asset->showCompletionBanner)
        QuestCompletionBanner::Open(quest->asset->delayCompletionBanner, quest->asset->rewardType);
    // Released before questEndEvent, so listeners see the map without an active quest and could
    // begin a new one.
    entry->activeQuest.reset();
    questEndEvent.Raise();
}

// Aborts the active quest if its asset or templates are missing, or if one of its objects is gone
// or in error. The quest is not recorded as completed and raises no questEndEvent, so the record
// does not bar it from being offered again.
void QuestState::CheckForBrokenQuests() {
    Quest* quest = ActiveQuest();
    if (!quest) return;
    bool broken = !quest->asset;
    if (!broken && !quest->asset->VerifyAssets()) {
        Log::Warning("Quest {} template references are not valid!", quest->QuestID());
        broken = true;
    }
    // The first bad object is enough; the loop stops there because the whole quest is given up
    // anyway.
    if (!broken)
        for (const int32_t id : quest->questObjectIDs) {
            const Ref<SceneObject> object = MapObject(id);
            if (!object) {
                Log::Warning("Quest {} object with ID {} is missing!", quest->QuestID(), id);
                broken = true;
                break;
            }
            if (const Ref<QuestObject> questObject = object->GetComponent<QuestObject>();
                questObject && questObject->QuestInError) {
                Log::Warning("Quest {} object {} is in error!", quest->QuestID(), object->name);
                broken = true;
                break;
            }
        }
    if (!broken) return;
    const AdventureMap* map = AdventureMap::Instance();
    Log::Info("Current map: {}, active quest: {}", map ? map->SaveName : "",
              quest->asset ? quest->QuestID() : "(missing!)");
    Log::Error("Quest state is in error, aborting the quest..");
    std::vector<int32_t> toOpen;
    // Here every object still found is deleted, also those with persistAfterQuestCompletion, and
    // all their nodes are opened so that the aborted quest does not block the player's way.
    for (const int32_t id : quest->questObjectIDs) {
        if (const Ref<SceneObject> object = MapObject(id)) DeleteFromMap(object, id);
        toOpen.push_back(quest->GetPathNodeID(id));
    }
    toOpen.push_back(quest->questBeginNodeID);
    for (const int32_t node : toOpen)
        OpenWayOn(node);
    if (AdventureMap* current = AdventureMap::Instance())
        if (const Ref<MapPathManager> paths = current->GetComponent<MapPathManager>()) paths->BakeNavMesh(true);
    // Comes last, because quest is a plain pointer into this entry and the lines above still read
    // its lists.
    CurrentMapQuests().activeQuest.reset();
}

// A missing text is passed on as an empty one. Exceptions from the display are logged here and do
// not reach the caller.
void QuestState::DisplayQuestText(std::optional<std::string> text, Ref<SceneObject> left, Ref<SceneObject> right,
                                  DefaultDelegate onEnd) {
    try {
        QuestTexts::DisplayQuestText(text.value_or(""), std::move(left), std::move(right), std::move(onEnd));
    } catch (const std::exception& exception) {
        Log::Error("{}", exception.what());
    }
}

// The version byte comes first so that Deserialize can tell layouts apart. After it the order is
// the maps, the completion times and the region counter, which has to stay the same on both sides.
Bytes QuestState::Serialize() const {
    ByteWriter writer;
    writer.WriteByte(BIN_VERSION);
    writer.WriteUInt16(static_cast<uint16_t>(mapQuests.size()));
    for (const auto& [name, entry] : mapQuests) {
        writer.WriteString(name);
        entry.Serialize(writer);
    }
    writer.WriteUInt16(static_cast<uint16_t>(completedQuestTimes.size()));
    for (const auto& [quest, ticks] : completedQuestTimes) {
        writer.WriteString(quest);
        writer.WriteInt64(ticks);
    }
    writer.WriteInt32(questRegionCounter);
    return std::move(writer.bytes);
}

void QuestState::Deserialize(ByteSpan bytes) {
    // Cleared before reading, so loaded data replaces the present state instead of mixing with it.
    // If reading fails partway, the entries read so far remain.
    mapQuests.clear();
    completedQuestTimes.clear();
    ByteReader reader(bytes);
    int version = 0;
    try {
        version = reader.ReadByte();
        // Newer data is read as if it had the current layout. If that does not fit, the exception
        // below reports it.
        if (version > BIN_VERSION) {
            Log::Warning("QuestState version is too new, probably causes problems! {} vs {}", version, BIN_VERSION);
            version = BIN_VERSION;
        }
        const uint16_t maps = reader.ReadUInt16();
        for (uint16_t i = 0; i < maps; ++i) {
            const std::string name = reader.ReadString();
            QuestMapState entry;
            entry.Deserialize(reader, version, questAssets.get());
            mapQuests.insert_or_assign(name, std::move(entry));
        }
        const uint16_t completions = reader.ReadUInt16();
        for (uint16_t i = 0; i < completions; ++i) {
            const std::string quest = reader.ReadString();
            completedQuestTimes.insert_or_assign(quest, reader.ReadInt64());
        }
        // Version 1 data ends before the counter, so the counter then keeps the value it had.
        if (version >= 2) questRegionCounter = reader.ReadInt32();
    } catch (const std::exception& exception) {
        const std::string message =
            fmt::format("Error loading quest states. Data length: {} version {}", bytes.size(), version);
        // Failures in version 1 data are logged as warnings, those in other versions as errors.
        // Neither reaches the caller.
        if (version == 1) {
            Log::Warning("{}", exception.what());
            Log::Warning("{}", message);
        } else {
            Log::Error("{}", exception.what());
            Log::Error("{}", message);
        }
    }
}

// Writes the state to the player's progress; without a player or progress nothing is saved.
void QuestState::SaveState() {
    PlayerProgress* progress = CurrentProgress();
    if (!progress) return;
    const Bytes bytes = Serialize();
    progress->SetSetting(ProgressID::AdventureQuestState, TaggedValue(bytes),
                         DataChangeImportance::DoesNotTriggerSaveToServer);
    Log(fmt::format("Saved {} quest states. ({} bytes)", mapQuests.size(), bytes.size()));
    PrintState();
}

void QuestState::LoadState() {
    PlayerProgress* progress = CurrentProgress();
    const Bytes stored = progress ? progress->GetSetting<Bytes>(ProgressID::AdventureQuestState) : Bytes();
    // With nothing stored the present state is left as it is, not cleared.
    if (stored.empty()) return;
    Deserialize(stored);
    Log(fmt::format("Loaded {} quest states.", mapQuests.size()));
    PrintState();
}

void QuestState::PrintState() const {
    std::string text = "<color=lime>QUEST STATE:</color>\n";
    for (const auto& [name, entry] : mapQuests) {
        text += " - " + name + ": ";
        if (!entry.activeQuest) {
            text += "(no active quest)\n";
            continue;
        }
        const Quest& quest = *entry.activeQuest;
        text += fmt::format(" active quest={}, phase={}, spawned keys=[{}], intro ID={}\n",
                            quest.asset ? quest.QuestID() : "(missing!)", EnumName(quest.CurrentPhase()),
                            Text::Join(",", quest.spawnedKeys), quest.introObjectID);
    }
    text += "\n<color=lime>QUEST_COMPLETION_TIMESTAMPS:</color>\n";
    for (const auto& [quest, ticks] : completedQuestTimes)
        text += fmt::format(" - {}: {}\n", quest, ticks);
    ErrorLog::LogWithoutConsole(text);
}

}
