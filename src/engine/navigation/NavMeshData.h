#pragma once

// Inside the navigation folder only: the library's types stay out of every header that the game sees.

#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/Navigation.h"

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace WendraGame {

/// One baked mesh with a query of its own. Agents keep the mesh they stand on until they move to a newer one.
struct BakedNavMesh {
    BakedNavMesh(dtNavMesh* mesh, dtNavMeshQuery* query) : mesh(mesh), query(query) {}
    ~BakedNavMesh();
    BakedNavMesh(const BakedNavMesh&) = delete;

    dtNavMesh* mesh;
    dtNavMeshQuery* query;
};

/// What a bake needs, copied out of the scene so that a worker may build from it. The ground is baked in square tiles
/// on a grid that is the same for every bake, so a tile whose sources did not change is taken from an earlier bake.
struct NavBakeJob {
    struct Carve {
        NavObstacleShape shape = NavObstacleShape::Box;
        /// A box's corners on the ground plane, x and z.
        float corners[4][2] = {};
        Vec3 base{0};
        float radius = 0;
        float bottom = 0;
        float top = 0;
    };

    /// What tells a triangle from every other in a tile's key: its corners in the world and its area.
    static std::uint64_t TriangleHash(unsigned char area, Vec3 a, Vec3 b, Vec3 c);

    /// A triangle's hash as a digest mixes it in, besides summing it, so that swapped hashes do not cancel out.
    static std::uint64_t Mixed(std::uint64_t hash) { return (hash ^ (hash >> 29)) * 0xbf58476d1ce4e5b9ULL; }

    void Build();
    /// Everything that the bake's result depends on, in any order of the sources: two jobs of one digest bake the same
    /// mesh. Reckoned from how many triangles it has, their hashes summed and mixed, its carves and settings, so that
    /// a gathering can tell it before it copies the triangles.
    std::uint64_t DigestOf(std::uint64_t triangleCount, std::uint64_t sum, std::uint64_t mixed) const;
    float TileWidth() const;
    /// Cells around a tile that it reads of its neighbours' ground, so that its edges meet theirs.
    int BorderCells() const;

    /// The tiles' squares and their borders, and the heights between which ground is baked.
    Bounds volume;
    /// Cells to a tile's side, and the tiles baked: counted on the grid from the world's origin.
    int tileCells = 64;
    int firstTileX = 0;
    int firstTileZ = 0;
    int tilesX = 0;
    int tilesZ = 0;
    float cellSize = 0.25f;
    float cellHeight = 0.1f;
    float agentRadius = 0.5f;
    float agentHeight = 2;
    float maxClimb = 0.4f;
    float maxSlope = 45;
    std::vector<float> vertices;
    std::vector<int> triangles;
    /// The library's area of each triangle: 0 for none, else the area plus one.
    std::vector<unsigned char> areas;
    /// Each triangle's `TriangleHash`, when the gathering had it; else the bake reckons it.
    std::vector<std::uint64_t> hashes;
    std::vector<Carve> carves;
    /// Its `DigestOf`, set by the gathering.
    std::uint64_t digest = 0;

    std::shared_ptr<BakedNavMesh> result;
    double gatherMilliseconds = 0;
    double buildMilliseconds = 0;
    int tilesBaked = 0;
    int tilesReused = 0;
    std::string error;
    std::atomic<bool> done = false;
};

namespace NavMeshes {

/// Every enabled surface's mesh, newest last.
std::vector<std::shared_ptr<BakedNavMesh>> All();
/// Grows whenever a mesh comes or goes.
uint64_t Generation();
void SurfaceChanged();
std::vector<NavMeshSurface*>& Surfaces();
std::vector<NavMeshObstacle*>& Obstacles();

/// The filter of an area mask.
dtQueryFilter Filter(int areaMask);
/// The nearest polygon of any mesh within the half extents.
struct Nearest {
    std::shared_ptr<BakedNavMesh> mesh;
    dtPolyRef polygon = 0;
    Vec3 point{0};
};
std::optional<Nearest> FindNearest(Vec3 point, Vec3 halfExtents, int areaMask);
NavPath PlanPath(const BakedNavMesh& mesh, dtPolyRef start, Vec3 from, Vec3 to, int areaMask,
                 std::vector<dtPolyRef>* polygons = nullptr);

}

}
