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

Crossing CrossBox(const Ray& ray, Vec3 extents) {
    TriangleTree::Crossing entry{.distance = -Math::INFINITE};
    float exit = Math::INFINITE;
    for (int axis = 0; axis < 3; ++axis) {
        if (ray.direction[axis] == 0) {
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
    const float speedSquared = glm::dot(direction, direction);
    const float closest = -glm::dot(origin, direction) / speedSquared;
    const float depth = radius * radius - Math::SqrMagnitude(origin + direction * closest);
    const float distance = closest - std::sqrt(depth / speedSquared);
    if (!(distance >= 0)) return std::nullopt;
    return TriangleTree::Crossing{distance, origin + direction * distance};
}

Crossing CrossCapsule(const Ray& ray, float radius, float halfShaft) {
    const Vec3 nearestOnAxis(0, Math::Clamp(ray.origin.y, -halfShaft, halfShaft), 0);
    if (glm::distance(ray.origin, nearestOnAxis) < radius) return std::nullopt;

    const Vec3 flat(1, 0, 1);
    Crossing nearest = CrossRound(ray.origin * flat, ray.direction * flat, radius);
    if (nearest && std::abs(ray.GetPoint(nearest->distance).y) > halfShaft) nearest.reset();
    for (const float end : {-halfShaft, halfShaft}) {
        const Crossing cap = CrossRound(ray.origin - Math::UP * end, ray.direction, radius);
        if (cap && (!nearest || cap->distance < nearest->distance)) nearest = cap;
    }
    return nearest;
}

Crossing CrossMesh(const Ray& ray, const TriangleTree* mesh, Vec3 scale) {
    if (!mesh || scale.x * scale.y * scale.z == 0) return std::nullopt;
    Crossing crossing = mesh->Raycast(ray.origin / scale, ray.direction / scale);
    if (crossing) crossing->normal /= scale;
    return crossing;
}

/// `ray` is in the solid's own space.
Crossing Cross(const Solid& solid, const Ray& ray) {
    switch (solid.kind) {
    case Solid::Kind::Box: return CrossBox(ray, solid.extents);
    case Solid::Kind::Sphere: return CrossRound(ray.origin, ray.direction, solid.extents.x);
    case Solid::Kind::Capsule: return CrossCapsule(ray, solid.extents.x, solid.extents.y - solid.extents.x);
    default: return CrossMesh(ray, solid.mesh.get(), solid.extents);
    }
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

Solid Collider::Place(Solid::Kind kind, Vec3 extents) const {
    return {kind, transform->TransformPoint(center), transform->Rotation(), extents};
}

Bounds Collider::WorldBounds() const {
    const Solid solid = WorldSolid();
    const Bounds unit{.size = Vec3(2)};
    if (solid.kind == Solid::Kind::Sphere) return {solid.position, solid.extents * 2.0f};
    return (solid.mesh ? solid.mesh->bounds : unit)
        .Transformed(Math::TRS(solid.position, solid.rotation, solid.extents));
}

std::optional<RaycastHit> Collider::Raycast(const Ray& ray, float maxDistance) {
    if (!IsActiveAndEnabled()) return std::nullopt;
    const Solid solid = WorldSolid();
    const Vec3 direction = Math::Normalized(ray.direction);
    const Quat inverse = glm::conjugate(solid.rotation);
    const Crossing crossing = Cross(solid, {inverse * (ray.origin - solid.position), inverse * direction});
    if (!crossing || crossing->distance > maxDistance) return std::nullopt;
    return RaycastHit{this, ray.origin + direction * crossing->distance,
                      solid.rotation * Math::Normalized(crossing->normal), crossing->distance};
}

void BoxCollider::Describe(Description<BoxCollider>& d) {
    d.Base<Collider>();
    d.Field("size", &BoxCollider::size);
}

Solid BoxCollider::WorldSolid() const {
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
    const float girth = radius * std::max(scale[(along + 1) % 3], scale[(along + 2) % 3]);
    Solid solid = Place(Solid::Kind::Capsule, {girth, std::max(height * scale[along] / 2, girth), girth});
    if (axis != Axis::Y) solid.rotation *= axis == Axis::X ? Math::Euler(0, 0, 90) : Math::Euler(90, 0, 0);
    return solid;
}

void MeshCollider::Describe(Description<MeshCollider>& d) {
    d.Base<Collider>();
    d.Field("mesh", &MeshCollider::mesh);
    d.Field("convex", &MeshCollider::convex);
}

Solid MeshCollider::WorldSolid() const {
    const Ref<MeshRenderer> renderer = mesh ? nullptr : GetComponent<MeshRenderer>();
    const Mesh* source = renderer ? renderer->mesh.get() : mesh.get();
    if (!source)
        tree.reset();
    else if (!tree || tree->revision != source->Revision())
        tree = TriangleTree::Of(*source);

    Solid solid = Place(convex ? Solid::Kind::Hull : Solid::Kind::Triangles, tree ? transform->WorldScale() : Vec3(0));
    solid.mesh = tree;
    return solid;
}

}
