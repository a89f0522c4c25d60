#include "engine/navigation/NavMeshData.h"

#include "engine/base/Exceptions.h"

#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/Recast.h>

#include <chrono>
#include <cmath>

namespace WendraGame {

namespace {

/// Frees what the library allocated when the bake leaves, by whatever way.
template <class T, void (*Free)(T*)>
struct Owned {
    explicit Owned(T* value) : value(value) {}
    ~Owned() { Free(value); }
    Owned(const Owned&) = delete;
    T* operator->() const { return value; }
    T& operator*() const { return *value; }
    T* value;
};

using Heightfield = Owned<rcHeightfield, rcFreeHeightField>;
using CompactHeightfield = Owned<rcCompactHeightfield, rcFreeCompactHeightfield>;
using ContourSet = Owned<rcContourSet, rcFreeContourSet>;
using PolyMesh = Owned<rcPolyMesh, rcFreePolyMesh>;
using PolyMeshDetail = Owned<rcPolyMeshDetail, rcFreePolyMeshDetail>;

constexpr int VERTICES_PER_POLYGON = 6;

rcConfig Configure(const NavBakeJob& job) {
    rcConfig config{};
    config.cs = job.cellSize;
    config.ch = job.cellHeight;
    config.walkableSlopeAngle = job.maxSlope;
    config.walkableHeight = static_cast<int>(std::ceil(job.agentHeight / job.cellHeight));
    config.walkableClimb = static_cast<int>(std::floor(job.maxClimb / job.cellHeight));
    config.walkableRadius = static_cast<int>(std::ceil(job.agentRadius / job.cellSize));
    config.maxEdgeLen = static_cast<int>(12 / job.cellSize);
    config.maxSimplificationError = 1.3f;
    config.minRegionArea = 8 * 8;
    config.mergeRegionArea = 20 * 20;
    config.maxVertsPerPoly = VERTICES_PER_POLYGON;
    config.detailSampleDist = job.cellSize * 6;
    config.detailSampleMaxError = job.cellHeight;
    const Vec3 min = job.volume.Min();
    const Vec3 max = job.volume.Max();
    rcVcopy(config.bmin, &min.x);
    rcVcopy(config.bmax, &max.x);
    rcCalcGridSize(config.bmin, config.bmax, config.cs, &config.width, &config.height);
    return config;
}

/// Cuts the obstacles out after the ground has been narrowed for the agents' radius, so each hole is widened by it.
void CarveObstacles(rcContext& context, const NavBakeJob& job, rcCompactHeightfield& field) {
    for (const NavBakeJob::Carve& carve : job.carves) {
        if (carve.shape == NavObstacleShape::Capsule) {
            rcMarkCylinderArea(&context, &carve.base.x, carve.radius + job.agentRadius, carve.top - carve.bottom,
                               RC_NULL_AREA, field);
            continue;
        }
        float corners[12];
        const Vec2 middle =
            (Vec2(carve.corners[0][0], carve.corners[0][1]) + Vec2(carve.corners[2][0], carve.corners[2][1])) * 0.5f;
        for (int i = 0; i < 4; ++i) {
            const Vec2 corner(carve.corners[i][0], carve.corners[i][1]);
            const Vec2 out = corner + Math::Normalized(corner - middle) * job.agentRadius * std::sqrt(2.0f);
            corners[i * 3] = out.x;
            corners[i * 3 + 1] = carve.bottom;
            corners[i * 3 + 2] = out.y;
        }
        rcMarkConvexPolyArea(&context, corners, 4, carve.bottom, carve.top, RC_NULL_AREA, field);
    }
}

std::shared_ptr<BakedNavMesh> ToNavMesh(const rcConfig& config, const NavBakeJob& job, rcPolyMesh& polygons,
                                        const rcPolyMeshDetail& detail) {
    for (int i = 0; i < polygons.npolys; ++i)
        polygons.flags[i] =
            polygons.areas[i] == RC_NULL_AREA ? 0 : static_cast<unsigned short>(1 << (polygons.areas[i] - 1));

    dtNavMeshCreateParams params{};
    params.verts = polygons.verts;
    params.vertCount = polygons.nverts;
    params.polys = polygons.polys;
    params.polyAreas = polygons.areas;
    params.polyFlags = polygons.flags;
    params.polyCount = polygons.npolys;
    params.nvp = polygons.nvp;
    params.detailMeshes = detail.meshes;
    params.detailVerts = detail.verts;
    params.detailVertsCount = detail.nverts;
    params.detailTris = detail.tris;
    params.detailTriCount = detail.ntris;
    params.walkableHeight = job.agentHeight;
    params.walkableRadius = job.agentRadius;
    params.walkableClimb = job.maxClimb;
    rcVcopy(params.bmin, polygons.bmin);
    rcVcopy(params.bmax, polygons.bmax);
    params.cs = config.cs;
    params.ch = config.ch;
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) throw Exception("The navigation mesh could not be put together");
    dtNavMesh* mesh = dtAllocNavMesh();
    if (dtStatusFailed(mesh->init(data, size, DT_TILE_FREE_DATA))) {
        dtFree(data);
        dtFreeNavMesh(mesh);
        throw Exception("The navigation mesh could not be set up");
    }
    dtNavMeshQuery* query = dtAllocNavMeshQuery();
    auto baked = std::make_shared<BakedNavMesh>(mesh, query);
    if (dtStatusFailed(query->init(mesh, 4096))) throw Exception("The navigation query could not be set up");
    return baked;
}

}

