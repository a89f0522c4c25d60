#include "engine/navigation/NavMeshSurface.h"

#include "engine/base/Exceptions.h"
#include "engine/base/Log.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshData.h"
#include "engine/platform/GameLock.h"
#include "engine/platform/ThreadPool.h"
#include "engine/render/mesh/MeshRenderer.h"
#include "engine/scene/Description.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstring>
#include <unordered_map>

namespace WendraGame {

WENDRA_COMPONENT(NavMeshSurface);
WENDRA_COMPONENT(NavMeshModifier);
WENDRA_COMPONENT(NavMeshObstacle);

namespace {

/// The library's area for a triangle of the given area and normal.
unsigned char SourceArea(int area, Vec3 normal, float minUpness) {
    if (area == Navigation::NOT_WALKABLE || area < 0 || area >= Navigation::AREA_COUNT) return 0;
    const float length = glm::length(normal);
    if (!(length > 0) || normal.y / length < minUpness) return 0;
    return static_cast<unsigned char>(area + 1);
}

int SourceAreaOf(const Renderer& renderer, int defaultArea, bool& ignored) {
    const Ref<NavMeshModifier> modifier = renderer.GetComponentInParent<NavMeshModifier>();
    ignored = modifier && modifier->Enabled() && modifier->ignoreFromBuild;
    return modifier && modifier->Enabled() && modifier->overrideArea ? modifier->area : defaultArea;
}

/// A source's triangles as they lie in the world, with what a bake reads of each. Most bakes find most of the ground
/// as it was at the last, so each source is turned into the world again only when its mesh or its pose changed.
struct PlacedSource {
    /// The gathering that last took it.
    int used = 0;
    std::vector<float> vertices;
    /// Three vertices to a triangle.
    std::vector<int> indices;
    struct Triangle {
        Vec3 min;
        Vec3 max;
        std::uint64_t hash;
        unsigned char area;
    };
    std::vector<Triangle> triangles;
    /// Of its triangles that reach into `summedIn`: how many, and their hashes summed and mixed as a digest takes
    /// them. A figure's surface keeps its box for many gatherings, and most of them find nothing changed.
    Bounds summedIn;
    bool summed = false;
    std::uint64_t count = 0;
    std::uint64_t sum = 0;
    std::uint64_t mixed = 0;
};

/// Whether a bake of that volume takes the triangle.
bool Within(const PlacedSource::Triangle& triangle, Vec3 low, Vec3 high) {
    return !(triangle.max.x < low.x || triangle.min.x > high.x || triangle.max.z < low.z || triangle.min.z > high.z ||
             triangle.max.y < low.y || triangle.min.y > high.y);
}

void Sum(PlacedSource& placed, const Bounds& volume) {
    if (placed.summed && placed.summedIn == volume) return;
    const Vec3 low = volume.Min();
    const Vec3 high = volume.Max();
    placed.count = placed.sum = placed.mixed = 0;
    for (const PlacedSource::Triangle& triangle : placed.triangles) {
        if (!Within(triangle, low, high)) continue;
        ++placed.count;
        placed.sum += triangle.hash;
        placed.mixed += NavBakeJob::Mixed(triangle.hash);
    }
    placed.summedIn = volume;
    placed.summed = true;
}

/// What a placing is made of: a mesh as it is (an unedited copy of a mesh has its revision), where it lies, and the
/// area it gives.
struct PlacedKey {
    std::uint64_t revision = 0;
    Mat4 matrix{1};
    int area = 0;
    float minUpness = 0;

