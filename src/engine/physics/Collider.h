#pragma once

#include "engine/base/Enum.h"
#include "engine/physics/CollisionShape.h"

#include <cstdint>
#include <optional>
#include <span>

namespace WendraGame {

class Collider;
class Mesh;
class MeshRenderer;
class RigidBody;
class TriangleTree;

struct RaycastHit {
    Ref<Collider> collider;
    Vec3 point{0};
    Vec3 normal{0};
    float distance = 0;
};

/// A 3D collider as it lies in the world.
struct Solid {
    enum class Kind { Box, Sphere, Capsule, Hull, Triangles };

    Kind kind = Kind::Box;
    Vec3 position{0};
    Quat rotation = Math::NO_ROTATION;
    /// Half the size along each of its own axes, a capsule lying along y. For a mesh, the scale.
    Vec3 extents{0};
    std::shared_ptr<TriangleTree> mesh;
};

/// A shape in space.
class Collider : public CollisionShape {
public:
    static void Describe(Description<Collider>& d);

    virtual Solid WorldSolid() const = 0;
    Bounds WorldBounds() const override;
    Ref<RigidBody> AttachedBody() const;

    /// Answers for where the object is right now. Misses while disabled, and from inside.
    std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = Math::INFINITE);
    /// As Raycast for each ray that `which` names, no further than its hit in `nearest`, or than `maxDistance` where
    /// it has none; a hit nearer than that takes its place. The collider is placed in the world once for all of them.
    void RaycastNearer(std::span<const Ray> rays, std::span<const std::uint32_t> which, float maxDistance,
                       std::span<std::optional<RaycastHit>> nearest);

    Vec3 center{0};

protected:
    void OnEnable() override;
    void OnDisable() override;

    Solid Place(Solid::Kind kind, Vec3 extents) const;
};

class BoxCollider : public Collider {
public:
    static void Describe(Description<BoxCollider>& d);

    Solid WorldSolid() const override;

    Vec3 size{1};
};

/// Stays round: it grows with the largest of its object's scales.
class SphereCollider : public Collider {
public:
    static void Describe(Description<SphereCollider>& d);

    Solid WorldSolid() const override;

    float radius = 0.5f;
};

class CapsuleCollider : public Collider {
public:
    WENDRA_NESTED_ENUM(Axis, int, X, Y, Z);

    static void Describe(Description<CapsuleCollider>& d);

    Solid WorldSolid() const override;

    float radius = 0.5f;
    /// From tip to tip.
    float height = 2;
    Axis axis = Axis::Y;
};

/// The triangles of a mesh; rays hit their fronts. On a body, or when `convex`, it collides as the mesh's hull.
class MeshCollider : public Collider {
public:
    static void Describe(Description<MeshCollider>& d);

    Solid WorldSolid() const override;
    Bounds WorldBounds() const override;

    /// When none is set, the mesh that the object's renderer shows.
    std::shared_ptr<Mesh> mesh;
    bool convex = false;

private:
    /// The solid as it was last placed, with its box in the world. Rays ask for it again and again, so it is kept
    /// while the pose in the world, the mesh and the fields stay as they were.
    struct Placed {
        std::uint32_t pose = 0;
        const Mesh* source = nullptr;
        std::uint64_t revision = 0;
        Vec3 center{0};
        bool convex = false;
        Solid solid;
        Bounds bounds;
    };

    const Placed& Current() const;
    const Mesh* Source() const;

    mutable Ref<MeshRenderer> renderer;
    mutable std::optional<Placed> placed;
};

}
