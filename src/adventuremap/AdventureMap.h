#pragma once

#include "adventuremap/MapObjects.h"
#include "adventuremap/spawns/RandomSpawns.h"
#include "engine/base/Color.h"
#include "engine/base/OrderedMap.h"
#include "engine/scene/Component.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace WendraGame {

class Camera;
class MapNodeManager;
class MapPathManager;
class MapPortalNode;

/// The root of a loaded map scene: the registry of its map objects by ID, the map's settings, and the saving and
/// loading of what a visit of the map holds.
class AdventureMap : public Component {
public:
    static constexpr uint8_t MAP_SAVE_BIN_VERSION = 1;

    static void Describe(Description<AdventureMap>& d);

    static AdventureMap* Instance() { return instance.Get(); }
    static bool HasInstance() { return instance.Get() != nullptr; }
    /// Removes the saved content of one visit from the current player's progress.
    static void DeleteSavedData(const std::string& mapName);

    /// The node and path managers on the same object.
    const Ref<MapNodeManager>& NodeManager();
    const Ref<MapPathManager>& PathManager();
    /// The scene's main camera.
    Ref<Camera> MapCamera() const;
    /// Lays a visit of the map out for the first time: portals, the figure's start and the first level nodes.
    void InitializeMap();

    /// None for an unknown ID and for a deleted object.
    Ref<IdentifiableMapObject> FindMapObjectByID(int32_t objectID) const;
    /// True when the object was given a new ID, which is written back into `mapObjectID`.
    bool RegisterMapObject(const IdentifiableMapObject& object, int32_t& mapObjectID, IdentifiableObjectInfo info);
    /// Drops a dynamic object's entry; a scene object's becomes a tombstone that the content saves.
    void DeleteMapObject(int32_t mapObjectID);
    const OrderedMap<int32_t, IdentifiableObjectInfo>& MappedObjects() const { return mappedObjects; }

    /// Stores this visit's record under SaveName; an error leaves the last stored record as it was.
    void SaveContent();
    /// Restores this visit's record; false when there is none. The whole record is read and checked before
    /// anything of the scene changes, so a damaged record leaves the scene as authored.
    bool LoadContent();
    /// The record as SaveContent stores it.
    Bytes ContentRecord();

    std::shared_ptr<DynamicMapAssets> dynamicMapAssets;
    Ref<IdentifiableMapObject> levelNodesHolder;
    bool isInteriorMap = false;
    Ref<SceneObject> levelNodeTemplate;
    std::shared_ptr<MapRandomSpawns> randomSpawnables;
    float autoActivationDistMul = 1;
    RandomNodeSpawnType portalAllowedSpawnables = ALL_SPAWN_TYPES;
    std::vector<SpawnRequirement> spawnRequirements;
    Color ambientLight{0.5f, 0.5f, 0.5f, 1};
    Color sunLightColor{1, 1, 1, 1};
    float sunLightIntensity = 1;
    bool overrideLighting = false;

    std::string SaveName;
    int32_t startPortalID = 0;
    int32_t endPortalID = 0;
    std::optional<Vec3> avatarDefaultScale;

protected:
    /// Becomes the map of the scene, before the objects of the scene register.
    void OnCreate() override;
    void OnDestroy() override;

private:
    struct Entry;

    std::vector<Entry> ReadRecord(ByteSpan record);
    void Apply(std::vector<Entry>& entries);
    /// Every map callback on the objects of the registry, the deleted left out.
    void ForEachMapCallback(const std::function<void(IAdventureMapCallback&)>& call);
    void SpawnRandomNodes(std::vector<Ref<MapPortalNode>>& unusedPortals, bool portalsFound);

    static inline Ref<AdventureMap> instance;

    OrderedMap<int32_t, IdentifiableObjectInfo> mappedObjects;
    Ref<MapNodeManager> nodeManager;
    Ref<MapPathManager> pathManager;
};

}
