/*
 * Casts rays against 3D colliders by way of a `Solid`, the shape as it is placed in the world.
 * `WorldSolid` folds the object's scale into the extents, so only a rotation and a shift lie
 * between the world and the solid, and distances mean the same in both. `Raycast` and
 * `RaycastNearer` turn the ray into the solid's space, let `Cross` choose the routine for its kind
 * and turn the normal back. For meshes they test the world box first, and the placement is kept
 * between calls.
 */
#include "engine/physics/Collider.h"

#include "engine/physics/RigidBody.h"
#include "engine/physics/simulation/TriangleTree.h"
#include "engine/render/mesh/MeshRenderer.h"
#include "engine/scene/Description.h"

namespace WendraGame {

WENDRA_COMPONENT(BoxCollider);
WENDRA_COMPONENT(SphereCollider);
WENDRA_COMPONENT(CapsuleCollider);
WENDRA_COMPONENT(MeshCollider);

namespace {

using Crossing = std::optional<TriangleTree::Crossing>;

// Clips the ray against three pairs of faces, keeping the latest entry and the earliest exit. From
// (-3, 0, 0) along +x with extents of 1, x gives entry 2, exit 4 and normal (-1, 0, 0). Entering
// after leaving is a miss, and so is the negative entry of a ray that starts inside.
Crossing CrossBox(const Ray& ray, Vec3 extents) {
    TriangleTree::Crossing entry{.distance = -Math::INFINITE};
    float exit = Math::INFINITE;
    for (int axis = 0; axis < 3; ++axis) {
        if (ray.direction[axis] == 0) {
            // Parallel to this pair of faces, the ray stays between them or outside them for its
            // whole length, and there is no distance to divide out.
            if (std::abs(ray.origin[axis]) > extents[axis]) return std::nullopt;
            continue;
        }
        const float side = Math::Sign(ray.direction[axis]);
        const float near = (-side * extents[axis] - ray.origin[axis]) / ray.direction[axis];
        exit = std::min(exit, (side * extents[axis] - ray.origin[axis]) / ray.direction[axis]);
        if (near > entry.distance) {
            entry = {near, Vec3(0)};
            entry.normal[axis] = -side;
        }
    }
    return entry.distance >= 0 && entry.distance <= exit ? Crossing(entry) : std::nullopt;
}

/// A sphere around the origin; given vectors flattened along y, an endless upright cylinder.
Crossing CrossRound(Vec3 origin, Vec3 direction, float radius) {
    // Flattening shortens `direction`, so its length is divided out here and the result still
    // counts along the full ray.
    const float speedSquared = glm::dot(direction, direction);
    const float closest = -glm::dot(origin, direction) / speedSquared;
    const float depth = radius * radius - Math::SqrMagnitude(origin + direction * closest);
    const float distance = closest - std::sqrt(depth / speedSquared);
    // Written so that NaN is a miss too: the root of a negative depth when the line passes by, or
    // 0/0 when an upright ray was flattened to nothing. An origin inside gives a negative
    // distance. The normal returned below is as long as the radius, and callers must normalize it.
    if (!(distance >= 0)) return std::nullopt;
    return TriangleTree::Crossing{distance, origin + direction * distance};
}

Crossing CrossCapsule(const Ray& ray, float radius, float halfShaft) {
    const Vec3 nearestOnAxis(0, Math::Clamp(ray.origin.y, -halfShaft, halfShaft), 0);
    // Without this, a ray starting inside the capsule but outside one of its end spheres would hit
    // that sphere from within.
    if (glm::distance(ray.origin, nearestOnAxis) < radius) return std::nullopt;

    const Vec3 flat(1, 0, 1);
    Crossing nearest = CrossRound(ray.origin * flat, ray.direction * flat, radius);
    // The cylinder has no ends, so hits beyond the shaft are dropped and left to the spheres.
    if (nearest && std::abs(ray.GetPoint(nearest->distance).y) > halfShaft) nearest.reset();
    for (const float end : {-halfShaft, halfShaft}) {
        // With radius 0.5 and half shaft 0.5, a ray straight down from y = 3 misses the cylinder,
        // meets the lower sphere at 3 and the upper at 2, so 2 is kept.
        const Crossing cap = CrossRound(ray.origin - Math::UP * end, ray.direction, radius);
        if (cap && (!nearest || cap->distance < nearest->distance)) nearest = cap;
    }
    return nearest;
}

Crossing CrossMesh(const Ray& ray, const TriangleTree* mesh, Vec3 scale, float maxDistance) {
    if (!mesh || scale.x * scale.y * scale.z == 0) return std::nullopt;
    // Origin and direction are divided alike, which leaves the distance unchanged: at scale 2, a
    // start 10 away becomes 5 away at half the speed.
    Crossing crossing = mesh->Raycast(ray.origin / scale, ray.direction / scale, maxDistance);
    // Dividing, where points would be multiplied, keeps the normal at right angles to an unevenly
    // stretched surface.
    if (crossing) crossing->normal /= scale;
    return crossing;
}

/// `ray` is in the solid's own space, its direction of unit length.
Crossing Cross(const Solid& solid, const Ray& ray, float maxDistance) {
    switch (solid.kind) {
    case Solid::Kind::Box: return CrossBox(ray, solid.extents);
    case Solid::Kind::Sphere: return CrossRound(ray.origin, ray.direction, solid.extents.x);
    // The y extent reaches the tip; less the radius, it is half the straight shaft.
    case Solid::Kind::Capsule: return CrossCapsule(ray, solid.extents.x, solid.extents.y - solid.extents.x);
    default: return CrossMesh(ray, solid.mesh.get(), solid.extents, maxDistance);
    }
}

/// Whether the ray, up to `maxDistance`, meets the box: a cheap test that spares a mesh's triangles most rays.
bool Reaches(const Ray& ray, float maxDistance, Bounds box) {
    // Room for the rounding of a box turned into the world, so that a face on its side is never missed.
    box.Expand(0.001f * (1 + std::max({box.size.x, box.size.y, box.size.z})));
    const std::optional<float> entry = box.Raycast(ray);
    return entry && *entry <= maxDistance;
}

// A turned sphere fills the same box, so its rotation is left out. The other kinds stretch and
// turn a box of half size 1, or the mesh's own bounds.
Bounds BoundsOf(const Solid& solid) {
    const Bounds unit{.size = Vec3(2)};
    if (solid.kind == Solid::Kind::Sphere) return {solid.position, solid.extents * 2.0f};
    return (solid.mesh ? solid.mesh->bounds : unit)
        .Transformed(Math::TRS(solid.position, solid.rotation, solid.extents));
}

}

void Collider::Describe(Description<Collider>& d) {
    d.Base<CollisionShape>();
    d.Field("center", &Collider::center);
}

void Collider::OnEnable() {
    Roster<Collider>::Join(*this);
}

void Collider::OnDisable() {
    CollisionShape::OnDisable();
    Roster<Collider>::Leave(*this);
}

Ref<RigidBody> Collider::AttachedBody() const {
    return GetComponentInParent<RigidBody>();
}

// `extents` must already carry the world scale, while `center` is still in the object's space.
Solid Collider::Place(Solid::Kind kind, Vec3 extents) const {
    return {kind, transform->TransformPoint(center), transform->Rotation(), extents};
}

Bounds Collider::WorldBounds() const {
    return BoundsOf(WorldSolid());
}

std::optional<RaycastHit> Collider::Raycast(const Ray& ray, float maxDistance) {
    if (!IsActiveAndEnabled()) return std::nullopt;
    const Vec3 direction = Math::Normalized(ray.direction);
    const Solid solid = WorldSolid();
    const bool triangles = solid.kind == Solid::Kind::Triangles || solid.kind == Solid::Kind::Hull;
    if (triangles && !Reaches({ray.origin, direction}, maxDistance, WorldBounds())) return std::nullopt;
    const Quat inverse = glm::conjugate(solid.rotation);
    const Crossing crossing = Cross(solid, {inverse * (ray.origin - solid.position), inverse * direction}, maxDistance);
    // The box, sphere and capsule routines take no limit, so it is applied here.
    if (!crossing || crossing->distance > maxDistance) return std::nullopt;
    return RaycastHit{this, ray.origin + direction * crossing->distance,
                      solid.rotation * Math::Normalized(crossing->normal), crossing->distance};
}

void Collider::RaycastNearer(std::span<const Ray> rays, std::span<const std::uint32_t> which, float maxDistance,
                             std::span<std::optional<RaycastHit>> nearest) {
    if (!IsActiveAndEnabled()) return;
    const Solid solid = WorldSolid();
    const bool triangles = solid.kind == Solid::Kind::Triangles || solid.kind == Solid::Kind::Hull;
    const Bounds bounds = triangles ? WorldBounds() : Bounds();
    const Quat inverse = glm::conjugate(solid.rotation);
    for (const std::uint32_t i : which) {
        const Ray& ray = rays[i];
        std::optional<RaycastHit>& kept = nearest[i];
        // Each hit shortens the reach for the colliders that follow. With 4 kept, a crossing at 6
        // is dropped as too far, and one at exactly 4 by the check after that, so the earlier
        // collider wins a tie.
        const float reach = kept ? kept->distance : maxDistance;
        const Vec3 direction = Math::Normalized(ray.direction);
        if (triangles && !Reaches({ray.origin, direction}, reach, bounds)) continue;
        const Crossing crossing = Cross(solid, {inverse * (ray.origin - solid.position), inverse * direction}, reach);
        if (!crossing || crossing->distance > reach) continue;
        if (kept && !(crossing->distance < kept->distance)) continue;
        kept = RaycastHit{this, ray.origin + direction * crossing->distance,
                          solid.rotation * Math::Normalized(crossing->normal), crossing->distance};
    }
}

void BoxCollider::Describe(Description<BoxCollider>& d) {
    d.Base<Collider>();
    d.Field("size", &BoxCollider::size);
}

Solid BoxCollider::WorldSolid() const {
    // A mirrored object has negative scale, and negative extents would swap the faces in
    // `CrossBox`.
    return Place(Solid::Kind::Box, glm::abs(size * transform->WorldScale()) * 0.5f);
}

void SphereCollider::Describe(Description<SphereCollider>& d) {
    d.Base<Collider>();
    d.Field("radius", &SphereCollider::radius);
}

Solid SphereCollider::WorldSolid() const {
    const Vec3 scale = glm::abs(transform->WorldScale());
    return Place(Solid::Kind::Sphere, Vec3(radius * std::max({scale.x, scale.y, scale.z})));
}

void CapsuleCollider::Describe(Description<CapsuleCollider>& d) {
    d.Base<Collider>();
    d.Field("radius", &CapsuleCollider::radius);
    d.Field("height", &CapsuleCollider::height);
    d.Field("axis", &CapsuleCollider::axis);
}

Solid CapsuleCollider::WorldSolid() const {
    const Vec3 scale = glm::abs(transform->WorldScale());
    const int along = static_cast<int>(axis);
    // The girth follows the larger scale of the two axes across the capsule, so that it stays
    // round.
    const float girth = radius * std::max(scale[(along + 1) % 3], scale[(along + 2) % 3]);
    // The half height is at least the girth, so the shaft cannot get a negative length. With
    // radius 0.5, height 2 and scale (3, 1, 1) along y, the girth is 1.5 and the half height rises
    // from 1 to 1.5: a sphere.
    Solid solid = Place(Solid::Kind::Capsule, {girth, std::max(height * scale[along] / 2, girth), girth});
    // Multiplied on the right, the quarter turn acts before the object's rotation and lays the
    // solid's y along the chosen axis. Which way it points is no matter, as both ends are alike.
    if (axis != Axis::Y) solid.rotation *= axis == Axis::X ? Math::Euler(0, 0, 90) : Math::Euler(90, 0, 0);
    return solid;
}

void MeshCollider::Describe(Description<MeshCollider>& d) {
    d.Base<Collider>();
    d.Field("mesh", &MeshCollider::mesh);
    d.Field("convex", &MeshCollider::convex);
}

const Mesh* MeshCollider::Source() const {
    if (mesh) return mesh.get();
    // The renderer is looked for only until it is found, and again once it is gone.
    if (!renderer) renderer = GetComponent<MeshRenderer>();
    return renderer ? renderer->mesh.get() : nullptr;
}

// The reference is to the kept placement, which a later call may replace. Every input of the
// placement must be part of this comparison, or rays would meet an outdated solid.
const MeshCollider::Placed& MeshCollider::Current() const {
    const Mesh* source = Source();
    const std::uint32_t pose = transform->Version();
    const std::uint64_t revision = source ? source->Revision() : 0;
    if (placed && placed->pose == pose && placed->source == source && placed->revision == revision &&
        placed->center == center && placed->convex == convex)
        return *placed;

    // A change of pose or fields alone takes over the tree already held; another mesh or revision
    // asks for a new one.
    std::shared_ptr<TriangleTree> tree;
    if (source)
        tree = placed && placed->solid.mesh && placed->source == source && placed->revision == revision
                   ? placed->solid.mesh
                   : TriangleTree::Of(*source);
    Placed now{.pose = pose, .source = source, .revision = revision, .center = center, .convex = convex};
    // Without a tree the zero scale shrinks the bounds to a point. The tree is read here before it
    // is moved away, and `BoundsOf` needs it in place afterwards.
    now.solid = Place(convex ? Solid::Kind::Hull : Solid::Kind::Triangles, tree ? transform->WorldScale() : Vec3(0));
    now.solid.mesh = std::move(tree);
    now.bounds = BoundsOf(now.solid);
    placed = std::move(now);
    return *placed;
}

Solid MeshCollider::WorldSolid() const {
    return Current().solid;
}

Bounds MeshCollider::WorldBounds() const {
    return Current().bounds;
}

}
