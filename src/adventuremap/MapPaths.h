#pragma once

#include "adventuremap/MapObjects.h"
#include "engine/base/Color.h"
#include "engine/render/SortingLayer.h"
#include "engine/scene/Event.h"
#include "engine/scene/Layers.h"

#include <optional>
#include <set>
#include <vector>

namespace WendraGame {

class LineRenderer;
class MapNode;
class NavMeshModifier;
class NavMeshSurface;

WENDRA_ENUM(MapPathType, uint8_t, LevelPath = 0, EmptyPath = 1, InvisiblePath = 2);

/// One path between two nodes: a cubic curve drawn on the ground over a strip that the navigation mesh is made of.
struct MapPath {
    static constexpr int PATH_AREA_WALKABLE = 4;
    static constexpr int PATH_AREA_NOT_WALKABLE = 3;
    static constexpr Color OPEN_PATH_COLOR{0, 0, 0, 0.5f};
    static constexpr Color CLOSED_PATH_COLOR{144 / 255.0f, 57 / 255.0f, 57 / 255.0f, 200 / 255.0f};

    static void Describe(Description<MapPath>& d);

    Vec3 GetPathPoint(float t) const;
    /// Not normalised.
    Vec3 GetPathDirection(float t) const;
    void GetPathPointAndDirection(float t, Vec3& point, Vec3& direction) const;
    float ApproximateLength() const;
    /// The point at the fraction `T` of the arc length; `lookup` is kept between calls on one path.
    Vec3 ComputePathPointEvenly(float T, std::vector<float>& lookup, float& curveLength, float& realT,
                                int subdivisions) const;
    void SetToStraightLine();
    void SetRuntimePathColor(Color color) const;
    void SetNavMeshWalkable() const;
    bool IsNavMeshWalkable() const;
    /// The way on that the guidance shows.
    void SetIsMainRoute(bool mainRoute) { isMainRoute = mainRoute; }
    bool IsMainRoute() const { return isMainRoute; }
    bool Touches(int32_t nodeID) const { return fromID == nodeID || toID == nodeID; }
    int32_t OtherEnd(int32_t nodeID) const { return fromID == nodeID ? toID : fromID; }
    std::string ToString() const;
    bool operator==(const MapPath& other) const {
        return fromID == other.fromID && toID == other.toID && type == other.type;
    }

    Ref<MapNode> from;
    int32_t fromID = 0;
    Vec3 controlPointFrom{0};
    Ref<MapNode> to;
    int32_t toID = 0;
    Vec3 controlPointTo{0};
    MapPathType type = MapPathType::LevelPath;
    Ref<NavMeshModifier> navMeshModifier;
    Ref<LineRenderer> pathLineRenderer;
    bool isMainRoute = false;
};

/// Marks a strip of the navigation paths with the two nodes of its path.
class MapPathID : public Component {
public:
    static void Describe(Description<MapPathID>& d);

    int32_t from = 0;
    int32_t to = 0;
};

/// The paths of a map: drawn, asked about as a graph, opened with level nodes along them, and the walkable area
/// baked again when they change.
class MapPathManager : public Component {
public:
    static constexpr std::string_view NAV_PATH_HOLDER = "_NavMeshPaths_";

    static void Describe(Description<MapPathManager>& d);

