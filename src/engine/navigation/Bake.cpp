#include "engine/base/Exceptions.h"
#include "engine/navigation/NavMeshData.h"

#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/Recast.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstring>
#include <list>
#include <mutex>
#include <unordered_map>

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
/// The bits of a polygon's reference that name its tile and the polygon in it; the rest tell a reused reference
/// from the one it replaced.
constexpr int REFERENCE_BITS = 22;
/// Cells beyond the agents' radius that a tile reads of its neighbours' ground.
constexpr int BORDER_CELLS = 3;

int WalkableRadius(const NavBakeJob& job) {
    return static_cast<int>(std::ceil(job.agentRadius / job.cellSize));
}

/// What was made lately, by the key of everything that went into it, up to a number of bytes; the least lately used
/// goes first.
template <class Value>
class Kept {
public:
    explicit Kept(size_t mostBytes) : mostBytes(mostBytes) {}

    std::shared_ptr<const Value> Find(std::uint64_t key) {
        const std::scoped_lock lock(mutex);
        const auto found = index.find(key);
        if (found == index.end()) return nullptr;
        order.splice(order.begin(), order, found->second);
        return found->second->value;
    }

    void Put(std::uint64_t key, std::shared_ptr<const Value> value, size_t cost) {
        const std::scoped_lock lock(mutex);
        if (index.contains(key)) return;
        bytes += cost;
        order.push_front({key, std::move(value), cost});
        index[key] = order.begin();
        while (bytes > mostBytes && order.size() > 1) {
            bytes -= order.back().cost;
            index.erase(order.back().key);
            order.pop_back();
        }
    }

private:
    struct Entry {
        std::uint64_t key;
        std::shared_ptr<const Value> value;
        size_t cost;
    };

    const size_t mostBytes;
    std::mutex mutex;
    std::list<Entry> order;
    std::unordered_map<std::uint64_t, typename std::list<Entry>::iterator> index;
    size_t bytes = 0;
};

/// The tiles baked lately, so that ground that did not change is never baked again: not when the baked area moves
/// along with a figure, not when a carving obstacle comes or goes elsewhere, and not when a scene that was left is
/// opened again. Several maps' worth.
Kept<std::vector<unsigned char>>& BakedTiles() {
    static Kept<std::vector<unsigned char>> tiles(8 << 20);
    return tiles;
}

/// A tile's ground as the agents may stand on it, before the obstacles are cut out: most of what a tile's bake costs,
/// and the same whenever the tile's triangles are, while the obstacles of a map stand elsewhere at each visit.
struct Ground {
    int width = 0;
    int height = 0;
    int walkableHeight = 0;
    int walkableClimb = 0;
    int borderSize = 0;
    float bmin[3] = {};
    float bmax[3] = {};
    float cs = 0;
    float ch = 0;
    std::vector<rcCompactCell> cells;
    std::vector<rcCompactSpan> spans;
    std::vector<unsigned char> areas;
};

/// The grounds of the last tiles baked: a map's worth and more, which is about as often as the same ground comes again.
Kept<Ground>& Grounds() {
    static Kept<Ground> grounds(2 << 20);
    return grounds;
}

size_t CostOf(const Ground& ground) {
    return ground.cells.size() * sizeof(rcCompactCell) + ground.spans.size() * (sizeof(rcCompactSpan) + 1) + 128;
}

/// Taken before its distances and regions are worked out.
std::shared_ptr<const Ground> Keep(const rcCompactHeightfield& field) {
    auto ground = std::make_shared<Ground>();
    ground->width = field.width;
    ground->height = field.height;
    ground->walkableHeight = field.walkableHeight;
    ground->walkableClimb = field.walkableClimb;
    ground->borderSize = field.borderSize;
    std::copy_n(field.bmin, 3, ground->bmin);
    std::copy_n(field.bmax, 3, ground->bmax);
    ground->cs = field.cs;
    ground->ch = field.ch;
    ground->cells.assign(field.cells, field.cells + static_cast<size_t>(field.width) * field.height);
    ground->spans.assign(field.spans, field.spans + field.spanCount);
    ground->areas.assign(field.areas, field.areas + field.spanCount);
    return ground;
}