void NavBakeJob::Build() {
    const auto started = std::chrono::steady_clock::now();
    rcContext context(false);
    rcConfig config = Configure(*this);
    if (config.width <= 0 || config.height <= 0) throw ArgumentException("The navigation volume is empty");

    Heightfield solid(rcAllocHeightfield());
    if (!rcCreateHeightfield(&context, *solid, config.width, config.height, config.bmin, config.bmax, config.cs,
                             config.ch))
        throw Exception("Out of memory for the navigation bake");
    if (!triangles.empty() &&
        !rcRasterizeTriangles(&context, vertices.data(), static_cast<int>(vertices.size() / 3), triangles.data(),
                              areas.data(), static_cast<int>(triangles.size() / 3), *solid, config.walkableClimb))
        throw Exception("The navigation sources could not be rasterised");
    rcFilterLowHangingWalkableObstacles(&context, config.walkableClimb, *solid);
    rcFilterLedgeSpans(&context, config.walkableHeight, config.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&context, config.walkableHeight, *solid);

    CompactHeightfield field(rcAllocCompactHeightfield());
    if (!rcBuildCompactHeightfield(&context, config.walkableHeight, config.walkableClimb, *solid, *field))
        throw Exception("Out of memory for the navigation bake");
    rcErodeWalkableArea(&context, config.walkableRadius, *field);
    CarveObstacles(context, *this, *field);
    if (!rcBuildDistanceField(&context, *field) ||
        !rcBuildRegions(&context, *field, 0, config.minRegionArea, config.mergeRegionArea))
        throw Exception("The navigation regions could not be built");

    ContourSet contours(rcAllocContourSet());
    if (!rcBuildContours(&context, *field, config.maxSimplificationError, config.maxEdgeLen, *contours))
        throw Exception("The navigation contours could not be built");
    PolyMesh polygons(rcAllocPolyMesh());
    if (!rcBuildPolyMesh(&context, *contours, config.maxVertsPerPoly, *polygons))
        throw Exception("The navigation polygons could not be built");
    PolyMeshDetail detail(rcAllocPolyMeshDetail());
    if (!rcBuildPolyMeshDetail(&context, *polygons, *field, config.detailSampleDist, config.detailSampleMaxError,
                               *detail))
        throw Exception("The navigation heights could not be built");

    if (polygons->npolys > 0) result = ToNavMesh(config, *this, *polygons, *detail);
    buildMilliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
}

}
