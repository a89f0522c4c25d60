/*
 * Keeps a map's paths as a graph of node IDs joined by cubic curves, draws them as lines, and
 * opens them for walking. A strip mesh per path carries the navigation area, and its link to the
 * path is made before areas are changed. Activating a node gathers the connected paths, lays level
 * nodes along the closed level paths among them, records those paths and marks their strips
 * walkable. The navigation mesh reflects that after the next bake, which can run at once or be
 * scheduled. The record of opened paths is what gets saved, and areas and colours are rebuilt from
 * it on load.
 */
#include "adventuremap/MapPaths.h"

#include "adventuremap/spawns/RandomSpawns.h"

#include "adventuremap/AdventureMap.h"
#include "adventuremap/LevelNodes.h"
#include "adventuremap/MapNodes.h"
#include "adventuremap/quests/MapGuidance.h"
#include "engine/base/Exceptions.h"
#include "engine/base/Log.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/physics/Physics.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/mesh/MeshRenderer.h"
#include "engine/routine/Time.h"
#include "engine/scene/Description.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>

namespace WendraGame {

WENDRA_COMPONENT(MapPathID);
WENDRA_COMPONENT(MapPathManager);
WENDRA_COMPONENT(LevelPathState);

namespace {

// The four weights add up to 1 for every t. At t = 0.5 they are 1/8, 3/8, 3/8 and 1/8, so the
// curve is drawn towards p1 and p2 but passes through p0 and p3 alone.
Vec3 Bezier(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float t) {
    const float u = 1 - t;
    return u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3;
}

/// Leaves out the points that lie within `tolerance` of the line through their neighbours that are kept.
void Simplify(const std::vector<Vec3>& points, size_t first, size_t last, float tolerance, std::vector<bool>& keep) {
    // Neighbouring points have nothing between them, which ends the recursion.
    if (last <= first + 1) return;
    const Vec3 a = points[first];
    const Vec3 line = points[last] - a;
    float farthest = -1;
    size_t index = first;
    for (size_t i = first + 1; i < last; ++i) {
        const Vec3 offset = points[i] - a;
        // When both ends coincide the line has no length. The zero avoids a division by zero, and
        // the distance is then measured from `a`.
        const float along = glm::dot(line, line) > 0 ? glm::dot(offset, line) / glm::dot(line, line) : 0;
        // The clamp measures to the segment and not to the endless line, so a point beyond an end,
        // as on a curve that doubles back, still counts as far.
        const float distance = glm::length(offset - line * std::clamp(along, 0.0f, 1.0f));
        if (distance > farthest) farthest = distance, index = i;
    }
    // If the farthest point is close enough, so are the others, and the whole stretch becomes one
    // segment. Otherwise that point is kept and both halves are judged again against their own
    // shorter lines.
    if (farthest <= tolerance) return;
    keep[index] = true;
    Simplify(points, first, index, tolerance, keep);
    Simplify(points, index, last, tolerance, keep);
}

// Null stands for a missing map, a missing holder or a holder without the component, so callers
// check one result.
LevelPathState* PathStateOf(const AdventureMap* map) {
    if (!map || !map->levelNodesHolder) return nullptr;
    return map->levelNodesHolder->GetComponent<LevelPathState>().Get();
}

}

// The node references, strip modifier and line renderer are not described here. They are found
// again at run time from the two IDs.
void MapPath::Describe(Description<MapPath>& d) {
    d.Field("fromID", &MapPath::fromID);
    d.Field("controlPointFrom", &MapPath::controlPointFrom);
    d.Field("toID", &MapPath::toID);
    d.Field("controlPointTo", &MapPath::controlPointTo);
    d.Field("type", &MapPath::type);
}

// Both node references must be set. The control points are local to their nodes, so moving or
// turning a node carries its end of the curve along.
Vec3 MapPath::GetPathPoint(float t) const {
    t = std::clamp(t, 0.0f, 1.0f);
    const Vec3 p0 = from->transform->Position();
    const Vec3 p3 = to->transform->Position();
    const Vec3 p1 = Math::MultiplyPoint(from->transform->LocalToWorld(), controlPointFrom);
    const Vec3 p2 = Math::MultiplyPoint(to->transform->LocalToWorld(), controlPointTo);
    return Bezier(p0, p1, p2, p3, t);
}

// The derivative of the curve, so its length is the speed in t and varies along the path. On a
// straight line D with handles a quarter in, it is 0.75 D at the ends and 1.125 D in the middle.
// It is zero at an end whose control point lies on the node.
Vec3 MapPath::GetPathDirection(float t) const {
    t = std::clamp(t, 0.0f, 1.0f);
    const Vec3 p0 = from->transform->Position();
    const Vec3 p3 = to->transform->Position();
    const Vec3 p1 = Math::MultiplyPoint(from->transform->LocalToWorld(), controlPointFrom);
    const Vec3 p2 = Math::MultiplyPoint(to->transform->LocalToWorld(), controlPointTo);
    const float u = 1 - t;
    return 3 * u * u * (p1 - p0) + 6 * u * t * (p2 - p1) + 3 * t * t * (p3 - p2);
}

void MapPath::GetPathPointAndDirection(float t, Vec3& point, Vec3& direction) const {
    point = GetPathPoint(t);
    direction = GetPathDirection(t);
}

// Adds up 128 chords, so the result is never longer than the true curve beyond rounding.
float MapPath::ApproximateLength() const {
    float length = 0;
    Vec3 previous = GetPathPoint(0);
    for (int i = 1; i <= 128; ++i) {
        const Vec3 point = GetPathPoint(static_cast<float>(i) / 128);
        length += glm::distance(previous, point);
        previous = point;
    }
    return length;
}

Vec3 MapPath::ComputePathPointEvenly(float T, std::vector<float>& lookup, float& curveLength, float& realT,
                                     int subdivisions) const {
    // The size alone tells whether the table is filled. A table from another path with the same
    // size would be taken as valid, so each path needs its own, together with the `curveLength`
    // that was computed with it.
    if (static_cast<int>(lookup.size()) != subdivisions) {
        lookup.assign(subdivisions, 0);
        float sum = 0;
        Vec3 previous = GetPathPoint(0);
        for (int i = 1; i < subdivisions; ++i) {
            const Vec3 point = GetPathPoint(static_cast<float>(i) / static_cast<float>(subdivisions));
            sum += glm::distance(previous, point);
            lookup[i] = sum;
            previous = point;
        }
        curveLength = sum;
    }
    const float target = T * curveLength;
    const int length = static_cast<int>(lookup.size());
    int low = 0;
    int high = length - 1;
    int index = 0;
    // The summed lengths never fall, which the halving search relies on. `index` is left at the
    // last entry probed.
    while (low < high) {
        index = low + (high - low) / 2;
        if (lookup[index] < target)
            low = index + 1;
        else
            high = index - 1;
    }
    // The last probe may lie past the target, so it steps back to the entry before.
    if (index > 0 && lookup[index] > target) --index;
    realT = static_cast<float>(index) / static_cast<float>(length);
    // Without a close match the middle of the step is taken. With 256 subdivisions and index 10,
    // realT is 10.5 / 256, about 0.041, in place of 10 / 256.
    if (!(std::abs(lookup[index] - target) < 0.001f))
        realT = (static_cast<float>(index) + 0.5f) / static_cast<float>(length);
    return GetPathPoint(realT);
}

// Each offset is a quarter of the way to the other node. Nodes at x = 0 and x = 8 get offsets of 2
// and -2. Both node references must be set first.
void MapPath::SetToStraightLine() {
    const Vec3 p0 = from->transform->Position();
    const Vec3 p3 = to->transform->Position();
    controlPointFrom = (p3 - p0) / 4.0f;
    controlPointTo = (p0 - p3) / 4.0f;
}

// Invisible paths, and paths not drawn yet, have no renderer and are skipped. DrawPathLines
// applies the colours of finished paths again once the lines exist.
void MapPath::SetRuntimePathColor(Color color) const {
    if (!pathLineRenderer) return;
    pathLineRenderer->startColor = color;
    pathLineRenderer->endColor = color;
}

// Without a linked strip this does nothing. The area is an input of the bake, so the mesh itself
// changes at the next one.
void MapPath::SetNavMeshWalkable() const {
    if (!navMeshModifier) return;
    navMeshModifier->overrideArea = true;
    navMeshModifier->area = PATH_AREA_WALKABLE;
}

// A path without a strip counts as closed, and so does one whose area is set but not overridden.
bool MapPath::IsNavMeshWalkable() const {
    return navMeshModifier && navMeshModifier->overrideArea && navMeshModifier->area == PATH_AREA_WALKABLE;
}

// Accepts missing nodes, because the error about a path with a null node is built from this text.
std::string MapPath::ToString() const {
    return fmt::format("MapPath: ({}) {}({}) -> {}({})", EnumName(type), from ? from->sceneObject->name : "?", fromID,
                       to ? to->sceneObject->name : "?", toID);
}

void MapPathID::Describe(Description<MapPathID>& d) {
    d.Field("from", &MapPathID::from);
    d.Field("to", &MapPathID::to);
}

void MapPathManager::Describe(Description<MapPathManager>& d) {
    d.Field("paths", &MapPathManager::paths);
    d.Field("pathLineTemplate", &MapPathManager::pathLineTemplate);
    d.Field("pathPointsPerUnit", &MapPathManager::pathPointsPerUnit);
    d.Field("placeLinesOnTerrain", &MapPathManager::placeLinesOnTerrain);
    d.Field("lineOffsetFromTerrain", &MapPathManager::lineOffsetFromTerrain);
    d.Field("terrainLayer", &MapPathManager::terrainLayer);
    d.Field("lineSortingLayer", &MapPathManager::lineSortingLayer);
    d.Field("lineSortingOrder", &MapPathManager::lineSortingOrder);
    d.Field("navMeshSurf", &MapPathManager::navMeshSurf);
    d.Field("navPathHolder", &MapPathManager::navPathHolder);
}

void MapPathManager::OnStart() {
    // Runs before drawing, so no line is attempted for a path that has lost a node.
    RemovePathsWithMissingNodes();
    FindPathHolder();
    if (pathLineTemplate) DrawPathLines();
}

void MapPathManager::OnDestroy() {
    // The event is static and outlives this object, so clearing it drops the handlers of every
    // subscriber.
    OnNavMeshCollectSurfaces.Clear();
}

// Runs from several places, on creation, on start and before level nodes or a bake if the holder
// is still unset, so each step can be repeated: a found holder is kept, a collider is added once
// and a linked modifier stays.
void MapPathManager::FindPathHolder() {
    // Every bake of the map's surface, whoever asks for it, sees the strips.
    if (navMeshSurf) navMeshSurf->collectingSources.AddUnique(this, &MapPathManager::ShowStrips);
    AdventureMap* const map = Map();
    // An interior map is not searched and uses just the holder that was assigned to it.
    if (!navPathHolder && !(map && map->isInteriorMap))
        navPathHolder =
            sceneObject->name == NAV_PATH_HOLDER ? sceneObject : sceneObject->FindDescendant(NAV_PATH_HOLDER);
    if (!navPathHolder) return;
    for (const Ref<SceneObject>& strip : navPathHolder->Children()) {
        if (const Ref<MeshRenderer> renderer = strip->GetComponent<MeshRenderer>()) {
            // Strips stay hidden outside a bake. The collider gets the same mesh, so
            // GetPathAtPoint can still hit them.
            renderer->SetEnabled(false);
            if (!strip->GetComponent<MeshCollider>()) strip->AddComponent<MeshCollider>()->mesh = renderer->mesh;
        }
        const Ref<MapPathID> id = strip->GetComponent<MapPathID>();
        MapPath* path = id ? GetPathBetween(id->from, id->to) : nullptr;
        // This link is what lets a path be made walkable. A strip without an ID, or whose path no
        // longer exists, is left unlinked.
        if (path && !path->navMeshModifier) path->navMeshModifier = strip->GetComponent<NavMeshModifier>();
    }
}

void MapPathManager::ShowStrips(bool shown) {
    // Listeners hear true before the strips appear and false after they are hidden again, so their
    // own changes enclose the whole gathering.
    if (shown) OnNavMeshCollectSurfaces.Raise(true);
    if (navPathHolder)
        for (const Ref<SceneObject>& strip : navPathHolder->Children())
            if (const Ref<MeshRenderer> renderer = strip->GetComponent<MeshRenderer>()) renderer->SetEnabled(shown);
    if (!shown) OnNavMeshCollectSurfaces.Raise(false);
}

void MapPathManager::DrawPathLines() {
    if (paths.empty()) return;
    // Drawing again reuses the holder and clears its old lines, so lines do not pile up.
    if (!pathLineHolder)
        pathLineHolder = SceneObject::Create("Runtime Path Lines", sceneObject);
    else
        for (const Ref<SceneObject>& child : pathLineHolder->Children())
            Destroy(child);
    for (MapPath& path : paths) {
        // References that are still empty are looked up by ID. A path that lacks an end even then
        // gets no line.
        if (!path.from) path.from = GetComponent<MapNodeManager>()->FindMapNodeByID(path.fromID);
        if (!path.to) path.to = GetComponent<MapNodeManager>()->FindMapNodeByID(path.toID);
        if (!path.from || !path.to || path.type == MapPathType::InvisiblePath) continue;
        const Ref<SceneObject> line = Clone(pathLineTemplate, path.from->transform->Position(),
                                            pathLineTemplate->transform->Rotation(), pathLineHolder);
        path.pathLineRenderer = line->GetComponent<LineRenderer>();
        if (!path.pathLineRenderer) continue;
        // Level paths start in the closed colour, and the finished ones are recoloured after the
        // loop.
        path.SetRuntimePathColor(path.type == MapPathType::LevelPath ? MapPath::CLOSED_PATH_COLOR
                                                                     : MapPath::OPEN_PATH_COLOR);
        const float length = path.ApproximateLength();
        // A length of 7.6 at one point per unit rounds to 8 segments, hence 9 points. The bounds
        // give 2 to 32 points before simplifying.
        int segments = std::clamp(static_cast<int>(Math::Round(length * pathPointsPerUnit)), 1, 31);
        const float straight = glm::distance(path.from->transform->Position(), path.to->transform->Position());
        // A curve hardly longer than the straight distance needs just its two ends. Lines on the
        // terrain keep their points, since the ground between may rise or fall.
        if (!placeLinesOnTerrain && std::abs(length - straight) < 0.025f) segments = 1;
        path.pathLineRenderer->sortingLayer = lineSortingLayer;
        path.pathLineRenderer->sortingOrder = lineSortingOrder;
        path.pathLineRenderer->useWorldSpace = true;
        std::vector<Vec3> points;
        for (int i = 0; i <= segments; ++i) {
            Vec3 point = path.GetPathPoint(static_cast<float>(i) / static_cast<float>(segments));
            // The ray starts 20 above the curve and is 50 long, so it finds ground down to 30
            // below the curve. On a miss the curve's own point stays.
            if (placeLinesOnTerrain)
                if (const std::optional<Vec3> ground = TerrainRaycast(point + Vec3(0, 20, 0)))
                    point = *ground + Vec3(0, lineOffsetFromTerrain, 0);
            points.push_back(point);
        }
        std::vector<bool> keep(points.size(), false);
        // Simplify never marks the ends itself. There are at least two points, so front and back
        // exist.
        keep.front() = keep.back() = true;
        Simplify(points, 0, points.size() - 1, 0.075f, keep);
        path.pathLineRenderer->positions.clear();
        for (size_t i = 0; i < points.size(); ++i)
            if (keep[i]) path.pathLineRenderer->positions.push_back(points[i]);
    }
    // Has to follow the loop, because colouring a path without its renderer has no effect.
    if (const LevelPathState* state = PathStateOf(Map())) state->ColorFinishedPaths(*this, MapPath::OPEN_PATH_COLOR);
    // A map scene started on its own has no start portal until the module lays it out; its main route waits.
    if (const Ref<MapGuidanceSystem> guidance = MapGuidanceSystem::Instance())
        if (AdventureMap* map = Map(); map && map->startPortalID != 0) guidance->HighlightMainRoute(*map);
}

// Looks straight down for 50 units from the given point, so callers raise the point above the
// ground first.
std::optional<Vec3> MapPathManager::TerrainRaycast(Vec3 point) const {
    const std::optional<RaycastHit> hit = Physics::Raycast({point, Math::DOWN}, 50, terrainLayer);
    if (!hit) return std::nullopt;
    return hit->point;
}

// The pointers lead into `paths`. Adding or removing a path can make them invalid, so they must
// not be kept across such a change.
std::vector<MapPath*> MapPathManager::GetAllPathsForNode(int32_t nodeID) {
    std::vector<MapPath*> found;
    for (MapPath& path : paths)
        if (path.Touches(nodeID)) found.push_back(&path);
    return found;
}

int MapPathManager::CountAllPathsForNode(int32_t nodeID) const {
    return static_cast<int>(std::ranges::count_if(paths, [&](const MapPath& path) { return path.Touches(nodeID); }));
}

MapPath* MapPathManager::GetPathBetween(int32_t a, int32_t b) {
    for (MapPath& path : paths)
        if ((path.fromID == a && path.toID == b) || (path.fromID == b && path.toID == a)) return &path;
    return nullptr;
}

MapPath* MapPathManager::GetPathAtPoint(Vec3 point) {
    if (!navPathHolder) return nullptr;
    // Starting 1 above the point lets the ray hit a strip that lies level with it.
    const Ray ray{point + Vec3(0, 1, 0), Math::DOWN};
    for (const Ref<SceneObject>& strip : navPathHolder->Children()) {
        const Ref<MeshCollider> collider = strip->GetComponent<MeshCollider>();
        const Ref<MapPathID> id = strip->GetComponent<MapPathID>();
        // The first strip hit in child order decides, not the nearest. The result is null if that
        // strip's path has been removed.
        if (collider && id && collider->Raycast(ray, 10)) return GetPathBetween(id->from, id->to);
    }
    return nullptr;
}

// Searches depth first, so the route found need not be the shortest. When start and end are the
// same node, the first path on it already counts as the route.
bool MapPathManager::IsNodeReachable(int32_t startNodeID, int32_t endNodeID, std::set<int32_t>* processedNodes,
                                     std::vector<MapPath*>* routePaths) {
    std::set<int32_t> own;
    std::set<int32_t>& visited = processedNodes ? *processedNodes : own;
    const std::vector<MapPath*> nodePaths = GetAllPathsForNode(startNodeID);
    for (MapPath* path : nodePaths) {
        visited.insert(startNodeID);
        if (path->Touches(endNodeID)) {
            // Paths are put in front while the calls return. From 1 to 3 over 1-2 and 2-3, the
            // inner call adds 2-3 and the outer one then places 1-2 before it.
            if (routePaths) routePaths->insert(routePaths->begin(), path);
            return true;
        }
        const int32_t next = path->OtherEnd(startNodeID);
        // The shared set of visited nodes keeps a ring of paths from being walked for ever.
        if (!visited.contains(next) && IsNodeReachable(next, endNodeID, &visited, routePaths)) {
            if (routePaths) routePaths->insert(routePaths->begin(), path);
            return true;
        }
    }
    return false;
}

// Spreads breadth first from the nodes around `a` until it meets one around `b`. Path type plays
// no part, just the walkable area and what stands in the way.
bool MapPathManager::OpenWaysJoin(Vec3 a, Vec3 b) {
    const Ref<MapNodeManager> nodes = GetComponent<MapNodeManager>();
    // What stands on the way until it is played or opened: a level node on its path, a node at a path's end.
    const auto bars = [](const SceneObject& object) {
        const Ref<NavMeshObstacle> obstacle = object.GetComponentInChildren<NavMeshObstacle>();
        return object.ActiveInHierarchy() && obstacle && obstacle->Enabled();
    };
    std::set<const MapPath*> barred;
    // One level node with a live obstacle closes its whole path, even if the strip is walkable.
    for (const Ref<MapLevelNode>& level : FindComponents<MapLevelNode>())
        if (const MapPath* owner = level->OwnerPath(); owner && bars(*level->sceneObject)) barred.insert(owner);
    const auto open = [&](const MapPath& path) { return path.IsNavMeshWalkable() && !barred.contains(&path); };
    // Gives up to three nodes: the nearest one and both ends of the path underfoot. A closed path
    // underfoot adds none, so the point then rests on the nearest node.
    const auto endsAt = [&](Vec3 point) {
        std::set<int32_t> ends;
        if (const Ref<MapNode> nearest = nodes ? nodes->FindClosestNode(point) : nullptr)
            ends.insert(nearest->mapObjectID);
        if (const MapPath* under = GetPathAtPoint(point); under && open(*under))
            ends.insert({under->fromID, under->toID});
        return ends;
    };
    const std::set<int32_t> goals = endsAt(b);
    std::set<int32_t> reached = endsAt(a);
    std::vector<int32_t> queue(reached.begin(), reached.end());
    // The first entries are where the figure already is, so an obstacle on those nodes does not
    // hold it back.
    const size_t starts = queue.size();
    // The queue grows inside the loop. An index stays valid when the vector moves its storage,
    // where an iterator would not.
    for (size_t i = 0; i < queue.size(); ++i) {
        // Tested before the obstacle check, so a goal counts as reached even while something
        // stands on it.
        if (goals.contains(queue[i])) return true;
        // The figure passes a node on its way only once nothing stands there.
        const Ref<MapNode> node = nodes ? nodes->FindMapNodeByID(queue[i]) : nullptr;
        if (i >= starts && node && bars(*node->sceneObject)) continue;
        // A node is queued just when it is new to `reached`, which ends the search on rings.
        for (const MapPath* path : GetAllPathsForNode(queue[i]))
            if (open(*path) && reached.insert(path->OtherEnd(queue[i])).second)
                queue.push_back(path->OtherEnd(queue[i]));
    }
    return false;
}

const IdentifiableMapObject* MapPathManager::AnswerFor(const IdentifiableMapObject* object) const {
    const Ref<SpawnableNode> spawned = object ? object->GetComponent<SpawnableNode>() : nullptr;
    // A spawner ID of 0 means no spawner, and the object answers for itself. A null object is
    // handed back as null.
    if (!spawned || spawned->SpawnerObjectID == 0) return object;
    AdventureMap* const map = Map();
    return map ? map->FindMapObjectByID(spawned->SpawnerObjectID).Get() : nullptr;
}

// Without a saved state every path counts as closed. A node with some paths finished and others
// not is next to both kinds, so this is not the opposite of IsNextToAnOpenPath.
bool MapPathManager::IsNextToAClosedPath(const IdentifiableMapObject* object) {
    object = AnswerFor(object);
    if (!object) return false;
    const LevelPathState* state = PathStateOf(Map());
    for (const MapPath* path : GetAllPathsForNode(object->mapObjectID))
        if (!state || !state->HasFinishedPath(*path)) return true;
    return false;
}

// Without a saved state no path counts as open. A node without paths gets false here and from
// IsNextToAClosedPath.
bool MapPathManager::IsNextToAnOpenPath(const IdentifiableMapObject* object) {
    object = AnswerFor(object);
    if (!object) return false;
    const LevelPathState* state = PathStateOf(Map());
    for (const MapPath* path : GetAllPathsForNode(object->mapObjectID))
        if (state && state->HasFinishedPath(*path)) return true;
    return false;
}

void MapPathManager::GetConnectingEmptyNodePaths(int32_t nodeID, const std::vector<MapPath*>& nodePaths,
                                                 std::vector<MapPath*>& found) {
    for (MapPath* path : nodePaths) {
        // `found` is both the result and the memory of where the walk has been, so rings end here.
        if (std::ranges::find(found, path) != found.end()) continue;
        found.push_back(path);
        const Ref<MapNode> far = path->fromID == nodeID ? path->to : path->from;
        // The walk goes by node references, not IDs, so they must be resolved beforehand.
        // CreateLevelNodes catches this and opens nothing.
        if (!far)
            throw NullReferenceException("Found null-node in a path! Check paths in path manager; offending path is " +
                                         path->ToString());
        const IPathBlockingObject* blocking = nullptr;
        for (const Ref<Component>& component : far->sceneObject->GetComponents<Component>())
            if ((blocking = dynamic_cast<const IPathBlockingObject*>(component.Get()))) break;
        const bool passes = far->Type() == NodeType::EmptyNode || (blocking && !blocking->BlocksPathUntilActivated());
        // The path up to a barring node is already in `found`; just the paths beyond it are left
        // out. From A over an empty node to a barring node B, both paths are found and the walk
        // ends at B.
        if (!passes) continue;
        const std::vector<MapPath*> farPaths = GetAllPathsForNode(far->mapObjectID);
        // A single path at the far node is the one just walked, so there is nothing further to
        // follow.
        if (farPaths.size() > 1) GetConnectingEmptyNodePaths(far->mapObjectID, farPaths, found);
    }
}

bool MapPathManager::AddPathBetween(MapNode& a, MapNode& b, MapPathType type) {
    // One path per pair of nodes, in either direction.
    if (HasPathBetween(a.mapObjectID, b.mapObjectID)) return false;
    MapPath path;
    path.from = Ref<MapNode>(&a);
    path.fromID = a.mapObjectID;
    path.to = Ref<MapNode>(&b);
    path.toID = b.mapObjectID;
    path.type = type;
    // Needs both node references, so it comes after they are set.
    path.SetToStraightLine();
    paths.push_back(std::move(path));
    return true;
}

bool MapPathManager::RemovePathBetween(int32_t a, int32_t b) {
    const auto found = std::ranges::find_if(paths, [&](const MapPath& path) {
        return (path.fromID == a && path.toID == b) || (path.fromID == b && path.toID == a);
    });
    if (found == paths.end()) return false;
    paths.erase(found);
    return true;
}

bool MapPathManager::RemoveAllPathsForNode(int32_t nodeID, bool destroyNavMeshPaths) {
    bool removed = false;
    // Going backwards keeps the indices still to be visited valid after an erase.
    for (int i = static_cast<int>(paths.size()) - 1; i >= 0; --i) {
        if (!paths[i].Touches(nodeID)) continue;
        // The strip is reached through the path, so it is destroyed before the path is erased.
        if (destroyNavMeshPaths && paths[i].navMeshModifier) Destroy(paths[i].navMeshModifier->sceneObject);
        paths.erase(paths.begin() + i);
        removed = true;
    }
    return removed;
}

// Links paths to a node object by its ID, for instance when another object has taken over that ID.
void MapPathManager::RefreshPathsForNode(MapNode& node) {
    for (MapPath& path : paths) {
        if (path.fromID == node.mapObjectID)
            path.from = Ref<MapNode>(&node);
        else if (path.toID == node.mapObjectID)
            path.to = Ref<MapNode>(&node);
    }
}

void MapPathManager::RemovePathsWithMissingNodes() {
    AdventureMap* const map = Map();
    int removed = 0;
    for (int i = static_cast<int>(paths.size()) - 1; i >= 0; --i) {
        // An ID that belongs to a map object other than a node counts as missing too. Without a
        // map, every path is removed.
        const bool missing = !map || !map->FindMapObjectByID(paths[i].fromID).As<MapNode>() ||
                             !map->FindMapObjectByID(paths[i].toID).As<MapNode>();
        if (missing) paths.erase(paths.begin() + i), ++removed;
    }
    if (removed > 0) Log::Info("Removed {} paths with missing nodes.", removed);
}

// Returns 0 whenever nothing could be opened. It does not start a bake, so the caller has to ask
// for one before the new paths can be walked.
int MapPathManager::CreateLevelNodes(int32_t nodeID, float levelNodesPerUnit, int maxNodesPerPath) {
    if (nodeID == 0) return 0;
    // A first visit is laid out as soon as the scene has loaded, before this manager's own start.
    if (!navPathHolder) FindPathHolder();
    AdventureMap* map = Map();
    if (!map || !map->levelNodesHolder) {
        Log::Error("Cannot create dynamic level nodes, no level node holder set for the map!");
        return 0;
    }
    LevelPathState* state = PathStateOf(map);
    if (!state) {
        Log::Error("Cannot create dynamic level nodes, LevelPathState is missing!");
        return 0;
    }
    const std::vector<MapPath*> nodePaths = GetAllPathsForNode(nodeID);
    if (nodePaths.empty()) return 0;
    std::vector<MapPath*> connected;
    // The whole search ends before anything is opened, so a broken path leaves no half-opened
    // state.
    try {
        GetConnectingEmptyNodePaths(nodeID, nodePaths, connected);
    } catch (const std::exception& exception) {
        Log::Error("Exception while finding connected paths: {}", exception.what());
        return 0;
    }
    int opened = 0;
    for (MapPath* path : connected) {
        // Paths already recorded are passed over, so activating the same node again lays no second
        // set of levels.
        if (path->type != MapPathType::LevelPath || state->HasFinishedPath(*path)) continue;
        OpenPath(*path, levelNodesPerUnit, maxNodesPerPath);
        // Recorded even if OpenPath laid no level, so a path too short for levels still opens and
        // can be walked.
        state->AddFinishedPath(*path);
        path->SetNavMeshWalkable();
        path->SetRuntimePathColor(MapPath::OPEN_PATH_COLOR);
        ++opened;
    }
    return opened;
}

void MapPathManager::OpenPath(MapPath& path, float levelNodesPerUnit, int maxNodesPerPath) {
    AdventureMap* map = Map();
    // A length of 10 at 0.3 levels per unit gives 3. `maxNodesPerPath` must not be negative,
    // because std::clamp needs its lower bound to be no greater than the upper.
    const int count =
        std::clamp(static_cast<int>(Math::Round(path.ApproximateLength() * levelNodesPerUnit)), 0, maxNodesPerPath);
    if (count == 0) {
        Log::Warning("No levels will be generated for path {}, maybe it is too short?", path.ToString());
        return;
    }
    if (!map->levelNodeTemplate) return;
    // Declared outside the loop, so the length table is built once for this path and reused for
    // each level.
    std::vector<float> lookup;
    float curveLength = 0;
    for (int j = 1; j <= count; ++j) {
        float realT = 0;
        // Dividing by count + 1 keeps levels off the end nodes: 3 levels aim at 1/4, 2/4 and 3/4
        // of the length.
        Vec3 point = path.ComputePathPointEvenly(static_cast<float>(j) / static_cast<float>(count + 1), lookup,
                                                 curveLength, realT, 256);
        if (const std::optional<Vec3> ground = TerrainRaycast(point + Vec3(0, 10, 0))) point = *ground;
        const Ref<SceneObject> node = DynamicMapObject::InstantiateTemplate(map->levelNodeTemplate, map);
        node->SetParent(map->levelNodesHolder->sceneObject, Keep::LocalPose);
        if (const Ref<MapLevelNode> level = node->GetComponent<MapLevelNode>()) level->SetOwnerPath(path);
        // Set after parenting, so the holder's own pose does not shift the level node.
        node->transform->SetPosition(point);
    }
}

// The two overloads differ just in bool and float. An int or double argument would be ambiguous,
// so a delay is written as a float.
void MapPathManager::BakeNavMesh(bool asyncBake) {
    if (!navMeshSurf) {
        Log::Error("AdventureMap needs a navigation surface!");
        return;
    }
    if (!navPathHolder) FindPathHolder();
    // A bake asked for while one runs follows it, so that a path opened meanwhile becomes walkable.
    if (asyncBake && navMeshSurf->HasData())
        navMeshSurf->UpdateNavMeshAsync();
    else
        navMeshSurf->BuildNavMesh();
}

void MapPathManager::BakeNavMesh(float maxDelay) {
    // The earliest deadline wins: with 2 seconds pending, a request for 0.5 shortens it and one
    // for 5 changes nothing. Zero means that nothing is scheduled, so a delay of 0 becomes a tiny
    // positive one.
    if (scheduleBakeTime <= 0 || maxDelay < scheduleBakeTime) scheduleBakeTime = std::max(maxDelay, 0.0001f);
    // Noted at every request, even if the deadline stays, so just a gathering later than the
    // newest request can cancel the bake.
    if (navMeshSurf) gathersWhenScheduled = navMeshSurf->Gathers();
}

void MapPathManager::OnUpdate() {
    if (scheduleBakeTime <= 0) return;
    // A bake that took its sources since the last request has what was asked for.
    if (navMeshSurf && navMeshSurf->Gathers() > gathersWhenScheduled) {
        scheduleBakeTime = 0;
        return;
    }
    scheduleBakeTime -= Time::deltaTime;
    // The time left is now zero or less, which also means unscheduled, so the bake is asked for
    // once without a reset.
    if (scheduleBakeTime <= 0) BakeNavMesh(true);
}

AdventureMap* MapPathManager::Map() const {
    // Looked up on first use and kept, so it works in calls that come before the start.
    if (!map) map = GetComponent<AdventureMap>();
    return map.Get();
}

bool MapPathManager::NavMeshBaked() const {
    return navMeshSurf && navMeshSurf->HasData();
}

// The list of pairs is not a described field; it is stored through SerializeBytes.
void LevelPathState::Describe(Description<LevelPathState>& d) {
    d.Base<SaveableScript>();
}

// Matches the two node IDs in either order and ignores the path type.
bool LevelPathState::HasFinishedPath(const MapPath& path) const {
    return std::ranges::any_of(generatedLevelPaths, [&](const auto& pair) {
        return (pair.first == path.fromID && pair.second == path.toID) ||
               (pair.first == path.toID && pair.second == path.fromID);
    });
}

// A pair whose path has since been removed is skipped. This sets the areas and leaves the bake to
// others.
void LevelPathState::UnblockFinishedPaths(MapPathManager& paths) const {
    for (const auto& [from, to] : generatedLevelPaths)
        if (const MapPath* path = paths.GetPathBetween(from, to)) path->SetNavMeshWalkable();
}

void LevelPathState::ColorFinishedPaths(MapPathManager& paths, Color color) const {
    for (const auto& [from, to] : generatedLevelPaths)
        if (const MapPath* path = paths.GetPathBetween(from, to)) path->SetRuntimePathColor(color);
}

// A 16-bit count comes first, then two 32-bit IDs per path: 3 paths take 2 + 3 * 8 = 26 bytes. The
// count can express at most 65535 paths. DeserializeBytes must read in the same order.
std::optional<Bytes> LevelPathState::SerializeBytes() {
    ByteWriter writer;
    writer.WriteUInt16(static_cast<uint16_t>(generatedLevelPaths.size()));
    for (const auto& [from, to] : generatedLevelPaths) {
        writer.WriteInt32(from);
        writer.WriteInt32(to);
    }
    return std::move(writer.bytes);
}

void LevelPathState::DeserializeBytes(ByteSpan bytes) {
    // Loading replaces the list, so reading twice does not double the pairs.
    generatedLevelPaths.clear();
    ByteReader reader(bytes);
    const int count = reader.ReadUInt16();
    for (int i = 0; i < count; ++i) {
        // Read in its own statement, because the order in which two arguments of one call are
        // evaluated is not fixed and the IDs could be swapped.
        const int32_t from = reader.ReadInt32();
        generatedLevelPaths.emplace_back(from, reader.ReadInt32());
    }
    // Needs the strips to be linked already, which happens when the path manager is created. Line
    // colours are not touched here and follow when the lines are drawn.
    if (AdventureMap* map = AdventureMap::Instance())
        if (const Ref<MapPathManager> paths = map->GetComponent<MapPathManager>()) UnblockFinishedPaths(*paths);
}

}