/// A field over copies of a ground's lists, which the library reads and marks but never gives back: it frees only what
/// it adds, the distances.
class GroundField {
public:
    explicit GroundField(const Ground& ground) : cells(ground.cells), spans(ground.spans), areas(ground.areas) {
        field.width = ground.width;
        field.height = ground.height;
        field.spanCount = static_cast<int>(spans.size());
        field.walkableHeight = ground.walkableHeight;
        field.walkableClimb = ground.walkableClimb;
        field.borderSize = ground.borderSize;
        std::copy_n(ground.bmin, 3, field.bmin);
        std::copy_n(ground.bmax, 3, field.bmax);
        field.cs = ground.cs;
        field.ch = ground.ch;
        field.cells = cells.data();
        field.spans = spans.data();
        field.areas = areas.data();
    }
    ~GroundField() {
        field.cells = nullptr;
        field.spans = nullptr;
        field.areas = nullptr;
    }
    GroundField(const GroundField&) = delete;

private:
    std::vector<rcCompactCell> cells;
    std::vector<rcCompactSpan> spans;
    std::vector<unsigned char> areas;

public:
    rcCompactHeightfield field;
};

struct Hash {
    std::uint64_t value = 0xcbf29ce484222325ULL;

    void Add(std::uint64_t word) { value = (value ^ word) * 0x100000001b3ULL + 0x9e3779b97f4a7c15ULL; }
    void Add(float number) { Add(static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(number))); }
    void Add(int number) { Add(static_cast<std::uint64_t>(static_cast<std::uint32_t>(number))); }
};

rcConfig Configure(const NavBakeJob& job) {
    rcConfig config{};
    config.cs = job.cellSize;
    config.ch = job.cellHeight;
    config.walkableSlopeAngle = job.maxSlope;
    config.walkableHeight = static_cast<int>(std::ceil(job.agentHeight / job.cellHeight));
    config.walkableClimb = static_cast<int>(std::floor(job.maxClimb / job.cellHeight));
    config.walkableRadius = WalkableRadius(job);
    config.maxEdgeLen = static_cast<int>(12 / job.cellSize);
    config.maxSimplificationError = 1.3f;
    config.minRegionArea = 8 * 8;
    config.mergeRegionArea = 20 * 20;
    config.maxVertsPerPoly = VERTICES_PER_POLYGON;
    config.detailSampleDist = job.cellSize * 6;
    config.detailSampleMaxError = job.cellHeight;
    config.tileSize = job.tileCells;
    config.borderSize = job.BorderCells();
    config.width = config.height = job.tileCells + 2 * config.borderSize;
    return config;
}

/// The tile's own square and the border it reads around it, on the ground plane.
struct TileArea {
    Vec2 low;
    Vec2 high;
};

TileArea AreaOf(const NavBakeJob& job, int x, int z, float border) {
    const Vec2 low = Vec2(static_cast<float>(x), static_cast<float>(z)) * job.TileWidth();
    return {low - border, low + job.TileWidth() + border};
}

/// Whether a carve reaches into the area, widened by the agents' radius as the hole it cuts is.
bool Reaches(const NavBakeJob::Carve& carve, const TileArea& area, float radius) {
    Vec2 low;
    Vec2 high;
    if (carve.shape == NavObstacleShape::Capsule) {
        low = Vec2(carve.base.x, carve.base.z) - (carve.radius + radius);
        high = Vec2(carve.base.x, carve.base.z) + (carve.radius + radius);
    } else {
        low = high = Vec2(carve.corners[0][0], carve.corners[0][1]);
        for (const auto& corner : carve.corners) {
            low = glm::min(low, Vec2(corner[0], corner[1]));
            high = glm::max(high, Vec2(corner[0], corner[1]));
        }
        low -= radius * 1.5f;
        high += radius * 1.5f;
    }
    return high.x >= area.low.x && low.x <= area.high.x && high.y >= area.low.y && low.y <= area.high.y;
}

