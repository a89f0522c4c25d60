/*
 * Picks what each random node on the map holds, creates it hidden or open, and later wakes it.
 * BeginSpawning fills a shared table of kinds with their odds, caps and minimums, ChooseSpawnable
 * draws from that table and updates it, and EndSpawning empties it, so nodes are spawned between
 * those two calls. MapRandomNode::Spawn asks for an object through DoSpawn, keeps its map object
 * ID and leaves it hidden unless the node opens at once. OnActivate then swaps the node for its
 * object. Only IDs are saved, so after a load FindSpawnedObject looks the object up again.
 */
#include "adventuremap/spawns/RandomSpawns.h"

#include "adventuremap/AdventureMap.h"
#include "adventuremap/AdventureState.h"
#include "adventuremap/MapDecoration.h"
#include "adventuremap/MapPaths.h"
#include "adventuremap/nodes/PetNode.h"
#include "adventuremap/quests/QuestAssets.h"
#include "content/choosers/LevelChooser.h"
#include "economy/cards/PetCardBehaviour.h"
#include "engine/base/Exceptions.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/routine/Time.h"
#include "engine/scene/Description.h"
#include "engine/scene/FlagsField.h"
#include "engine/scene/SceneObject.h"
#include "ingame/EventScheduler.h"
#include "player/Player.h"
#include "player/PlayerHandler.h"
#include "shell/settings/GameSettings.h"
#include "shell/settings/LevelSelectionSettings.h"

#include <algorithm>