    /// Bit for bit, as the hash takes it: a zero of either sign, or a NaN, is one value there.
    bool operator==(const PlacedKey& other) const {
        return revision == other.revision && area == other.area &&
               std::bit_cast<std::uint32_t>(minUpness) == std::bit_cast<std::uint32_t>(other.minUpness) &&
               std::memcmp(&matrix, &other.matrix, sizeof(Mat4)) == 0;
    }
};

struct PlacedKeyHash {
    size_t operator()(const PlacedKey& key) const {
        std::uint64_t hash = key.revision * 0x9e3779b97f4a7c15ULL;
        const auto add = [&](std::uint64_t value) { hash = (hash ^ value) * 0x100000001b3ULL; };
        for (int column = 0; column < 4; ++column)
            for (int row = 0; row < 4; ++row)
                add(std::bit_cast<std::uint32_t>(key.matrix[column][row]));
        add(static_cast<std::uint32_t>(key.area));
        add(std::bit_cast<std::uint32_t>(key.minUpness));
        return static_cast<size_t>(hash);
    }
};

void Place(PlacedSource& placed, const Mesh& mesh, const PlacedKey& key) {
    const bool mirrored = IsMirrored(key.matrix);
    placed.vertices.clear();
    placed.vertices.reserve(mesh.vertices.size() * 3);
    for (const Vec3& vertex : mesh.vertices) {
        const Vec3 world = Math::MultiplyPoint(key.matrix, vertex);
        placed.vertices.insert(placed.vertices.end(), {world.x, world.y, world.z});
    }
    const auto at = [&](std::uint32_t index) {
        return Vec3(placed.vertices[index * 3], placed.vertices[index * 3 + 1], placed.vertices[index * 3 + 2]);
    };
    placed.triangles.clear();
    placed.triangles.reserve(mesh.triangles.size() / 3);
    placed.indices.assign(mesh.triangles.begin(), mesh.triangles.begin() + mesh.triangles.size() / 3 * 3);
    for (size_t i = 0; i + 2 < mesh.triangles.size(); i += 3) {
        const Vec3 a = at(mesh.triangles[i]);
        const Vec3 b = at(mesh.triangles[i + 1]);
        const Vec3 c = at(mesh.triangles[i + 2]);
        Vec3 normal = glm::cross(b - a, c - a);
        if (mirrored) normal = -normal;
        const unsigned char area = SourceArea(key.area, normal, key.minUpness);
        placed.triangles.push_back(
            {glm::min(a, glm::min(b, c)), glm::max(a, glm::max(b, c)), NavBakeJob::TriangleHash(area, a, b, c), area});
    }
}

class PlacedSources {
public:
    static PlacedSources& Instance() {
        static PlacedSources sources;
        return sources;
    }

    /// Stays where it is until the end of the gathering.
    PlacedSource& Of(const Renderer& renderer, const Mesh& mesh, const Mat4& matrix, int area, float minUpness) {
        const PlacedKey key{mesh.Revision(), matrix, area, minUpness};
        Placing& last = lastOf[&renderer];
        std::shared_ptr<PlacedSource> placed = last.alive && last.key == key ? last.placed.lock() : nullptr;
        if (!placed) {
            // What a renderer showed before it moved or changed comes back seldom, and is let go at once.
            if (last.alive && last.key != key)
                if (const auto before = byContent.find(last.key);
                    before != byContent.end() && before->second->used != gathers)
                    byContent.erase(before);
            // Kept by what it is made of rather than by its renderer: a map opened again has new renderers on the
            // same ground, made from unedited copies of the same meshes.
            std::shared_ptr<PlacedSource>& kept = byContent[key];
            if (!kept) {
                kept = std::make_shared<PlacedSource>();
                Place(*kept, mesh, key);
            }
            placed = kept;
            last = {renderer.GetLifetime(), key, kept};
        }
        placed->used = gathers;
        return *placed;
    }

    /// Forgets what the last bakes did not take, out of reach, and the renderers that are gone with the scenes left
    /// behind; what they showed stays for a while, for the scene to be opened again.
    void EndGather() {
        constexpr int KEPT_GATHERS = 32;
        ++gathers;
        std::erase_if(byContent, [&](const auto& entry) { return gathers - entry.second->used > KEPT_GATHERS; });
        std::erase_if(lastOf, [&](const auto& entry) { return !entry.second.alive || entry.second.placed.expired(); });
    }

private:
    struct Placing {
        Lifetime alive;
        PlacedKey key;
        std::weak_ptr<PlacedSource> placed;
    };

    std::unordered_map<PlacedKey, std::shared_ptr<PlacedSource>, PlacedKeyHash> byContent;
    // A renderer is only looked up by its address, never followed: a new one at the address of one gone finds the
    // placing of the one gone dead.
    std::unordered_map<const Renderer*, Placing> lastOf;
    int gathers = 0;
};

/// A bake's lists of ground take about a megabyte, more than the allocator keeps for reuse, so made anew for every bake
/// each of their pages was faulted in afresh. The lists of the last bake are kept, emptied, for the next.
class SpareLists {
public:
    static SpareLists& Instance() {
        static SpareLists lists;
        return lists;
    }

    void Lend(NavBakeJob& job) {
        job.vertices = std::move(vertices);
        job.triangles = std::move(triangles);
        job.areas = std::move(areas);
        job.hashes = std::move(hashes);
        job.vertices.clear();
        job.triangles.clear();
        job.areas.clear();
        job.hashes.clear();
    }