/// Cuts the obstacles out after the ground has been narrowed for the agents' radius, so each hole is widened by it.
void CarveObstacles(rcContext& context, const NavBakeJob& job, const std::vector<const NavBakeJob::Carve*>& carves,
                    rcCompactHeightfield& field) {
    for (const NavBakeJob::Carve* carve : carves) {
        if (carve->shape == NavObstacleShape::Capsule) {
            rcMarkCylinderArea(&context, &carve->base.x, carve->radius + job.agentRadius, carve->top - carve->bottom,
                               RC_NULL_AREA, field);
            continue;
        }
        float corners[12];
        const Vec2 middle =
            (Vec2(carve->corners[0][0], carve->corners[0][1]) + Vec2(carve->corners[2][0], carve->corners[2][1])) *
            0.5f;
        for (int i = 0; i < 4; ++i) {
            const Vec2 corner(carve->corners[i][0], carve->corners[i][1]);
            const Vec2 out = corner + Math::Normalized(corner - middle) * job.agentRadius * std::sqrt(2.0f);
            corners[i * 3] = out.x;
            corners[i * 3 + 1] = carve->bottom;
            corners[i * 3 + 2] = out.y;
        }
        rcMarkConvexPolyArea(&context, corners, 4, carve->bottom, carve->top, RC_NULL_AREA, field);
    }
}

/// What one tile is baked from. It is baked from its triangles and carves in the order of their own hashes, so that
/// the tile is the same however the scene lists its renderers and obstacles.
struct TileSources {
    int x = 0;
    int z = 0;
    /// Indices of the job's triangles.
    std::vector<std::uint32_t> sources;
    std::vector<int> triangles;
    std::vector<unsigned char> areas;
    std::vector<const NavBakeJob::Carve*> carves;
};

std::uint64_t HashOf(const NavBakeJob& job, size_t triangle) {
    const auto corner = [&](int which) {
        const float* vertex = &job.vertices[static_cast<size_t>(job.triangles[triangle * 3 + which]) * 3];
        return Vec3(vertex[0], vertex[1], vertex[2]);
    };
    return NavBakeJob::TriangleHash(job.areas[triangle], corner(0), corner(1), corner(2));
}

std::uint64_t HashOf(const NavBakeJob::Carve& carve) {
    Hash hash;
    hash.Add(static_cast<int>(carve.shape));
    for (const auto& corner : carve.corners) {
        hash.Add(corner[0]);
        hash.Add(corner[1]);
    }
    for (const float number : {carve.base.x, carve.base.y, carve.base.z, carve.radius, carve.bottom, carve.top})
        hash.Add(number);
    return hash.value;
}

/// Everything that the tile's bake reads, so that two tiles with the same key are the same; without the carves, what
/// its ground is made of.
std::uint64_t KeyOf(const NavBakeJob& job, const rcConfig& config, const TileSources& tile,
                    const std::vector<std::uint64_t>& triangleHashes, bool carved = true) {
    Hash hash;
    for (const float number : {job.cellSize, job.cellHeight, job.agentRadius, job.agentHeight, job.maxClimb,
                               job.maxSlope, job.volume.Min().y, job.volume.Max().y})
        hash.Add(number);
    for (const int number : {job.tileCells, config.borderSize, tile.x, tile.z})
        hash.Add(number);
    // Summed, so that the order in which the scene lists its sources does not count.
    std::uint64_t sum = 0;
    std::uint64_t mixed = 0;
    for (const std::uint32_t triangle : tile.sources) {
        const std::uint64_t one = triangleHashes[triangle];
        sum += one;
        mixed += NavBakeJob::Mixed(one);
    }
    hash.Add(static_cast<std::uint64_t>(tile.sources.size()));
    hash.Add(sum);
    hash.Add(mixed);
    if (!carved) return hash.value;
    hash.Add(static_cast<std::uint64_t>(tile.carves.size()));
    for (const NavBakeJob::Carve* carve : tile.carves)
        hash.Add(HashOf(*carve));
    return hash.value;
}

