/*
 * Lays out a map visit, keeps the registry of its objects by ID, and turns that registry into a
 * byte record and back. InitializeMap picks a start and an end portal, removes what the start
 * cannot reach and then spawns the random nodes. Objects enter and leave through RegisterMapObject
 * and DeleteMapObject, and ContentRecord writes out what they left in the registry. Loading runs
 * in two steps: ReadRecord checks the bytes, then Apply changes the scene. Saving and loading both
 * use SaveName as their key, so it must be set first, as InitializeMap does.
 */
#include "adventuremap/AdventureMap.h"

#include "adventuremap/AdventureMapLevelSelector.h"
#include "adventuremap/AdventureState.h"
#include "adventuremap/AvatarNavigation.h"
#include "adventuremap/LevelNodes.h"
#include "adventuremap/MapNodes.h"
#include "adventuremap/MapPaths.h"
#include "adventuremap/MapSerialization.h"
#include "core/run/ErrorLog.h"
#include "core/run/Game.h"
#include "engine/base/Exceptions.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/render/Camera.h"
#include "engine/scene/Description.h"
#include "engine/scene/FlagsField.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Scenes.h"
#include "player/Player.h"
#include "player/PlayerHandler.h"
#include "player/records/PlayerProgress.h"

#include <limits>

namespace WendraGame {

WENDRA_COMPONENT(AdventureMap);

namespace {

// Null while there is no current player; the callers test for it, so saving and loading then pass
// without stored data.
PlayerProgress* CurrentProgress() {
    const Shared<Player>& player = PlayerHandler::CurrentPlayer();
    return player ? player->progress().get() : nullptr;
}

}

/// One object entry of a record, read and checked but not applied yet.
struct AdventureMap::Entry {
    // In the first entry of a record this holds the start portal's ID instead of an object's.
    int32_t id = 0;
    MapObjectType type = MapObjectType::Deleted;
    // Set, together with the body, just for entries of type Saveable; Apply tells the kinds of
    // entry apart by which member is filled.
    Ref<SaveableMapObject> saveable;
    SaveableBody body;
    /// A dynamic object's record, checked whole.
    std::optional<ByteSpan> dynamic;
};

void AdventureMap::Describe(Description<AdventureMap>& d) {
    d.Priority(-100);
    d.Field("dynamicMapAssets", &AdventureMap::dynamicMapAssets);
    d.Field("levelNodesHolder", &AdventureMap::levelNodesHolder);
    d.Field("isInteriorMap", &AdventureMap::isInteriorMap);
    d.Field("levelNodeTemplate", &AdventureMap::levelNodeTemplate);
    d.Field("randomSpawnables", &AdventureMap::randomSpawnables);
    d.Field("autoActivationDistMul", &AdventureMap::autoActivationDistMul);
    FlagsField(d, "portalAllowedSpawnables", &AdventureMap::portalAllowedSpawnables);
    d.Field("spawnRequirements", &AdventureMap::spawnRequirements);
    d.Field("ambientLight", &AdventureMap::ambientLight);
    d.Field("sunLightColor", &AdventureMap::sunLightColor);
    d.Field("sunLightIntensity", &AdventureMap::sunLightIntensity);
    d.Field("overrideLighting", &AdventureMap::overrideLighting);
}

void AdventureMap::OnCreate() {
    if (instance)
        Log::Warning("AdventureMap instance already exists, overriding the singleton: {}. This may cause issues!",
                     instance->sceneObject->name);
    instance = Ref<AdventureMap>(this);
    nodeManager = GetComponent<MapNodeManager>();
    pathManager = GetComponent<MapPathManager>();
    ErrorLog::LogWithoutConsole(fmt::format("Using AdventureMap from scene {}..",
                                            sceneObject->GetScene() ? sceneObject->GetScene()->name : ""));
}

void AdventureMap::OnDestroy() {
    // When a newer map has already taken over the singleton, the older one's destruction must not
    // clear it.
    if (instance.Get() == this) instance = {};
}

const Ref<MapNodeManager>& AdventureMap::NodeManager() {
    // Looked up again when still empty, so a call that comes before OnCreate also gets the
    // manager.
    if (!nodeManager) nodeManager = GetComponent<MapNodeManager>();
    return nodeManager;
}

const Ref<MapPathManager>& AdventureMap::PathManager() {
    if (!pathManager) pathManager = GetComponent<MapPathManager>();
    return pathManager;
}

// Other loaded scenes can have a main camera of their own, so the tag alone is not enough and the
// scene is compared too.
Ref<Camera> AdventureMap::MapCamera() const {
    const Ref<Scene> scene = sceneObject->GetScene();
    for (const Ref<SceneObject>& tagged : SceneObject::FindAllWithTag("MainCamera"))
        if (tagged->GetScene() == scene)
            if (const Ref<Camera> camera = tagged->GetComponent<Camera>()) return camera;
    return {};
}

namespace {

/// Takes a portal out of this visit: its paths, its registry entry and its object.
void RemovePortal(AdventureMap& map, std::vector<Ref<MapPortalNode>>& portals, size_t index) {
    // A copy and not a reference, because the vector element is erased at the end while the portal
    // is still in use.
    const Ref<MapPortalNode> portal = portals[index];
    const Ref<MapNode> node = portal->GetComponent<MapNode>();
    if (node) {
        map.PathManager()->RemoveAllPathsForNode(node->mapObjectID, true);
        // For a portal that belongs to the scene this leaves a tombstone, so the removal is saved
        // and the portal stays gone after a load.
        map.DeleteMapObject(node->mapObjectID);
    }
    DestroyNow(portal->sceneObject);
    portals.erase(portals.begin() + static_cast<std::ptrdiff_t>(index));
}

// Gives 0 for a portal without a node; RegisterMapObject never draws 0, so it cannot be mistaken
// for a drawn ID.
int32_t IdOf(const Ref<MapPortalNode>& portal) {
    const Ref<MapNode> node = portal->GetComponent<MapNode>();
    return node ? node->mapObjectID : 0;
}

}

void AdventureMap::InitializeMap() {
    using PortalType = MapPortalNode::PortalType;
    if (!AdventureMapLevelSelector::HasInstance()) AdventureState::CreateInstanceForTesting();
    AdventureState& state = *AdventureState::Instance();
    SaveName = state.CurrentMapInstance().value_or(sceneObject->GetScene()->name);
    const std::string scene = sceneObject->GetScene()->name;
    MapPathManager& paths = *PathManager();
    AvatarNavigator* avatar = AvatarNavigator::Instance();
    Vec3 start = avatar ? avatar->transform->Position() : Vec3(0);
    startPortalID = endPortalID = 0;
    std::vector<Ref<MapPortalNode>> portals = NodeManager()->FindPortalNodes();
    bool startFound = false;
    bool endFound = false;

    const auto [lastStart, lastEnd] = state.GetLastUsedPortalPair(scene);
    // Takes away the pair used last in this scene, so that this visit gets another one. With fewer
    // than three portals this could leave none to start from. The loop runs backwards because
    // RemovePortal erases from the vector, which shifts the later indices.
    if (portals.size() >= 3 && lastStart != 0 && lastEnd != 0)
        for (int i = static_cast<int>(portals.size()) - 1; i >= 0; --i)
            if (IdOf(portals[i]) == lastStart || IdOf(portals[i]) == lastEnd) RemovePortal(*this, portals, i);

    if (!portals.empty()) {
        std::vector<size_t> typed;
        for (size_t i = 0; i < portals.size(); ++i)
            if (portals[i]->portalType == PortalType::Start) typed.push_back(i);
        // The start is a random portal among those typed Start; failing that, the one that has
        // served least often as a start; and without any history, the first in the list.
        size_t chosen = 0;
        if (!typed.empty()) {
            chosen = Random::Pick(typed);
        } else if (const auto& history = state.GetLastUsedPortalPairHistory(scene); !history.empty()) {
            int fewest = std::numeric_limits<int>::max();
            for (size_t i = 0; i < portals.size(); ++i) {
                // Counts the uses as a start, not as an end. On a tie the first portal wins: with
                // 2, 1 and 1 uses, index 1 is chosen.
                const int uses = static_cast<int>(
                    std::ranges::count_if(history, [&](const auto& pair) { return pair.first == IdOf(portals[i]); }));
                if (uses < fewest) fewest = uses, chosen = i;
            }
        }
        const Ref<MapPortalNode> startPortal = portals[chosen];
        // Decides two things: whether the avatar starts a little way along the first path instead
        // of on the portal, and whether the start portal stays active.
        const bool earlier = state.HasEarlierMapHistory();
        startPortalID = IdOf(startPortal);
        start = startPortal->transform->Position();
        const std::vector<MapPath*> portalPaths = paths.GetAllPathsForNode(startPortalID);
        if (portalPaths.empty()) {
            Log::Error("No paths connect to the portal node {}", startPortal->sceneObject->name);
        } else if (earlier) {
            std::vector<float> lookup;
            float length = portalPaths.front()->ApproximateLength();
            float realT = 0;
            // A path may be stored in either direction. Counted from its from end, 0.2 is near the
            // portal when the path begins there, and 0.8 is equally near when it ends there.
            const float along = portalPaths.front()->fromID == startPortalID ? 0.2f : 0.8f;
            start = portalPaths.front()->ComputePathPointEvenly(along, lookup, length, realT, 128);
        }
        paths.CreateLevelNodes(startPortalID, AdventureState::LEVEL_NODES_PER_UNIT,
                               AdventureState::MAX_LEVEL_NODES_PER_PATH);
        // Leaves the list now so that the start can neither be chosen as the end nor be handed on
        // as an unused portal.
        portals.erase(portals.begin() + static_cast<std::ptrdiff_t>(chosen));
        startPortal->sceneObject->SetActive(earlier);
        if (earlier) startPortal->SetPortalType(PortalType::Start);
        startFound = true;

        // Further portals typed Start leave just the list, not the scene: they cannot become the
        // end and get no random spawn.
        std::erase_if(portals, [](const auto& portal) { return portal->portalType == PortalType::Start; });
        // An end portal must be reachable along the paths, so the others are destroyed before the
        // choice is made.
        for (int i = static_cast<int>(portals.size()) - 1; i >= 0; --i)
            if (!paths.IsNodeReachable(startPortalID, IdOf(portals[i]))) RemovePortal(*this, portals, i);
        if (!portals.empty()) {
            std::vector<Ref<MapPortalNode>> candidates;
            for (const auto& portal : portals)
                if (portal->portalType == PortalType::End) candidates.push_back(portal);
            // Without a reachable portal typed End, any portal still in the list may become the
            // end.
            if (candidates.empty()) candidates = portals;
            const Vec3 from = startPortal->transform->Position();
            // Sorts the farthest first; squared distances give the same order without a square
            // root. The end is then drawn from the first two, so with portals at distances 10, 30
            // and 20 it is the one at 30 or at 20.
            std::ranges::stable_sort(candidates, [&](const auto& a, const auto& b) {
                return Math::SqrMagnitude(a->transform->Position() - from) >
                       Math::SqrMagnitude(b->transform->Position() - from);
            });
            const Ref<MapPortalNode> endPortal = candidates[Random::Index(std::min<size_t>(candidates.size(), 2))];
            std::erase(portals, endPortal);
            endPortal->SetPortalType(PortalType::End);
            endPortalID = IdOf(endPortal);
            endFound = true;
            // What is left is neither start nor end. These portals are switched off but kept in
            // the list, because SpawnRandomNodes uses their places.
            for (const auto& unused : portals)
                unused->sceneObject->SetActive(false);
        }
    }
    // Stores the pair that the next visit of this scene reads back to avoid it. An interior map
    // may lack a start or an end without a message.
    if (startFound && endFound)
        state.AddPortalPair(scene, startPortalID, endPortalID);
    else if (!isInteriorMap) {
        if (!startFound) Log::Error("Didn't find starting portal in the map!");
        if (!endFound) Log::Warning("Didn't find ending portal in the map!");
    }
    SpawnRandomNodes(portals, startFound && endFound);
    if (avatar) avatar->SetStartingPosition(start);
    if (Game::IsDebugBuild) Log::Info("<color=lime>Map initialized.</color>");
}

void AdventureMap::SpawnRandomNodes(std::vector<Ref<MapPortalNode>>& unusedPortals, bool portalsFound) {
    // Has to be closed by EndSpawning on each way out, which is why the early return below calls
    // it as well.
    MapRandomSpawns::BeginSpawning(randomSpawnables.get(), spawnRequirements);
    if (portalsFound)
        for (const Ref<MapPortalNode>& portal : unusedPortals) {
            Ref<SceneObject> spawned;
            // Caught for each portal separately, so one failed spawn does not cost the remaining
            // portals theirs.
            try {
                MapRandomNode::DoSpawn(portal->sceneObject, spawned, portalAllowedSpawnables, *this, true);
            } catch (const std::exception& exception) {
                Log::Error("Unable to spawn on the unused portal {}!: {}", portal->sceneObject->name, exception.what());
            }
        }
    const Ref<MapNodeManager> manager = NodeManager();
    const Ref<MapPathManager> pathManager = PathManager();
    if (!manager || !pathManager) {
        MapRandomSpawns::EndSpawning();
        return;
    }
    std::vector<Ref<MapRandomNode>> nodes = manager->FindRandomNodes(false);
    MapPathManager& paths = *pathManager;
    for (int i = static_cast<int>(nodes.size()) - 1; i >= 0; --i) {
        const Ref<MapNode> node = nodes[i]->GetComponent<MapNode>();
        // Keeps a random node only if the start portal can reach it. When no start portal was
        // found, its ID is 0 and all random nodes are removed.
        if (startPortalID != 0 && node && paths.IsNodeReachable(startPortalID, node->mapObjectID)) continue;
        if (node) {
            paths.RemoveAllPathsForNode(node->mapObjectID, true);
            DeleteMapObject(node->mapObjectID);
        }
        DestroyNow(nodes[i]->sceneObject);
        nodes.erase(nodes.begin() + i);
    }
    Random::Shuffle(nodes);
    for (const Ref<MapRandomNode>& node : nodes)
        node->Spawn(randomSpawnables.get(), *this);
    MapRandomSpawns::EndSpawning();
}

void AdventureMap::DeleteSavedData(const std::string& mapName) {
    PlayerProgress* progress = CurrentProgress();
    // The entry is erased from the dictionary itself, and the setting is written back only if
    // there was something to erase.
    const auto saves = progress ? progress->GetDictionary<std::string, Bytes>(ProgressID::AdventureMapSaves) : nullptr;
    if (saves && !saves->empty() && saves->erase(mapName) > 0)
        progress->SetSetting(ProgressID::AdventureMapSaves, saves);
}

Ref<IdentifiableMapObject> AdventureMap::FindMapObjectByID(int32_t objectID) const {
    const IdentifiableObjectInfo* info = mappedObjects.TryGet(objectID);
    // A tombstone counts as not found, so callers need not tell a deleted object from an unknown
    // ID.
    if (!info || info->mapObjectType == MapObjectType::Deleted) return {};
    return info->identifiableObject;
}

bool AdventureMap::RegisterMapObject(const IdentifiableMapObject& object, int32_t& mapObjectID,
                                     IdentifiableObjectInfo info) {
    // A free ID is kept as it is. An ID held by a tombstone is not free, so an object that arrives
    // with a deleted object's ID gets a new one.
    if (mapObjectID != 0 && !mappedObjects.TryGet(mapObjectID)) {
        mappedObjects.insert_or_assign(mapObjectID, std::move(info));
        return false;
    }
    if (mapObjectID != 0)
        Log::Warning("Map object ID {} of {} is already reserved, registering a new one", mapObjectID,
                     object.sceneObject->Path());
    int32_t drawn = 0;
    // Draws from the whole 32-bit range, negative numbers included, until the ID is neither 0 nor
    // taken. Tombstones count as taken here too.
    while (drawn == 0 || mappedObjects.TryGet(drawn))
        drawn = Random::Range(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
    mapObjectID = drawn;
    mappedObjects.insert_or_assign(drawn, std::move(info));
    return true;
}

void AdventureMap::DeleteMapObject(int32_t mapObjectID) {
    if (mapObjectID == 0) throw ArgumentException("Map Object ID cannot be 0");
    const IdentifiableObjectInfo* info = mappedObjects.TryGet(mapObjectID);
    // A dynamic object exists after a load only if the record holds it, so dropping the entry is
    // enough. A scene object would come back with its scene and needs the tombstone.
    if (info && info->IsDynamic()) {
        mappedObjects.erase(mapObjectID);
        return;
    }
    // An ID that is not registered gets a tombstone as well, so a deletion read from a record is
    // written again at the next save.
    mappedObjects.insert_or_assign(mapObjectID, IdentifiableObjectInfo{MapObjectType::Deleted, {}});
}

Bytes AdventureMap::ContentRecord() {
    ByteWriter writer;
    // The head takes 6 bytes: version, a zero byte and the start portal's ID. A tombstone adds 5
    // bytes, its ID and type; other objects add 9 bytes and then their own data. ReadRecord
    // expects exactly this order.
    writer.WriteByte(MAP_SAVE_BIN_VERSION);
    writer.WriteByte(0);
    writer.WriteInt32(startPortalID);
    for (const auto& [id, info] : mappedObjects) {
        if (info.mapObjectType == MapObjectType::Identifiable) continue;
        if (info.mapObjectType == MapObjectType::Deleted) {
            writer.WriteInt32(id);
            writer.WriteByte(static_cast<uint8_t>(MapObjectType::Deleted));
            continue;
        }
        if (!info.identifiableObject) {
            // A dynamic object that was destroyed is simply left out, while a scene object lost
            // without DeleteMapObject is an error, since its removal would go unrecorded.
            if (info.IsDynamic()) continue;
            throw InvalidOperationException(
                fmt::format("Saveable map object {} was destroyed without being deleted from the map", id));
        }
        const Ref<SaveableMapObject> saveable = info.identifiableObject.As<SaveableMapObject>();
        if (!saveable) throw InvalidOperationException(fmt::format("Map object {} cannot be saved", id));
        const Bytes record = saveable->Serialize();
        writer.WriteInt32(id);
        writer.WriteByte(static_cast<uint8_t>(info.mapObjectType));
        // The length lets ReadRecord step over an object that it cannot load.
        writer.WriteInt32(static_cast<int32_t>(record.size()));
        writer.WriteBytes(record);
    }
    return std::move(writer.bytes);
}

void AdventureMap::SaveContent() {
    Bytes record = ContentRecord();
    // Taken before the record is moved away, for the log line below.
    const size_t size = record.size();
    if (PlayerProgress* progress = CurrentProgress())
        progress->PutToDictionary<std::string, Bytes>(ProgressID::AdventureMapSaves, SaveName, std::move(record));
    ErrorLog::LogWithoutConsole(fmt::format("Saved map {} ({} bytes)", SaveName, size));
    // The IDs are collected first, because erasing inside the loop over the registry would disturb
    // the iteration.
    std::vector<int32_t> gone;
    for (const auto& [id, info] : mappedObjects)
        if (info.IsDynamic() && !info.identifiableObject) gone.push_back(id);
    for (const int32_t id : gone)
        mappedObjects.erase(id);
    // Runs after the record has been handed over, so a failing callback does not undo the save; it
    // does end the round for the callbacks after it.
    try {
        ForEachMapCallback([](IAdventureMapCallback& callback) { callback.OnMapSaved(); });
    } catch (const std::exception& exception) {
        Log::Warning("Failed to call save event for objects: {}", exception.what());
    }
}

// Damage that makes the record as a whole doubtful throws and ends the load; trouble with a single
// object is logged and its entry skipped. Nothing in the scene is changed here.
std::vector<AdventureMap::Entry> AdventureMap::ReadRecord(ByteSpan record) {
    ByteReader reader(record);
    const int version = reader.ReadByte();
    if (version > MAP_SAVE_BIN_VERSION)
        Log::Warning("Loading newer map save, doesn't work most likely! {} vs {}", version, MAP_SAVE_BIN_VERSION);
    reader.ReadByte();
    std::vector<Entry> entries;
    // The start portal's ID travels as the first entry, so the list is never empty and Apply
    // begins with the second.
    Entry header;
    header.id = reader.ReadInt32();
    entries.push_back(std::move(header));
    while (!reader.AtEnd()) {
        Entry entry;
        entry.id = reader.ReadInt32();
        entry.type = static_cast<MapObjectType>(reader.ReadByte());
        if (entry.type == MapObjectType::Deleted) {
            // DeleteMapObject would throw on ID 0 as well, but by then Apply would have changed
            // part of the scene.
            if (entry.id == 0) throw IOException("A deleted map object cannot have the ID 0");
            entries.push_back(std::move(entry));
            continue;
        }
        const int32_t length = MapSerialization::ReadLength(reader);
        if (length < 1) throw IOException(fmt::format("Invalid data length while loading object {}", entry.id));
        // Moves the reader past the object's data in one go, so each continue below lands on the
        // start of the next entry.
        const ByteSpan bytes = reader.ReadSpan(length);
        if (entry.type == MapObjectType::Dynamic) {
            try {
                DynamicMapObject::CheckRecord(bytes);
                // This is a view into the record, which must therefore outlive the entries, as the
                // local one in LoadContent does.
                entry.dynamic = bytes;
            } catch (const std::exception& exception) {
                Log::Error("Failed to load dynamic object with ID {}: {}", entry.id, exception.what());
                continue;
            }
        } else if (entry.type == MapObjectType::Saveable) {
            const Ref<IdentifiableMapObject> found = FindMapObjectByID(entry.id);
            if (!found) {
                Log::Warning("Could not find saveable scene object with ID {}", entry.id);
                continue;
            }
            entry.saveable = found.As<SaveableMapObject>();
            if (!entry.saveable) throw IOException(fmt::format("Map object {} is not a saveable object", entry.id));
            ByteReader body(bytes);
            // A byte and a 32-bit number stand before the body; they are read just to get past
            // them.
            body.ReadByte();
            body.ReadInt32();
            entry.body = SaveableBody::Read(body);
        } else {
            throw IOException(fmt::format("Unsupported map object type {}", EnumName(entry.type)));
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

// Works in passes: first all objects are created or filled, then their scripts load, then children
// are attached, and last the callbacks run. A later pass can thus rely on objects whose entries
// come further down in the record.
void AdventureMap::Apply(std::vector<Entry>& entries) {
    startPortalID = entries.front().id;
    std::vector<Ref<SaveableMapObject>> loaded;
    for (Entry& entry : std::span(entries).subspan(1)) {
        if (entry.type == MapObjectType::Deleted) {
            // The object has to be looked up before DeleteMapObject, whose tombstone would hide
            // it.
            if (const Ref<IdentifiableMapObject> object = FindMapObjectByID(entry.id)) DestroyNow(object->sceneObject);
            DeleteMapObject(entry.id);
        } else if (entry.dynamic) {
            try {
                loaded.emplace_back(DynamicMapObject::LoadObject(*entry.dynamic, this));
            } catch (const std::exception& exception) {
                Log::Error("Failed to load dynamic object with ID {}: {}", entry.id, exception.what());
            }
        } else if (entry.saveable) {
            entry.saveable->mapObjectID = entry.id;
            entry.saveable->LoadData(entry.body);
            loaded.push_back(entry.saveable);
        }
    }
    for (const Ref<SaveableMapObject>& object : loaded)
        if (object) object->LoadSaveableScripts();
    // A child may stand before its parent in the record, so parents are looked up once all objects
    // are loaded. A parent ID of 0 means that there is none.
    for (const Ref<SaveableMapObject>& child : loaded) {
        if (!child || child->ParentMapObjectID() == 0) continue;
        const Ref<IdentifiableMapObject> parent = FindMapObjectByID(child->ParentMapObjectID());
        if (!parent) {
            Log::Warning("Could not find parent object with ID {} for saveable object {}", child->ParentMapObjectID(),
                         child->mapObjectID);
            continue;
        }
        child->sceneObject->SetParent(parent->sceneObject, Keep::LocalPose);
        // Comes after SetParent because the saved values are relative to the parent.
        child->ApplyChildLocalTransform();
    }
    try {
        ForEachMapCallback([](IAdventureMapCallback& callback) { callback.OnMapLoaded(); });
    } catch (const std::exception& exception) {
        Log::Warning("Failed to call map load event for objects: {}", exception.what());
    }
}

void AdventureMap::ForEachMapCallback(const std::function<void(IAdventureMapCallback&)>& call) {
    // Works on a copy, since a callback may register or delete objects and so change the registry
    // during the loop.
    std::vector<Ref<IdentifiableMapObject>> objects;
    for (const auto& [id, info] : mappedObjects)
        if (info.mapObjectType != MapObjectType::Deleted && info.identifiableObject)
            objects.push_back(info.identifiableObject);
    for (const Ref<IdentifiableMapObject>& object : objects) {
        // An earlier callback may have destroyed this object in the meantime.
        if (!object) continue;
        for (const std::unique_ptr<Component>& component : object->sceneObject->ComponentList())
            if (auto* callback = dynamic_cast<IAdventureMapCallback*>(component.get())) call(*callback);
    }
}

bool AdventureMap::LoadContent() {
    PlayerProgress* progress = CurrentProgress();
    const Bytes record =
        progress ? progress->GetFromDictionary<std::string, Bytes>(ProgressID::AdventureMapSaves, SaveName) : Bytes();
    if (record.empty()) return false;
    // Taken once, before Apply, so that a repeated load returns to the first scale and not to one
    // set since then.
    if (!avatarDefaultScale)
        avatarDefaultScale =
            AvatarNavigator::HasInstance() ? AvatarNavigator::Instance()->transform->LocalScale() : Vec3(0.3f);
    std::vector<Entry> entries = ReadRecord(record);
    Apply(entries);
    AvatarNavigator* avatar = AvatarNavigator::Instance();
    if (!avatar) return true;
    avatar->transform->SetLocalScale(*avatarDefaultScale);
    // A false result means that the avatar cannot stand where it is; the rest of the method then
    // brings it back to the start portal.
    if (avatar->SetStartingPosition(avatar->transform->Position())) return true;
    int32_t portalID = startPortalID;
    // When the record names no start portal, the first portal typed Start in the scene serves
    // instead.
    if (portalID == 0)
        for (const Ref<MapPortalNode>& portal : NodeManager()->FindPortalNodes())
            if (portal->portalType == MapPortalNode::PortalType::Start) {
                portalID = IdOf(portal);
                break;
            }
    if (portalID == 0) {
        Log::Error("Couldn't find start portal from the map, can't teleport lost avatar! {}", SaveName);
        return true;
    }
    Log::Warning("Avatar save position was not usable, returning to start portal {}..", portalID);
    // The portal may be missing from the registry or deleted. The avatar then stays where it is,
    // and the load still counts as done because the content has been restored.
    if (const Ref<IdentifiableMapObject> portal = FindMapObjectByID(portalID))
        avatar->Warp(portal->transform->Position(), true, false);
    else
        Log::Error("Couldn't find start portal with ID {} from the map, can't teleport lost avatar! {}", portalID,
                   SaveName);
    return true;
}

}