    /// Once the job is built and nobody reads its lists any more.
    void TakeBack(NavBakeJob& job) {
        vertices = std::move(job.vertices);
        triangles = std::move(job.triangles);
        areas = std::move(job.areas);
        hashes = std::move(job.hashes);
    }

private:
    std::vector<float> vertices;
    std::vector<int> triangles;
    std::vector<unsigned char> areas;
    std::vector<std::uint64_t> hashes;
};

/// Its triangles that reach into the job's volume, in their order, after those of the sources added before it.
void AddSource(NavBakeJob& job, const PlacedSource& source) {
    const Vec3 low = job.volume.Min();
    const Vec3 high = job.volume.Max();
    const int base = static_cast<int>(job.vertices.size() / 3);
    job.vertices.insert(job.vertices.end(), source.vertices.begin(), source.vertices.end());
    for (size_t i = 0; i < source.triangles.size(); ++i) {
        const PlacedSource::Triangle& triangle = source.triangles[i];
        if (!Within(triangle, low, high)) continue;
        job.triangles.push_back(base + source.indices[i * 3]);
        job.triangles.push_back(base + source.indices[i * 3 + 1]);
        job.triangles.push_back(base + source.indices[i * 3 + 2]);
        job.areas.push_back(triangle.area);
        job.hashes.push_back(triangle.hash);
    }
}

NavBakeJob::Carve CarveOf(const NavMeshObstacle& obstacle) {
    const Mat4& matrix = obstacle.transform->LocalToWorld();
    NavBakeJob::Carve carve;
    carve.shape = obstacle.shape;
    const Vec3 half = obstacle.size * 0.5f;
    if (obstacle.shape == NavObstacleShape::Capsule) {
        const Vec3 scale = glm::abs(obstacle.transform->WorldScale());
        const Vec3 middle = Math::MultiplyPoint(matrix, obstacle.center);
        carve.radius = half.x * std::max(scale.x, scale.z);
        carve.bottom = middle.y - half.y * scale.y;
        carve.top = middle.y + half.y * scale.y;
        carve.base = {middle.x, carve.bottom, middle.z};
        return carve;
    }
    carve.bottom = Math::INFINITE;
    carve.top = -Math::INFINITE;
    const Vec2 signs[4] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
    for (int i = 0; i < 4; ++i) {
        for (const float y : {-1.0f, 1.0f}) {
            const Vec3 corner = Math::MultiplyPoint(
                matrix, obstacle.center + Vec3(signs[i].x * half.x, y * half.y, signs[i].y * half.z));
            carve.bottom = std::min(carve.bottom, corner.y);
            carve.top = std::max(carve.top, corner.y);
            carve.corners[i][0] = corner.x;
            carve.corners[i][1] = corner.z;
        }
    }
    return carve;
}

Bounds VolumeOf(const NavMeshSurface& surface) {
    return {surface.transform->Position() + surface.center, surface.size};
}

/// The tiles that the box reaches into, and the volume that they and their borders take.
void TileTheVolume(NavBakeJob& job, const Bounds& box, float tileSize) {
    // A mesh has room for at most this many tiles; a larger box takes larger ones.
    constexpr int MOST_TILES = 1024;
    job.tileCells = std::max(static_cast<int>(std::round(tileSize / job.cellSize)), 8);
    const Vec3 low = box.Min();
    const Vec3 high = box.Max();
    for (;;) {
        const float width = job.TileWidth();
        job.firstTileX = static_cast<int>(std::floor(low.x / width));
        job.firstTileZ = static_cast<int>(std::floor(low.z / width));
        job.tilesX = std::max(static_cast<int>(std::ceil(high.x / width)) - job.firstTileX, 1);
        job.tilesZ = std::max(static_cast<int>(std::ceil(high.z / width)) - job.firstTileZ, 1);
        if (job.tilesX * job.tilesZ <= MOST_TILES) break;
        job.tileCells *= 2;
    }
    const float width = job.TileWidth();
    const float border = static_cast<float>(job.BorderCells()) * job.cellSize;
    // The heights, too, go out to whole steps, so that a box that follows a figure up and down a slope still bakes
    // its tiles from the same sources.
    constexpr float HEIGHT_STEP = 4;
    const Vec3 from(static_cast<float>(job.firstTileX) * width - border, std::floor(low.y / HEIGHT_STEP) * HEIGHT_STEP,
                    static_cast<float>(job.firstTileZ) * width - border);
    const Vec3 to(static_cast<float>(job.firstTileX + job.tilesX) * width + border,
                  std::ceil(high.y / HEIGHT_STEP) * HEIGHT_STEP,
                  static_cast<float>(job.firstTileZ + job.tilesZ) * width + border);
    job.volume = Bounds::FromMinMax(from, to);
}

}

std::vector<std::shared_ptr<BakedNavMesh>> AllNavMeshes() {
    std::vector<std::shared_ptr<BakedNavMesh>> meshes;
    for (NavMeshSurface* surface : NavMeshes::Surfaces())
        if (std::shared_ptr<BakedNavMesh> mesh = surface->mesh) meshes.push_back(std::move(mesh));
    return meshes;
}

std::vector<std::shared_ptr<BakedNavMesh>> NavMeshes::All() {
    return AllNavMeshes();
}

void NavMeshSurface::Describe(Description<NavMeshSurface>& d) {
    d.Field("center", &NavMeshSurface::center);
    d.Field("size", &NavMeshSurface::size);
    d.Field("layers", &NavMeshSurface::layers);
    d.Field("defaultArea", &NavMeshSurface::defaultArea);
    d.Field("agentRadius", &NavMeshSurface::agentRadius);
    d.Field("agentHeight", &NavMeshSurface::agentHeight);
    d.Field("maxClimb", &NavMeshSurface::maxClimb);
    d.Field("maxSlope", &NavMeshSurface::maxSlope);
    d.Field("cellSize", &NavMeshSurface::cellSize);
    d.Field("cellHeight", &NavMeshSurface::cellHeight);
    d.Field("tileSize", &NavMeshSurface::tileSize);
    d.Operation("BuildNavMesh", &NavMeshSurface::BuildNavMesh);
}

NavMeshSurface::NavMeshSurface() = default;
NavMeshSurface::~NavMeshSurface() = default;

void NavMeshSurface::OnEnable() {
    NavMeshes::Surfaces().push_back(this);
    if (mesh) NavMeshes::SurfaceChanged();
}

void NavMeshSurface::OnDisable() {
    std::erase(NavMeshes::Surfaces(), this);
    if (mesh) NavMeshes::SurfaceChanged();
}

bool NavMeshSurface::HasData() const {
    return mesh != nullptr;
}

bool NavMeshSurface::IsBaking() const {
    return running != nullptr;
}

std::shared_ptr<NavBakeJob> NavMeshSurface::Gather(std::uint64_t unlessDigest) const {
    const auto started = std::chrono::steady_clock::now();
    ++gathers;
    collectingSources.Raise(true);
    auto job = std::make_shared<NavBakeJob>();
    job->cellSize = std::max(cellSize, 0.01f);
    job->cellHeight = std::max(cellHeight, 0.01f);
    job->agentRadius = agentRadius;
    job->agentHeight = agentHeight;
    job->maxClimb = maxClimb;
    job->maxSlope = maxSlope;
    TileTheVolume(*job, VolumeOf(*this), tileSize);
    const float minUpness = std::cos(job->maxSlope * Math::DEG_TO_RAD);
    std::vector<PlacedSource*> sources;
    for (Renderer* renderer : Renderer::All()) {
        const auto* source = dynamic_cast<const MeshRenderer*>(renderer);
        if (!source || !layers.Contains(renderer->sceneObject->layer)) continue;
        if (!renderer->WorldBounds().Intersects(job->volume) || renderer->GetComponentInParent<NavMeshAgent>())
            continue;
        bool ignored = false;
        const int area = SourceAreaOf(*renderer, defaultArea, ignored);
        const Mesh* posed = source->PosedMesh();
        if (ignored || !posed) continue;
        sources.push_back(
            &PlacedSources::Instance().Of(*renderer, *posed, renderer->transform->LocalToWorld(), area, minUpness));
    }
    for (const NavMeshObstacle* obstacle : NavMeshes::Obstacles())
        if (obstacle->carve) job->carves.push_back(CarveOf(*obstacle));
    collectingSources.Raise(false);

    std::uint64_t count = 0;
    std::uint64_t sum = 0;
    std::uint64_t mixed = 0;
    size_t vertices = 0;
    for (PlacedSource* source : sources) {
        Sum(*source, job->volume);
        count += source->count;
        sum += source->sum;
        mixed += source->mixed;
        vertices += source->vertices.size();
    }
    job->digest = job->DigestOf(count, sum, mixed);
    if (job->digest != unlessDigest) {
        SpareLists::Instance().Lend(*job);
        job->vertices.reserve(vertices);
        job->triangles.reserve(count * 3);
        job->areas.reserve(count);
        job->hashes.reserve(count);
        for (const PlacedSource* source : sources)
            AddSource(*job, *source);
    }
    PlacedSources::Instance().EndGather();
    job->gatherMilliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    return job;
}

void NavMeshSurface::BuildNavMesh() {
    const std::shared_ptr<NavBakeJob> job = Gather();
    job->Build();
    // A background bake still running was gathered earlier, so its mesh must not replace this one.
    if (running) {
        runningSuperseded = true;
        bakeAgain = false;
    }
    Install(*job);
    SpareLists::Instance().TakeBack(*job);
}

void NavMeshSurface::UpdateNavMeshAsync() {
    if (running) {
        bakeAgain = true;
        return;
    }
    // Obstacles that come and go where they were when the mesh in place was baked ask for a bake that would change
    // nothing.
    const std::uint64_t keptDigest = mesh ? installedDigest : 0;
    std::shared_ptr<NavBakeJob> job = Gather(keptDigest);
    if (keptDigest != 0 && job->digest == keptDigest) return;
    running = std::move(job);
    // Where the figures can walk decides where they go, so on driven clocks the bake is in place on the next frame.
    ThreadPool::RunWithinTheFrame([job = running] {
        {
            GameLock::Release release;
            try {
                job->Build();
            } catch (const std::exception& exception) {
                job->error = exception.what();
            }
        }
        job->done = true;
    });
}

void NavMeshSurface::OnUpdate() {
    if (running && running->done) FinishBake();
}

void NavMeshSurface::FinishBake() {
    const std::shared_ptr<NavBakeJob> job = std::move(running);
    const bool superseded = std::exchange(runningSuperseded, false);
    if (!superseded && job->error.empty())
        Install(*job);
    else if (!superseded)
        Log::Error("Navigation bake of {} failed: {}", sceneObject->name, job->error);
    SpareLists::Instance().TakeBack(*job);
    if (bakeAgain) {
        bakeAgain = false;
        UpdateNavMeshAsync();
    }
}

void NavMeshSurface::Install(const NavBakeJob& job) {
    mesh = job.result;
    installedDigest = job.digest;
    lastBakeMilliseconds = job.gatherMilliseconds + job.buildMilliseconds;
    const float border = static_cast<float>(job.BorderCells()) * job.cellSize;
    bakedBounds = {job.volume.center, job.volume.size - Vec3(2 * border, 0, 2 * border)};
    lastTilesBaked = job.tilesBaked;
    lastTilesReused = job.tilesReused;
    NavMeshes::SurfaceChanged();
}

void NavMeshModifier::Describe(Description<NavMeshModifier>& d) {
    d.Field("ignoreFromBuild", &NavMeshModifier::ignoreFromBuild);
    d.Field("overrideArea", &NavMeshModifier::overrideArea);
    d.Field("area", &NavMeshModifier::area);
}

void NavMeshObstacle::Describe(Description<NavMeshObstacle>& d) {
    d.Field("shape", &NavMeshObstacle::shape);
    d.Field("center", &NavMeshObstacle::center);
    d.Field("size", &NavMeshObstacle::size);
    d.Field("carve", &NavMeshObstacle::carve);
    d.Field("moveThreshold", &NavMeshObstacle::moveThreshold);
}

void NavMeshObstacle::OnEnable() {
    NavMeshes::Obstacles().push_back(this);
    carvedAt = transform->Position();
    Recarve();
}

void NavMeshObstacle::OnDisable() {
    std::erase(NavMeshes::Obstacles(), this);
    Recarve();
}

void NavMeshObstacle::OnLateUpdate() {
    if (!carve || glm::distance(transform->Position(), carvedAt) <= moveThreshold) return;
    carvedAt = transform->Position();
    Recarve();
}

void NavMeshObstacle::Recarve() const {
    if (!carve) return;
    const Vec3 position = transform->Position();
    const Vec3 reach = glm::abs(size * transform->WorldScale()) + Vec3(1);
    const Bounds around{position + center, reach};
    for (NavMeshSurface* surface : NavMeshes::Surfaces())
        if (surface->HasData() && VolumeOf(*surface).Intersects(around)) surface->UpdateNavMeshAsync();
}

}
