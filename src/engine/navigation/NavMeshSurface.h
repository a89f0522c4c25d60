#pragma once

#include "engine/base/Enum.h"
#include "engine/base/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Layers.h"

#include <memory>
#include <vector>

namespace WendraGame {

struct BakedNavMesh;
struct NavBakeJob;

/// Bakes a navigation mesh from the enabled mesh renderers that reach into its box, as they are at the moment of
/// the call, in tiles that cover the box. The box is centred on the object's position plus `center`, upright whatever
/// the object's rotation, so moving the object moves the next bake's volume.
class NavMeshSurface : public Component {
public:
    static void Describe(Description<NavMeshSurface>& d);

    NavMeshSurface();
    ~NavMeshSurface() override;

    /// Bakes now and puts the new mesh in place before it returns.
    void BuildNavMesh();
    /// Gathers the sources now and bakes them on a worker; the old mesh serves until the new one is put in place,
    /// in a frame's update. A call while a bake runs waits for it to end and then bakes again.
    void UpdateNavMeshAsync();
    bool IsBaking() const;
    /// Whether a mesh has been baked and is in place.
    bool HasData() const;
    /// How many bakes have gathered their sources so far: a bake that gathered after a change has that change.
    int Gathers() const { return gathers; }
    /// Milliseconds that the last finished bake took, sources gathered and mesh built.
    double LastBakeMilliseconds() const { return lastBakeMilliseconds; }
    /// Of the tiles of the last mesh put in place: how many were baked, and how many were taken unchanged from an
    /// earlier bake.
    int LastTilesBaked() const { return lastTilesBaked; }
    int LastTilesReused() const { return lastTilesReused; }
    /// The ground that the mesh in place covers: the squares of its tiles, which reach beyond the box to whole
    /// tiles, at the heights of the box. Empty before the first bake.
    Bounds BakedBounds() const { return bakedBounds; }

    Vec3 center{0};
    Vec3 size{80, 30, 80};
    /// Renderers on these layers are sources.
    LayerMask layers;
    /// The area of sources that no modifier names.
    int defaultArea = 0;
    float agentRadius = 0.5f;
    float agentHeight = 2;
    float maxClimb = 0.4f;
    /// Degrees from level beyond which ground is not walkable.
    float maxSlope = 45;
    /// Width and height of the voxels that a bake rasterises into.
    float cellSize = 0.25f;
    float cellHeight = 0.1f;
    /// The side of the square tiles that the ground is baked in, on a grid from the world's origin. A bake takes every
    /// tile that the box reaches into, and bakes again only those whose sources changed since it was last baked.
    float tileSize = 16;
    /// Raised with true just before a bake gathers its sources and with false just after, so that what only
    /// counts for walking may be shown for that moment.
    Event<bool> collectingSources;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

private:
    friend struct NavBakeJob;
    friend std::vector<std::shared_ptr<BakedNavMesh>> AllNavMeshes();

    /// Leaves the job's lists empty when its digest comes out as `unlessDigest`, which 0 never is.
    std::shared_ptr<NavBakeJob> Gather(std::uint64_t unlessDigest = 0) const;
    void Install(const NavBakeJob& job);
    void FinishBake();

    std::shared_ptr<BakedNavMesh> mesh;
    std::shared_ptr<NavBakeJob> running;
    bool bakeAgain = false;
    bool runningSuperseded = false;
    double lastBakeMilliseconds = 0;
    Bounds bakedBounds;
    int lastTilesBaked = 0;
    int lastTilesReused = 0;
    /// Of the job whose mesh is in place.
    std::uint64_t installedDigest = 0;
    mutable int gathers = 0;
};

/// Decides how the renderers on its object and below it go into a bake: left out, or as ground of one area.
class NavMeshModifier : public Component {
public:
    static void Describe(Description<NavMeshModifier>& d);

    bool ignoreFromBuild = false;
    bool overrideArea = false;
    int area = 0;
};

WENDRA_ENUM(NavObstacleShape, int, Box, Capsule);

/// Cuts a hole, as wide as the agents need to keep clear of it, in every mesh baked while it is enabled. Enabling,
/// disabling or moving it bakes the surfaces it touches again in the background.
class NavMeshObstacle : public Component {
public:
    static void Describe(Description<NavMeshObstacle>& d);

    NavObstacleShape shape = NavObstacleShape::Box;
    /// In the object's space, scaled with it.
    Vec3 center{0};
    /// The box's size; a capsule stands upright, `size.x` its diameter and `size.y` its height.
    Vec3 size{1};
    bool carve = true;
    /// How far it moves before the meshes are baked again.
    float moveThreshold = 0.1f;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnLateUpdate() override;

private:
    void Recarve() const;

    Vec3 carvedAt{0};
};

}