namespace WendraGame {

WENDRA_COMPONENT(SpawnableNode);
WENDRA_COMPONENT(MapRandomNode);

namespace {

// ChooseSpawnable builds its candidates from this list, so a kind that is missing here is not
// offered even when a node's mask allows it.
constexpr RandomNodeSpawnType EVERY_TYPE[] = {RandomNodeSpawnType::Shop,        RandomNodeSpawnType::StickerBook,
                                              RandomNodeSpawnType::Chest,       RandomNodeSpawnType::GoldCollectible,
                                              RandomNodeSpawnType::HideAndSeek, RandomNodeSpawnType::Fluff,
                                              RandomNodeSpawnType::PetSurprise, RandomNodeSpawnType::Jukebox};

int32_t Key(RandomNodeSpawnType type) {
    return static_cast<int32_t>(type);
}

// Gives 0 for a missing object or one without an identity. The node code reads a spawnedObjectID
// of 0 as "nothing spawned".
int32_t MapObjectIDOf(const Ref<SceneObject>& object) {
    const Ref<IdentifiableMapObject> identity = object ? object->GetComponent<IdentifiableMapObject>() : nullptr;
    return identity ? identity->mapObjectID : 0;
}

// With 8 pets in the game, 5 owned and 2 boxes placed, 7 < 8 still allows one more; a third box
// makes it 8 < 8, and pets are out.
bool PetsCanBeGiven() {
    const Shared<Player>& player = PlayerHandler::CurrentPlayer();
    int owned = 0;
    if (!CanGivePets(player.get(), owned)) return false;
    // The gift boxes already placed count against the pets left to give.
    const int placed = PetState::HasInstance() ? PetState::Instance()->TotalPetPlacements() : 0;
    return placed + owned < PlayerPets::Instance().Count();
}

}

void RandomSpawnList::Describe(Description<RandomSpawnList>& d) {
    d.Field("spawnType", &RandomSpawnList::spawnType);
    d.Field("filterName", &RandomSpawnList::filterName);
    d.Field("probability", &RandomSpawnList::probability);
    d.Field("spawnables", &RandomSpawnList::spawnables);
    d.Field("maxSpawnCount", &RandomSpawnList::maxSpawnCount);
}

void SpawnRequirement::Describe(Description<SpawnRequirement>& d) {
    d.Field("spawnType", &SpawnRequirement::spawnType);
    d.Field("enforceMin", &SpawnRequirement::enforceMin);
    d.Field("minSpawns", &SpawnRequirement::minSpawns);
    d.Field("enforceMax", &SpawnRequirement::enforceMax);
    d.Field("maxSpawns", &SpawnRequirement::maxSpawns);
}

void MapRandomSpawns::Describe(Description<MapRandomSpawns>& d) {
    d.Field("spawnableObjects", &MapRandomSpawns::spawnableObjects);
    d.Field("fluffSpawnerTemplate", &MapRandomSpawns::fluffSpawnerTemplate);
}

// Deals from a shuffled copy of the list, so each entry comes up once before the list is shuffled
// anew. The same object can still come twice in a row, as the last of one round and the first of
// the next. An empty list gives an empty reference.
Ref<SceneObject> MapRandomSpawns::SpawnState::GetNextSpawnable() {
    if (spawnQueue.empty()) {
        spawnQueue = spawnables;
        Random::Shuffle(spawnQueue);
    }
    if (spawnQueue.empty()) return {};
    Ref<SceneObject> next = spawnQueue.back();
    spawnQueue.pop_back();
    return next;
}

// Starts a fresh round: counts and positions from an earlier one are dropped. A null randomSpawns
// leaves the table without kinds, and each draw then comes back empty.
void MapRandomSpawns::BeginSpawning(const MapRandomSpawns* randomSpawns, const std::vector<SpawnRequirement>& reqs) {
    spawnStates.clear();
    const std::set<std::string>& allowed = GameSettings::adventureMapSettings.allowedRandomSpawns;
    const std::vector<RandomSpawnList> none;
    const std::vector<RandomSpawnList>& lists = randomSpawns ? randomSpawns->spawnableObjects : none;
    for (const RandomSpawnList& list : lists) {
        // A list without a filter name is always in. A filtered list gets no state, which is how
        // StateOf reports it as unavailable.
        if (!list.filterName.empty() && !allowed.contains(list.filterName)) continue;
        SpawnState state;
        state.spawnables = list.spawnables;
        state.CanSpawn = !list.spawnables.empty();
        // ChooseSpawnable bends SpawnProbability for a single draw and restores it from
        // OriginalSpawnProbability.
        state.SpawnProbability = state.OriginalSpawnProbability = list.probability;
        // If two lists share a kind, the later one replaces the earlier.
        spawnStates.insert_or_assign(Key(list.spawnType), std::move(state));
    }
    // Works on a copy, because ChooseSpawnable switches enforceMin off as minimums are met and the
    // caller's requirements must stay as they were.
    spawnRequirements = reqs;
    // ChooseSpawnable compares the count with the cap only after a spawn, so a cap of 0 has to
    // close the kind here or one object would slip through.
    for (const SpawnRequirement& req : spawnRequirements)
        if (req.enforceMax && req.maxSpawns <= 0)
            if (const auto found = spawnStates.find(Key(req.spawnType)); found != spawnStates.end())
                found->second.CanSpawn = false;
    // A list's own cap counts even when the edition filters the list out.
    for (const RandomSpawnList& list : lists) {
        // A maxSpawnCount below 1 means the list sets no cap.
        if (list.maxSpawnCount < 1) continue;
        if (SpawnRequirement* req = FirstRequirement(list.spawnType)) {
            req->maxSpawns = std::min(list.maxSpawnCount, req->maxSpawns);
            req->enforceMax = true;
        } else {
            // A capped list without a requirement gets one that enforces only the maximum, so that
            // ChooseSpawnable finds caps in one place.
            spawnRequirements.push_back(
                {.spawnType = list.spawnType, .enforceMax = true, .maxSpawns = list.maxSpawnCount});
        }
    }
    std::ranges::stable_sort(spawnRequirements, [](const SpawnRequirement& a, const SpawnRequirement& b) {
        return a.enforceMin && b.enforceMin && a.minSpawns > b.minSpawns;
    });
}

// After this a draw finds no state for any kind and returns nothing until BeginSpawning runs
// again.
void MapRandomSpawns::EndSpawning() {
    spawnStates.clear();
    spawnRequirements.clear();
}

// The pointer leads into spawnRequirements, so use it at once: adding to the vector may move its
// elements. Null means the kind has no requirement.
SpawnRequirement* MapRandomSpawns::FirstRequirement(RandomNodeSpawnType type) {
    const auto found = std::ranges::find(spawnRequirements, type, &SpawnRequirement::spawnType);
    return found == spawnRequirements.end() ? nullptr : &*found;
}

// Null means that the kind has no list in this round or that its list was filtered out.
const MapRandomSpawns::SpawnState* MapRandomSpawns::StateOf(RandomNodeSpawnType type) {
    const auto found = spawnStates.find(Key(type));
    return found == spawnStates.end() ? nullptr : &found->second;
}

// Reads the component's own lists, not the shared table, so it works outside a spawning round and
// ignores filters and caps. It returns the first list of the kind, or null when there is none.
const std::vector<Ref<SceneObject>>* MapRandomSpawns::GetSpawnables(RandomNodeSpawnType type) const {
    const auto found = std::ranges::find(spawnableObjects, type, &RandomSpawnList::spawnType);
    return found == spawnableObjects.end() ? nullptr : &found->spawnables;
}

// Draws a kind first and then an object of that kind, and records the spawn against the kind's cap
// and minimum. An empty result tells DoSpawn to fall back to a level node or to nothing.
Ref<SceneObject> MapRandomSpawns::ChooseSpawnable(RandomNodeSpawnType allowedSpawns, Vec3 spawnPos) {
    // Pets leave the mask before the kinds are counted, so a mask of pet and chest becomes a mask
    // of one kind when no pet can be given.
    if (HasAny(allowedSpawns, RandomNodeSpawnType::PetSurprise) && !PetsCanBeGiven())
        allowedSpawns &= ~RandomNodeSpawnType::PetSurprise;
    std::vector<RandomNodeSpawnType> types;
    for (const RandomNodeSpawnType type : EVERY_TYPE)
        if ((allowedSpawns & type) == type) types.push_back(type);
    // Counted before closed kinds are removed. A node that allows exactly one kind skips both the
    // CanSpawn test and the weighting, so a chest-only node still gets its chest after the chest
    // cap is reached. Such spawns still add to the counts below.
    const size_t allowedCount = types.size();
    if (allowedCount != 1)
        std::erase_if(types, [](RandomNodeSpawnType type) {
            const SpawnState* state = StateOf(type);
            return !state || !state->CanSpawn;
        });
    if (types.empty()) return {};

    RandomNodeSpawnType chosen = types.front();
    if (allowedCount != 1) {
        const auto minimumFor = [](RandomNodeSpawnType type) {
            return std::ranges::any_of(spawnRequirements, [&](const SpawnRequirement& req) {
                return req.enforceMin && req.spawnType == type;
            });
        };
        // While a candidate still has an unmet minimum, kinds without one are pushed far down so
        // that the minimum is filled early.
        const bool minPending = std::ranges::any_of(types, minimumFor);
        for (const RandomNodeSpawnType type : types) {
            SpawnState& state = spawnStates.at(Key(type));
            const bool hasMinimum = minimumFor(type);
            // The factor falls from 0.05 with no spawns to 0.01 with four or more: odds of 0.4
            // become 0.02, then at last 0.004. Stopping at 4 matters, since a fifth step would
            // bring the factor to 0.
            if (minPending && !hasMinimum)
                state.SpawnProbability *= 0.05f - 0.01f * static_cast<float>(std::min(state.spawnedCount, 4));
            // Replaces the list's own odds, so a kind listed with a low probability can still meet
            // its minimum.
            if (hasMinimum) state.SpawnProbability = 1;
            if (!state.spawnedPositions.empty()) {
                float nearest = Math::INFINITE;
                for (const Vec3& position : state.spawnedPositions)
                    nearest = std::min(nearest, glm::distance(position, spawnPos));
                // Keeps objects of one kind apart. At half of NEARBY_DISTANCE the odds shrink to
                // 0.5 cubed, or 0.125, of their value, and at the same spot to 0. This comes after
                // the minimum is applied, so it dampens those kinds too.
                if (nearest <= NEARBY_DISTANCE) state.SpawnProbability *= std::pow(nearest / NEARBY_DISTANCE, 3.0f);
            }
        }
        chosen = PickRandomType(types, RandomNodeSpawnType::Shop);
        for (const RandomNodeSpawnType type : types) {
            SpawnState& state = spawnStates.at(Key(type));
            // Without this the factors would pile up from node to node, as they depend on this
            // position and on the minimums pending now.
            state.SpawnProbability = state.OriginalSpawnProbability;
        }
    }

    // Falling back to a kind that has no list leaves nothing to draw from: nothing is chosen.
    const auto found = spawnStates.find(Key(chosen));
    if (found == spawnStates.end()) return {};
    SpawnState& state = found->second;
    Ref<SceneObject> spawnable = state.GetNextSpawnable();
    state.spawnedPositions.push_back(spawnPos);
    state.spawnedCount += 1;
    if (SpawnRequirement* req = FirstRequirement(chosen)) {
        // Closes the kind for later draws with several kinds. With a cap of 3, the third spawn
        // closes it.
        if (state.CanSpawn && req->enforceMax && state.spawnedCount >= req->maxSpawns) state.CanSpawn = false;
        // A met minimum is switched off, which also ends the damping of the other kinds once no
        // candidate has one pending.
        if (req->enforceMin && state.spawnedCount >= req->minSpawns) req->enforceMin = false;
    }
    return spawnable;
}

RandomNodeSpawnType MapRandomSpawns::PickRandomType(const std::vector<RandomNodeSpawnType>& allowedTypes,
                                                    RandomNodeSpawnType defaultType) {
    float sum = 0;
    for (const RandomNodeSpawnType type : allowedTypes)
        if (const SpawnState* state = StateOf(type)) sum += state->SpawnProbability;
    const float r = Random::Value();
    float running = 0;
    for (const RandomNodeSpawnType type : allowedTypes) {
        const SpawnState* state = StateOf(type);
        if (!state || sum <= 0) continue;
        running += state->SpawnProbability / sum;
        if (r <= running) return type;
    }
    return defaultType;
}

void SpawnableNode::Describe(Description<SpawnableNode>& d) {
    d.Base<SaveableScript>();
    d.Field("SpawnerObjectID", &SpawnableNode::SpawnerObjectID);
}

std::optional<Bytes> SpawnableNode::SerializeBytes() {
    ByteWriter writer;
    writer.WriteInt32(SpawnerObjectID);
    // A member of a local is not moved on return by itself; without std::move the bytes would be
    // copied.
    return std::move(writer.bytes);
}

void SpawnableNode::DeserializeBytes(ByteSpan bytes) {
    ByteReader reader(bytes);
    SpawnerObjectID = reader.ReadInt32();
}

void MapRandomNode::Describe(Description<MapRandomNode>& d) {
    d.Base<MapNodeState>();
    FlagsField(d, "allowedSpawnableNodes", &MapRandomNode::allowedSpawnableNodes);
    d.Field("autoActivationDistance", &MapRandomNode::autoActivationDistance);
    d.Field("alwaysVisibleAfterSpawning", &MapRandomNode::alwaysVisibleAfterSpawning);
    d.Operation("ActivateDelayed", &MapRandomNode::ActivateDelayed);
}

int32_t MapRandomNode::OwnID() const {
    const Ref<SaveableMapObject> node = GetComponent<SaveableMapObject>();
    return node ? node->mapObjectID : 0;
}

// DeserializeBytes reads these in the same order, so change both together. A running delay is
// saved too, and OnUpdate counts on from it after a load.
std::optional<Bytes> MapRandomNode::SerializeBytes() {
    ByteWriter writer;
    writer.WriteBool(Activated);
    writer.WriteInt32(spawnedObjectID);
    writer.WriteFloat(delayToActivate);
    return std::move(writer.bytes);
}

void MapRandomNode::DeserializeBytes(ByteSpan bytes) {
    ByteReader reader(bytes);
    Activated = reader.ReadBool();
    spawnedObjectID = reader.ReadInt32();
    // Data that ends after the ID leaves no countdown pending.
    delayToActivate = reader.AtEnd() ? 0 : reader.ReadFloat();
}

// Stores the spawner's ID in the new object, the counterpart of the spawnedObjectID that Spawn
// keeps in the node. A template without SpawnableNode is only logged: the object is still created,
// but has no link back.
Ref<SceneObject> MapRandomNode::InstantiateSpawn(const Ref<SceneObject>& spawner, Vec3 spawnPos,
                                                 const Ref<SceneObject>& original, AdventureMap& map) {
    const Ref<SceneObject> spawned = DynamicMapObject::InstantiateTemplate(original, &map);
    if (map.levelNodesHolder) spawned->SetParent(map.levelNodesHolder->sceneObject, Keep::LocalPose);
    // Set after the parent, because keeping the local pose lets the parent shift the object in the
    // world.
    spawned->transform->SetPosition(spawnPos);
    if (const Ref<SpawnableNode> spawnable = spawned->GetComponent<SpawnableNode>())
        spawnable->SpawnerObjectID = MapObjectIDOf(spawner);
    else
        Log::Error("Templates spawned by random nodes need a SpawnableNode component: {}", original->name);
    return spawned;
}

// Returns false when a special object was drawn, and spawnedObject is then set. True means a plain
// level node, or an empty spawnedObject when levels are not allowed. A missing level template
// throws, which Spawn catches.
bool MapRandomNode::DoSpawn(const Ref<SceneObject>& spawner, Ref<SceneObject>& spawnedObject,
                            RandomNodeSpawnType allowedSpawnableNodes, AdventureMap& map, bool allowLevelSpawns) {
    Vec3 position = spawner->transform->Position();
    Ref<SceneObject> original = MapRandomSpawns::ChooseSpawnable(allowedSpawnableNodes, position);
    const bool levelOrNothing = !original;
    if (!original) {
        if (!allowLevelSpawns) {
            spawnedObject = {};
            return true;
        }
        original = map.levelNodeTemplate;
        if (!original) throw InvalidOperationException("The map has no level node template");
    }
    spawnedObject = InstantiateSpawn(spawner, PlaceOnTerrain::SpawnPoint(position, *original), original, map);
    return levelOrNothing;
}

// A drawn special object waits hidden, a plain level opens at once, and a quest node that drew
// nothing gets decoration if there is a template for it. An exception hides this node and goes no
// further.
void MapRandomNode::Spawn(const MapRandomSpawns* randomSpawns, AdventureMap& map) {
    try {
        const bool withQuest = GetComponent<QuestTrigger>() != nullptr;
        RandomNodeSpawnType mask = allowedSpawnableNodes;
        if (withQuest && GameSettings::adventureMapSettings.EnableQuests)
            mask &= ~(RandomNodeSpawnType::GoldCollectible | RandomNodeSpawnType::HideAndSeek |
                      RandomNodeSpawnType::PetSurprise);
        if (PlayerHandler::CurrentPlayer() && PlayerHandler::CurrentPlayer()->progress() &&
            GameSettings::levelSelection && GameSettings::levelSelection->levelChooser) {
            // A chooser that throws NotSupportedException leaves the mask as it is, and the spawn
            // goes on.
            try {
                if (!GameSettings::levelSelection->levelChooser->CanRead(ContentType::Words))
                    mask &= ~RandomNodeSpawnType::HideAndSeek;
            } catch (const NotSupportedException&) {
            }
        }
        Ref<SceneObject> spawned;
        // A node with a quest trigger may not turn into a plain level, hence !withQuest.
        const bool levelOrNothing = DoSpawn(sceneObject, spawned, mask, map, !withQuest);
        if (spawned) {
            // Both must be set before the calls to OnActivate below, which needs the object to
            // show.
            spawnedObject = spawned;
            spawnedObjectID = MapObjectIDOf(spawned);
        }
        if (!levelOrNothing) {
            if (alwaysVisibleAfterSpawning) {
                const Ref<MapPathManager> paths = map.GetComponent<MapPathManager>();
                // Only a node with fewer than two paths, or a map without a path manager, opens
                // here. Otherwise the setting is logged and the object stays hidden like the rest.
                if (!paths || paths->CountAllPathsForNode(OwnID()) < 2) {
                    OnActivate();
                    return;
                }
                Log::Error("Random node {} has several path connections while having \"Always visible after "
                           "spawning\" set! That setting is intended for dead-ends only, where only one path "
                           "connects to the node.",
                           sceneObject->name);
            }
            spawned->SetActive(false);
            return;
        }
        if (!withQuest) {
            OnActivate();
            return;
        }
        // A quest place that drew nothing keeps a little decoration, hidden until it is woken.
        if (randomSpawns && randomSpawns->fluffSpawnerTemplate) {
            spawnedObject =
                InstantiateSpawn(sceneObject, transform->Position(), randomSpawns->fluffSpawnerTemplate, map);
            spawnedObjectID = MapObjectIDOf(spawnedObject);
            spawnedObject->SetActive(false);
        }
    } catch (const std::exception& exception) {
        Log::Error("Unable to spawn random node {}!: {}", sceneObject->name, exception.what());
        sceneObject->SetActive(false);
    }
}

// Looks the object up by its saved ID and caches it. If the lookup fails, the reference already
// held is returned, which may be empty.
Ref<SceneObject> MapRandomNode::FindSpawnedObject() {
    const Ref<SaveableMapObject> node = GetComponent<SaveableMapObject>();
    const Ref<AdventureMap> map = node ? node->ParentMap() : nullptr;
    if (map && spawnedObjectID != 0)
        if (const Ref<IdentifiableMapObject> found = map->FindMapObjectByID(spawnedObjectID))
            spawnedObject = found->sceneObject;
    return spawnedObject;
}

// Takes effect once, since Activated guards it. The quest trigger is asked first, and if it takes
// over, the spawned object is not shown.
void MapRandomNode::OnActivate() {
    if (Activated) return;
    if (!spawnedObject && spawnedObjectID != 0) FindSpawnedObject();
    if (const Ref<QuestTrigger> trigger = GetComponent<QuestTrigger>(); trigger && trigger->OnActivate()) {
        Log::Info(" QUEST trigger activated, skipping random node activation..");
        delayToActivate = 0;
        sceneObject->SetActive(false);
        Activated = true;
        return;
    }
    // The node hides and a level is queued in its place where possible. Activated stays false on
    // this path.
    if (!spawnedObject) {
        Log::Error("Couldn't find spawned object, cannot activate! Spawn ID: {}", spawnedObjectID);
        if (AdventureState::HasInstance())
            if (const Ref<SaveableMapObject> node = GetComponent<SaveableMapObject>())
                AdventureState::Instance()->QueueLevelCreation(*node);
        sceneObject->SetActive(false);
        return;
    }
    delayToActivate = 0;
    spawnedObject->SetActive(true);
    sceneObject->SetActive(false);
    Activated = true;
}

// A delay of 0 or less means that no countdown runs. With 0.5 left and frames of 0.2 seconds, the
// values go 0.3, 0.1, -0.1, and the third frame activates the node.
void MapRandomNode::OnUpdate() {
    if (delayToActivate <= 0) return;
    delayToActivate -= Time::deltaTime;
    if (delayToActivate <= 0) OnActivate();
}

// A blocking quest trigger decides first. After that, a node that is activated or counting down
// lets the path through if any component of its object says it does not block, as FluffNode and
// MapCollectibleNode do.
bool MapRandomNode::BlocksPathUntilActivated() const {
    const Ref<QuestTrigger> trigger = GetComponent<QuestTrigger>();
    if (trigger && trigger->IsQuestTriggerBlockingPath()) return true;
    // FindSpawnedObject caches what it finds, so it cannot be const.
    auto* self = const_cast<MapRandomNode*>(this);
    const Ref<SceneObject> spawned = spawnedObject ? spawnedObject : self->FindSpawnedObject();
    if ((Activated || delayToActivate > 0) && spawned) {
        for (const Ref<Component>& component : spawned->GetComponents<Component>())
            if (auto* blocking = dynamic_cast<const IPathBlockingObject*>(component.Get()))
                if (!blocking->BlocksPathUntilActivated()) return false;
    }
    // Reached when no component opened the path. A node whose ID is set but whose object is gone
    // does not block, unless it has a quest trigger; one with ID 0 still blocks.
    return !(spawnedObjectID != 0 && !spawned && !trigger);
}

void MapRandomNode::OnMapLoaded() {
    // The scheduler, not a routine of this node: an activated node is hidden, and its routines would not run.
    EventScheduler::Instance()->ScheduleWeakEvent(this, [this] { OpenIfSpawnMissing(); }, 0.1f);
}

// Queues a level for a node whose object cannot be found, so that the path does not end there. A
// blocking quest trigger keeps its place.
void MapRandomNode::OpenIfSpawnMissing() {
    try {
        const Ref<SaveableMapObject> node = GetComponent<SaveableMapObject>();
        if (!node || !node->ParentMap()) return;
        if (const Ref<QuestTrigger> trigger = GetComponent<QuestTrigger>();
            trigger && trigger->IsQuestTriggerBlockingPath())
            return;
        if (FindSpawnedObject()) return;
        const Ref<MapPathManager> paths = node->ParentMap()->GetComponent<MapPathManager>();
        // Only a node at the edge of the opened map qualifies, with an open path on one side and a
        // closed one on another.
        if (!paths || !paths->IsNextToAClosedPath(node.Get()) || !paths->IsNextToAnOpenPath(node.Get())) return;
        Log::Info("Open up {}", sceneObject->name);
        if (AdventureState::HasInstance()) AdventureState::Instance()->QueueLevelCreation(*node);
    } catch (const std::exception& exception) {
        Log::Error("{}: {}", sceneObject->name, exception.what());
    }
}

}
