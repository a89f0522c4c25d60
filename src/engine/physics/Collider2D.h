#pragma once

#include "engine/physics/CollisionShape.h"

#include <optional>

namespace WendraGame {

class Collider2D;
class RigidBody2D;

struct RaycastHit2D {
    Ref<Collider2D> collider;
    Vec3 point{0};
    Vec3 normal{0};
    float distance = 0;
};

/// A 2D collider as it lies in the world.
struct FlatShape {
    enum class Kind { Circle, Polygon, Line };

    Kind kind = Kind::Circle;
    /// A circle has one, its centre.
    std::vector<Vec2> points;
    float radius = 0;
};

/// A flat shape in the x-y plane, at its object's depth. Its queries answer for where the object is right now, and
/// miss while it is disabled or its body is not simulated.
class Collider2D : public CollisionShape {
public:
    static void Describe(Description<Collider2D>& d);

    virtual FlatShape WorldShape() const = 0;
    Bounds WorldBounds() const override;
    Ref<RigidBody2D> AttachedBody() const;

    bool OverlapPoint(Vec2 point) const;
    /// A ray within the plane. One that starts inside hits at distance 0.
    std::optional<RaycastHit2D> Raycast(Vec2 origin, Vec2 direction, float maxDistance = Math::INFINITE);
    /// A ray through the plane, such as a camera's.
    std::optional<RaycastHit2D> Pick(const Ray& ray, float maxDistance = Math::INFINITE);

    Vec2 offset{0};

protected:
    void OnEnable() override;
    void OnDisable() override;

    Vec2 ToWorld(Vec2 point) const;

private:
    bool IsPresent() const;
};

class BoxCollider2D : public Collider2D {
public:
    static void Describe(Description<BoxCollider2D>& d);

    FlatShape WorldShape() const override;

    Vec2 size{1};
};

/// Stays round: it grows with the larger of its object's x and y scales.
class CircleCollider2D : public Collider2D {
public:
    static void Describe(Description<CircleCollider2D>& d);

    FlatShape WorldShape() const override;

    float radius = 0.5f;
};

/// An open line with no inside, for floors and walls.
class EdgeCollider2D : public Collider2D {
public:
    static void Describe(Description<EdgeCollider2D>& d);

    FlatShape WorldShape() const override;

    std::vector<Vec2> points;
};

}