/// The ground that the tile's triangles give, narrowed for the agents' radius.
void Rasterise(rcContext& context, const NavBakeJob& job, const rcConfig& config, const TileSources& tile,
               rcCompactHeightfield& field) {
    Heightfield solid(rcAllocHeightfield());
    if (!rcCreateHeightfield(&context, *solid, config.width, config.height, config.bmin, config.bmax, config.cs,
                             config.ch))
        throw Exception("Out of memory for the navigation bake");
    if (!tile.areas.empty() &&
        !rcRasterizeTriangles(&context, job.vertices.data(), static_cast<int>(job.vertices.size() / 3),
                              tile.triangles.data(), tile.areas.data(), static_cast<int>(tile.areas.size()), *solid,
                              config.walkableClimb))
        throw Exception("The navigation sources could not be rasterised");
    rcFilterLowHangingWalkableObstacles(&context, config.walkableClimb, *solid);
    rcFilterLedgeSpans(&context, config.walkableHeight, config.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&context, config.walkableHeight, *solid);

    if (!rcBuildCompactHeightfield(&context, config.walkableHeight, config.walkableClimb, *solid, field))
        throw Exception("Out of memory for the navigation bake");
    rcErodeWalkableArea(&context, config.walkableRadius, field);
}

/// The tile's data as the mesh takes it; empty where no ground is walkable. `groundKey` tells its ground from others.
std::vector<unsigned char> BakeTile(const NavBakeJob& job, rcConfig config, const TileSources& tile,
                                    std::uint64_t groundKey) {
    rcContext context(false);
    const TileArea area = AreaOf(job, tile.x, tile.z, static_cast<float>(config.borderSize) * job.cellSize);
    config.bmin[0] = area.low.x;
    config.bmin[1] = job.volume.Min().y;
    config.bmin[2] = area.low.y;
    config.bmax[0] = area.high.x;
    config.bmax[1] = job.volume.Max().y;
    config.bmax[2] = area.high.y;

    std::shared_ptr<const Ground> ground = Grounds().Find(groundKey);
    if (!ground) {
        CompactHeightfield rasterised(rcAllocCompactHeightfield());
        if (!rasterised.value) throw Exception("Out of memory for the navigation bake");
        Rasterise(context, job, config, tile, *rasterised);
        ground = Keep(*rasterised);
        Grounds().Put(groundKey, ground, CostOf(*ground));
    }
    GroundField working(*ground);
    rcCompactHeightfield* const field = &working.field;
    CarveObstacles(context, job, tile.carves, *field);
    if (!rcBuildDistanceField(&context, *field) ||
        !rcBuildRegions(&context, *field, config.borderSize, config.minRegionArea, config.mergeRegionArea))
        throw Exception("The navigation regions could not be built");

    ContourSet contours(rcAllocContourSet());
    if (!rcBuildContours(&context, *field, config.maxSimplificationError, config.maxEdgeLen, *contours))
        throw Exception("The navigation contours could not be built");
    if (contours->nconts == 0) return {};
    PolyMesh polygons(rcAllocPolyMesh());
    if (!rcBuildPolyMesh(&context, *contours, config.maxVertsPerPoly, *polygons))
        throw Exception("The navigation polygons could not be built");
    if (polygons->npolys == 0) return {};
    PolyMeshDetail detail(rcAllocPolyMeshDetail());
    if (!rcBuildPolyMeshDetail(&context, *polygons, *field, config.detailSampleDist, config.detailSampleMaxError,
                               *detail))
        throw Exception("The navigation heights could not be built");

    for (int i = 0; i < polygons->npolys; ++i)
        polygons->flags[i] =
            polygons->areas[i] == RC_NULL_AREA ? 0 : static_cast<unsigned short>(1 << (polygons->areas[i] - 1));
    dtNavMeshCreateParams params{};
    params.verts = polygons->verts;
    params.vertCount = polygons->nverts;
    params.polys = polygons->polys;
    params.polyAreas = polygons->areas;
    params.polyFlags = polygons->flags;
    params.polyCount = polygons->npolys;
    params.nvp = polygons->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    params.walkableHeight = job.agentHeight;
    params.walkableRadius = job.agentRadius;
    params.walkableClimb = job.maxClimb;
    params.tileX = tile.x;
    params.tileY = tile.z;
    rcVcopy(params.bmin, polygons->bmin);
    rcVcopy(params.bmax, polygons->bmax);
    params.cs = config.cs;
    params.ch = config.ch;
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) throw Exception("The navigation mesh could not be put together");
    std::vector<unsigned char> bytes(data, data + size);
    dtFree(data);
    return bytes;
}

