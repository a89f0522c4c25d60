#pragma once

#include "adventuremap/MapNodes.h"
#include "engine/base/Enum.h"
#include "engine/base/Math.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace WendraGame {

class AdventureMap;
class SceneObject;

/// What a random node or an unused portal may become. A set of bits; all bits allow every kind.
WENDRA_ENUM(RandomNodeSpawnType, int32_t, Shop = 1, StickerBook = 2, Chest = 8, GoldCollectible = 16, HideAndSeek = 32,
            Fluff = 64, PetSurprise = 128, Jukebox = 256);
WENDRA_FLAGS(RandomNodeSpawnType);

inline constexpr RandomNodeSpawnType ALL_SPAWN_TYPES = RandomNodeSpawnType(-1);

/// The templates of one kind in a map's spawn tables, with the kind's weight.
struct RandomSpawnList {
    static void Describe(Description<RandomSpawnList>& d);

    RandomNodeSpawnType spawnType = RandomNodeSpawnType::Shop;
    /// When set, the list takes part only where the edition allows spawns of this name.
    std::string filterName;
    float probability = 1;
    std::vector<Ref<SceneObject>> spawnables;
    /// At least 1 caps the kind per layout.
    int32_t maxSpawnCount = 0;
};

/// How few or how many of a kind one layout of a map places.
struct SpawnRequirement {
    static void Describe(Description<SpawnRequirement>& d);

    RandomNodeSpawnType spawnType = RandomNodeSpawnType::Shop;
    bool enforceMin = false;
    int32_t minSpawns = 0;
    bool enforceMax = false;
    int32_t maxSpawns = 0;
};

/// A map's spawn tables. Between BeginSpawning and EndSpawning it keeps the counts of one layout, so that kinds
/// meet their minimums, keep to their maximums and do not crowd together.
struct MapRandomSpawns {
    static void Describe(Description<MapRandomSpawns>& d);

    static constexpr float NEARBY_DISTANCE = 175;

    static void BeginSpawning(const MapRandomSpawns* randomSpawns, const std::vector<SpawnRequirement>& reqs);
    static void EndSpawning();
    /// A template of one of the allowed kinds, or none when no kind can be drawn.
    static Ref<SceneObject> ChooseSpawnable(RandomNodeSpawnType allowedSpawns, Vec3 spawnPos);
    /// By the working weights; `defaultType` when the draw falls outside them.
    static RandomNodeSpawnType PickRandomType(const std::vector<RandomNodeSpawnType>& allowedTypes,
                                              RandomNodeSpawnType defaultType);
    const std::vector<Ref<SceneObject>>* GetSpawnables(RandomNodeSpawnType type) const;

    std::vector<RandomSpawnList> spawnableObjects;
    /// Placed hidden on a random node with a quest trigger that got nothing.
    Ref<SceneObject> fluffSpawnerTemplate;

    /// One kind during a layout.
    struct SpawnState {
        std::vector<Ref<SceneObject>> spawnables;
        std::vector<Ref<SceneObject>> spawnQueue;
        bool CanSpawn = false;
        float SpawnProbability = 1;
        float OriginalSpawnProbability = 1;
        int spawnedCount = 0;
        std::vector<Vec3> spawnedPositions;

        /// Each template once a round, in a shuffled order.
        Ref<SceneObject> GetNextSpawnable();
    };

    /// The working state of the layout under way, for tests.
    static const SpawnState* StateOf(RandomNodeSpawnType type);

private:
    static SpawnRequirement* FirstRequirement(RandomNodeSpawnType type);

    static inline std::map<int32_t, SpawnState> spawnStates;
    static inline std::vector<SpawnRequirement> spawnRequirements;
};

/// Carried by every template that random nodes spawn: the node or portal that spawned it, so that the way on opens
/// from there.
class SpawnableNode : public SaveableScript {
public:
    static void Describe(Description<SpawnableNode>& d);

    bool NeedsToSave() const override { return SpawnerObjectID != 0; }
    std::optional<Bytes> SerializeBytes() override;
    void DeserializeBytes(ByteSpan bytes) override;

    int32_t SpawnerObjectID = 0;
};

/// A place on the paths whose content is drawn when its map is first laid out: a shop, a chest, a sticker book and
/// the like, hidden behind the node until the child comes near or the way to it opens. A node that draws nothing
/// becomes a level node.
class MapRandomNode : public MapNodeState, public IPathBlockingObject, public IAdventureMapCallback {
public:
    static void Describe(Description<MapRandomNode>& d);

    NodeType Type() const override { return NodeType::RandomNode; }
    void OnActivate() override;
    void UnblockPath() override {}
    bool BlocksPathUntilActivated() const override;

    bool NeedsToSave() const override { return true; }
    std::optional<Bytes> SerializeBytes() override;
    void DeserializeBytes(ByteSpan bytes) override;
    void OnMapSaved() override {}
    /// Repairs a node whose spawned object went missing from a saved map.
    void OnMapLoaded() override;

    void Spawn(const MapRandomSpawns* randomSpawns, AdventureMap& map);
    /// True when a level node was placed or nothing at all; `spawnedObject` is what was placed.
    static bool DoSpawn(const Ref<SceneObject>& spawner, Ref<SceneObject>& spawnedObject,
                        RandomNodeSpawnType allowedSpawnableNodes, AdventureMap& map, bool allowLevelSpawns);
    static Ref<SceneObject> InstantiateSpawn(const Ref<SceneObject>& spawner, Vec3 spawnPos,
                                             const Ref<SceneObject>& original, AdventureMap& map);
    void ActivateDelayed(float delay) { delayToActivate = delay; }
    Ref<SceneObject> FindSpawnedObject();

    RandomNodeSpawnType allowedSpawnableNodes = ALL_SPAWN_TYPES;
    float autoActivationDistance = 10;
    bool alwaysVisibleAfterSpawning = false;
    bool Activated = false;
    int32_t spawnedObjectID = 0;
    float delayToActivate = 0;

protected:
    void OnUpdate() override;

private:
    void OpenIfSpawnMissing();
    int32_t OwnID() const;

    Ref<SceneObject> spawnedObject;
};

}
