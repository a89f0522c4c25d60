/*
 * Answers nearest-point and path queries over all the baked meshes through Detour. Both kinds
 * start in FindNearest, which asks each mesh and keeps the closest hit; a path is then planned
 * wholly on the mesh that won for its start. The lists of surfaces and obstacles and the
 * generation counter are state shared by the whole program, with no locking here.
 */
#include "engine/navigation/Navigation.h"

#include "engine/base/Exceptions.h"
#include "engine/navigation/NavMeshData.h"

#include <recastnavigation/DetourAlloc.h>

#include <charconv>

namespace WendraGame {

namespace {

/// How far from a mesh the ends of a path may lie.
constexpr Vec3 PATH_END_REACH{2, 4, 2};
// Bounds the polygons and the corners of one path. Detour cuts a longer route to its first 512
// polygons, so it no longer ends on the wanted polygon and counts as partial.
constexpr int MAX_POLYGONS = 512;

uint64_t generation = 1;

}

// The query holds a pointer to the mesh, so it goes first. Detour's free functions accept null.
BakedNavMesh::~BakedNavMesh() {
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(mesh);
}

float NavPath::Length() const {
    float length = 0;
    for (size_t i = 1; i < corners.size(); ++i)
        length += glm::distance(corners[i - 1], corners[i]);
    return length;
}

namespace NavMeshes {

// Built at the first call, so it is ready even for code that runs during static initialisation.
// The pointers are not owned.
std::vector<NavMeshSurface*>& Surfaces() {
    static std::vector<NavMeshSurface*> surfaces;
    return surfaces;
}

std::vector<NavMeshObstacle*>& Obstacles() {
    static std::vector<NavMeshObstacle*> obstacles;
    return obstacles;
}

uint64_t Generation() {
    return generation;
}

// A caller that kept an earlier Generation() learns from the difference that something changed.
// Counting starts at 1, so a remembered 0 reads as out of date.
void SurfaceChanged() {
    ++generation;
}

// Detour lets a polygon through when its 16 flag bits share at least one with the include flags.
// ALL_AREAS (-1) becomes 0xffff, and a mask for area 3 alone is 8.
dtQueryFilter Filter(int areaMask) {
    dtQueryFilter filter;
    filter.setIncludeFlags(static_cast<unsigned short>(areaMask & 0xffff));
    filter.setExcludeFlags(0);
    return filter;
}

std::optional<Nearest> FindNearest(Vec3 point, Vec3 halfExtents, int areaMask) {
    const dtQueryFilter filter = Filter(areaMask);
    std::optional<Nearest> best;
    float bestDistance = Math::INFINITE;
    for (const std::shared_ptr<BakedNavMesh>& mesh : All()) {
        dtPolyRef polygon = 0;
        Vec3 found{0};
        // Detour reports success with polygon 0 when nothing lies in the search box, so both tests
        // are needed.
        if (dtStatusFailed(mesh->query->findNearestPoly(&point.x, &halfExtents.x, &filter, &polygon, &found.x)) ||
            polygon == 0)
            continue;
        const float distance = glm::distance(point, found);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = Nearest{mesh, polygon, found};
        }
    }
    return best;
}

// `start` must be a polygon of this same mesh. The path stays Invalid, and `polygons` untouched,
// when no end or route is found.
NavPath PlanPath(const BakedNavMesh& mesh, dtPolyRef start, Vec3 from, Vec3 to, int areaMask,
                 std::vector<dtPolyRef>* polygons) {
    NavPath path;
    const dtQueryFilter filter = Filter(areaMask);
    dtPolyRef end = 0;
    Vec3 endPoint{0};
    if (dtStatusFailed(mesh.query->findNearestPoly(&to.x, &PATH_END_REACH.x, &filter, &end, &endPoint.x)) || end == 0)
        return path;
    Vec3 startPoint{0};
    mesh.query->closestPointOnPoly(start, &from.x, &startPoint.x, nullptr);

    dtPolyRef route[MAX_POLYGONS];
    int routeLength = 0;
    const dtStatus status =
        mesh.query->findPath(start, end, &startPoint.x, &endPoint.x, &filter, route, &routeLength, MAX_POLYGONS);
    if (dtStatusFailed(status) || routeLength == 0) return path;
    const bool reached = route[routeLength - 1] == end && !dtStatusDetail(status, DT_PARTIAL_RESULT);
    // A route that stops short gets its end moved onto its last polygon, so that the corners don't
    // lead off the route.
    if (!reached) mesh.query->closestPointOnPoly(route[routeLength - 1], &endPoint.x, &endPoint.x, nullptr);

    float corners[MAX_POLYGONS * 3];
    int cornerCount = 0;
    mesh.query->findStraightPath(&startPoint.x, &endPoint.x, route, routeLength, corners, nullptr, nullptr,
                                 &cornerCount, MAX_POLYGONS);
    for (int i = 0; i < cornerCount; ++i)
        path.corners.emplace_back(corners[i * 3], corners[i * 3 + 1], corners[i * 3 + 2]);
    path.status = reached ? NavPathStatus::Complete : NavPathStatus::Partial;
    if (polygons) polygons->assign(route, route + routeLength);
    return path;
}

}

namespace Navigation {

int AreaIndex(std::string_view name) {
    if (name == "Walkable") return WALKABLE;
    if (name == "Not Walkable") return NOT_WALKABLE;
    int area = -1;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), area);
    // The whole text must be one number from 0 to 15: "7" gives 7, while "", "3x", "-1" and "16"
    // throw.
    if (error != std::errc() || end != name.data() + name.size() || area < 0 || area >= AREA_COUNT)
        throw ArgumentException(fmt::format("There is no navigation area \"{}\"", name));
    return area;
}

std::optional<NavHit> SamplePosition(Vec3 point, float maxDistance, int areaMask) {
    if (!(maxDistance > 0)) return std::nullopt;
    const std::optional<NavMeshes::Nearest> nearest = NavMeshes::FindNearest(point, Vec3(maxDistance), areaMask);
    if (!nearest) return std::nullopt;
    const float distance = glm::distance(point, nearest->point);
    // The search covers a box, whose corners lie farther away than its sides: with a maxDistance
    // of 2 it reaches about 3.46 diagonally.
    if (distance > maxDistance) return std::nullopt;
    const dtPoly* polygon = nullptr;
    const dtMeshTile* tile = nullptr;
    nearest->mesh->mesh->getTileAndPolyByRefUnsafe(nearest->polygon, &tile, &polygon);
    // Polygons store their area plus one, as Recast takes 0 for no area; a stored 1 is area 0.
    return NavHit{nearest->point, distance, polygon->getArea() - 1};
}

NavPath CalculatePath(Vec3 from, Vec3 to, int areaMask) {
    const std::optional<NavMeshes::Nearest> start = NavMeshes::FindNearest(from, PATH_END_REACH, areaMask);
    if (!start) return {};
    return NavMeshes::PlanPath(*start->mesh, start->polygon, from, to, areaMask);
}

bool HasMesh() {
    return !NavMeshes::All().empty();
}

}

}