/// One mesh of all the tiles that have ground; none when no tile has.
std::shared_ptr<BakedNavMesh> Assemble(const NavBakeJob& job,
                                       const std::vector<std::shared_ptr<const std::vector<unsigned char>>>& tiles) {
    size_t count = 0;
    for (const auto& tile : tiles)
        count += !tile->empty();
    if (count == 0) return nullptr;
    dtNavMeshParams params{};
    params.tileWidth = params.tileHeight = job.TileWidth();
    const int tileBits = std::max(1, static_cast<int>(std::bit_width(std::bit_ceil(count) - 1)));
    params.maxTiles = 1 << tileBits;
    params.maxPolys = 1 << (REFERENCE_BITS - tileBits);
    dtNavMesh* mesh = dtAllocNavMesh();
    const auto fail = [&](const char* why) {
        dtFreeNavMesh(mesh);
        throw Exception(why);
    };
    if (dtStatusFailed(mesh->init(&params))) fail("The navigation mesh could not be set up");
    for (const auto& tile : tiles) {
        if (tile->empty()) continue;
        // The mesh links its tiles in their data, so each mesh takes a copy of its own.
        auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<int>(tile->size()), DT_ALLOC_PERM));
        if (!data) fail("Out of memory for the navigation mesh");
        std::memcpy(data, tile->data(), tile->size());
        if (dtStatusFailed(mesh->addTile(data, static_cast<int>(tile->size()), DT_TILE_FREE_DATA, 0, nullptr))) {
            dtFree(data);
            fail("A navigation tile could not be put in place");
        }
    }
    dtNavMeshQuery* query = dtAllocNavMeshQuery();
    auto baked = std::make_shared<BakedNavMesh>(mesh, query);
    if (dtStatusFailed(query->init(mesh, 4096))) throw Exception("The navigation query could not be set up");
    return baked;
}

}

std::uint64_t NavBakeJob::TriangleHash(unsigned char area, Vec3 a, Vec3 b, Vec3 c) {
    Hash hash;
    hash.Add(static_cast<std::uint64_t>(area));
    for (const Vec3& corner : {a, b, c}) {
        hash.Add(corner.x);
        hash.Add(corner.y);
        hash.Add(corner.z);
    }
    return hash.value;
}

float NavBakeJob::TileWidth() const {
    return static_cast<float>(tileCells) * cellSize;
}

int NavBakeJob::BorderCells() const {
    return WalkableRadius(*this) + BORDER_CELLS;
}

std::uint64_t NavBakeJob::DigestOf(std::uint64_t triangleCount, std::uint64_t sum, std::uint64_t mixed) const {
    Hash hash;
    for (const float number : {cellSize, cellHeight, agentRadius, agentHeight, maxClimb, maxSlope, volume.Min().x,
                               volume.Min().y, volume.Min().z, volume.Max().x, volume.Max().y, volume.Max().z})
        hash.Add(number);
    for (const int number : {tileCells, firstTileX, firstTileZ, tilesX, tilesZ})
        hash.Add(number);
    hash.Add(triangleCount);
    hash.Add(sum);
    hash.Add(mixed);
    std::vector<std::uint64_t> carveHashes;
    for (const Carve& carve : carves)
        carveHashes.push_back(HashOf(carve));
    std::ranges::sort(carveHashes);
    hash.Add(static_cast<std::uint64_t>(carveHashes.size()));
    for (const std::uint64_t one : carveHashes)
        hash.Add(one);
    return hash.value == 0 ? 1 : hash.value;
}