    int PathCount() const { return static_cast<int>(paths.size()); }
    std::vector<MapPath*> GetAllPathsForNode(int32_t nodeID);
    int CountAllPathsForNode(int32_t nodeID) const;
    /// Either direction.
    MapPath* GetPathBetween(int32_t a, int32_t b);
    bool HasPathBetween(int32_t a, int32_t b) { return GetPathBetween(a, b) != nullptr; }
    MapPath* GetPathAtPoint(Vec3 point);
    /// Over every path, open or not; `routePaths` runs from the start.
    bool IsNodeReachable(int32_t startNodeID, int32_t endNodeID, std::set<int32_t>* processedNodes = nullptr,
                         std::vector<MapPath*>* routePaths = nullptr);
    /// Whether the figure could walk from one point to the other along the paths, each point taken as the node nearest
    /// it and the ends of the open path under it: a closed path, a level node still to play on a path or a node that
    /// still stands in the way parts them.
    bool OpenWaysJoin(Vec3 a, Vec3 b);
    bool IsNextToAClosedPath(const IdentifiableMapObject* object);
    bool IsNextToAnOpenPath(const IdentifiableMapObject* object);
    /// The paths that the activation of the node reaches, up to the next node that bars the way.
    void GetConnectingEmptyNodePaths(int32_t nodeID, const std::vector<MapPath*>& nodePaths,
                                     std::vector<MapPath*>& found);
    bool AddPathBetween(MapNode& a, MapNode& b, MapPathType type);
    bool RemovePathBetween(int32_t a, int32_t b);
    bool RemoveAllPathsForNode(int32_t nodeID, bool destroyNavMeshPaths);
    void RefreshPathsForNode(MapNode& node);
    void RemovePathsWithMissingNodes();

    /// Opens the level paths that the node's activation reaches and lays level nodes along them; the count opened.
    int CreateLevelNodes(int32_t nodeID, float levelNodesPerUnit, int maxNodesPerPath);

    /// At once, or in the background once a mesh exists.
    void BakeNavMesh(bool asyncBake);
    /// Within at most that many seconds; requests within the delay give one bake, and none when another bake takes
    /// its sources meanwhile.
    void BakeNavMesh(float maxDelay);
    bool NavMeshBaked() const;
    /// The map on the same object.
    AdventureMap* Map() const;
    std::optional<Vec3> TerrainRaycast(Vec3 point) const;

    /// Raised with true before a bake gathers its sources and with false after.
    static inline Event<bool> OnNavMeshCollectSurfaces;

    std::vector<MapPath> paths;
    Ref<SceneObject> pathLineTemplate;
    float pathPointsPerUnit = 1;
    bool placeLinesOnTerrain = true;
    float lineOffsetFromTerrain = 0.1f;
    LayerMask terrainLayer{0};
    SortingLayer lineSortingLayer = SortingLayer::Default;
    /// Below the other see-through things on the ground (the places' pins and their shadows, the figure's shadow, the
    /// guide arrows). Among those, a line would be sorted by where its object stands, at one end of its path, which
    /// may lie nearer the camera than a pin at the other end: the line would then cross the pin. In a row of their
    /// own, they also take fewer draws.
    int lineSortingOrder = -1;
    Ref<NavMeshSurface> navMeshSurf;
    Ref<SceneObject> navPathHolder;

protected:
    /// Finds the strips before a saved visit makes its opened paths walkable.
    void OnCreate() override { FindPathHolder(); }
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void FindPathHolder();
    void DrawPathLines();
    void ShowStrips(bool shown);
    void OpenPath(MapPath& path, float levelNodesPerUnit, int maxNodesPerPath);
    /// A spawned object answers for the random node that spawned it.
    const IdentifiableMapObject* AnswerFor(const IdentifiableMapObject* object) const;

    Ref<SceneObject> pathLineHolder;
    float scheduleBakeTime = 0;
    /// The surface's count of gathers when the last scheduled bake was asked for.
    int gathersWhenScheduled = 0;
    mutable Ref<AdventureMap> map;
};

/// The opened level paths of a map, in the order they opened; saved with the map's level-node holder.
class LevelPathState : public SaveableScript {
public:
    static void Describe(Description<LevelPathState>& d);

    void AddFinishedPath(const MapPath& path) { generatedLevelPaths.emplace_back(path.fromID, path.toID); }
    bool HasFinishedPath(const MapPath& path) const;
    void UnblockFinishedPaths(MapPathManager& paths) const;
    void ColorFinishedPaths(MapPathManager& paths, Color color) const;

    bool NeedsToSave() const override { return !generatedLevelPaths.empty(); }
    std::optional<Bytes> SerializeBytes() override;
    void DeserializeBytes(ByteSpan bytes) override;

    std::vector<std::pair<int32_t, int32_t>> generatedLevelPaths;
};

}