void NavBakeJob::Build() {
    const auto started = std::chrono::steady_clock::now();
    const rcConfig config = Configure(*this);
    if (!(volume.size.x > 0 && volume.size.y > 0 && volume.size.z > 0) || tilesX <= 0 || tilesZ <= 0)
        throw ArgumentException("The navigation volume is empty");

    // Each triangle goes to every tile whose square and border it reaches into.
    const float border = static_cast<float>(config.borderSize) * cellSize;
    std::vector<TileSources> sources(static_cast<size_t>(tilesX * tilesZ));
    for (int z = 0; z < tilesZ; ++z)
        for (int x = 0; x < tilesX; ++x) {
            TileSources& tile = sources[static_cast<size_t>(z * tilesX + x)];
            tile.x = firstTileX + x;
            tile.z = firstTileZ + z;
        }
    const float width = TileWidth();
    const auto column = [&](float at) { return static_cast<int>(std::floor(at / width)); };
    const bool hashed = hashes.size() == areas.size();
    std::vector<std::uint64_t> triangleHashes(areas.size());
    for (size_t i = 0; i < areas.size(); ++i) {
        triangleHashes[i] = hashed ? hashes[i] : HashOf(*this, i);
        Vec2 low{Math::INFINITE};
        Vec2 high{-Math::INFINITE};
        for (int corner = 0; corner < 3; ++corner) {
            const float* vertex = &vertices[static_cast<size_t>(triangles[i * 3 + corner]) * 3];
            low = glm::min(low, Vec2(vertex[0], vertex[2]));
            high = glm::max(high, Vec2(vertex[0], vertex[2]));
        }
        const int fromX = std::max(column(low.x - border), firstTileX);
        const int toX = std::min(column(high.x + border), firstTileX + tilesX - 1);
        const int fromZ = std::max(column(low.y - border), firstTileZ);
        const int toZ = std::min(column(high.y + border), firstTileZ + tilesZ - 1);
        for (int z = fromZ; z <= toZ; ++z)
            for (int x = fromX; x <= toX; ++x)
                sources[static_cast<size_t>((z - firstTileZ) * tilesX + (x - firstTileX))].sources.push_back(
                    static_cast<std::uint32_t>(i));
    }
    std::vector<std::uint64_t> carveHashes;
    for (const Carve& carve : carves)
        carveHashes.push_back(HashOf(carve));
    for (TileSources& tile : sources) {
        const TileArea area = AreaOf(*this, tile.x, tile.z, border);
        for (size_t i = 0; i < carves.size(); ++i)
            if (Reaches(carves[i], area, agentRadius)) tile.carves.push_back(&carves[i]);
        std::ranges::sort(tile.carves, [&](const Carve* a, const Carve* b) {
            return carveHashes[static_cast<size_t>(a - carves.data())] <
                   carveHashes[static_cast<size_t>(b - carves.data())];
        });
    }

    std::vector<std::shared_ptr<const std::vector<unsigned char>>> tiles;
    tiles.reserve(sources.size());
    for (TileSources& tile : sources) {
        const std::uint64_t key = KeyOf(*this, config, tile, triangleHashes);
        std::shared_ptr<const std::vector<unsigned char>> data = BakedTiles().Find(key);
        if (data) {
            ++tilesReused;
        } else {
            std::ranges::sort(tile.sources,
                              [&](std::uint32_t a, std::uint32_t b) { return triangleHashes[a] < triangleHashes[b]; });
            for (const std::uint32_t triangle : tile.sources) {
                tile.triangles.insert(tile.triangles.end(), &triangles[triangle * 3], &triangles[triangle * 3] + 3);
                tile.areas.push_back(areas[triangle]);
            }
            data = std::make_shared<const std::vector<unsigned char>>(
                BakeTile(*this, config, tile, KeyOf(*this, config, tile, triangleHashes, false)));
            BakedTiles().Put(key, data, data->size() + 64);
            ++tilesBaked;
        }
        tiles.push_back(std::move(data));
    }
    result = Assemble(*this, tiles);
    buildMilliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
}

}
