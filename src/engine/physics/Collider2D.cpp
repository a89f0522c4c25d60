/*
 * Answers point and ray queries against flat shapes in the x-y plane. Each collider's `WorldShape`
 * turns its fields into world points and a radius, built anew for every query, and `Contains`,
 * `CrossCircle` and `CrossEdges` work on those alone. `Raycast` runs within the plane, while
 * `Pick` finds where a 3D ray meets the plane and asks `OverlapPoint` there. Either way a hit
 * counts only if `IsPresent` agrees.
 */
#include "engine/physics/Collider2D.h"

#include "engine/physics/RigidBody2D.h"
#include "engine/scene/Description.h"

namespace WendraGame {

WENDRA_COMPONENT(BoxCollider2D);
WENDRA_COMPONENT(CircleCollider2D);
WENDRA_COMPONENT(EdgeCollider2D);

namespace {

// An infinite distance stands for a miss.
struct Crossing {
    float distance = Math::INFINITE;
    Vec2 normal{0};
};

// Positive when `b` lies counter-clockwise from `a`: (1, 0) and (0, 1) give 1.
float Cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}

bool Contains(const FlatShape& shape, Vec2 point) {
    const std::vector<Vec2>& points = shape.points;
    if (shape.kind == FlatShape::Kind::Line) return false;
    if (shape.kind == FlatShape::Kind::Circle) return glm::distance(point, points[0]) < shape.radius;

    // A mirrored object winds the other way, so either side will do as long as every edge agrees.
    bool left = false;
    bool right = false;
    // Holds for convex outlines only. For a box of half size 1, the point (3, 0) is left of the
    // bottom edge but right of the right-hand one, so it is outside. A point on an edge's line
    // counts for neither side there, and a box shrunk to a point contains nothing.
    for (size_t i = 0; i < points.size(); ++i) {
        const float side = Cross(points[(i + 1) % points.size()] - points[i], point - points[i]);
        left |= side > 0;
        right |= side < 0;
    }
    return left != right;
}

// Needs a unit direction and an origin outside the circle. From (0, 0) along +x to a circle of
// radius 5 at (5, 3), `along` is 5 and `aside` 3, so the hit is at 5 - 4 = 1 with normal (-0.8,
// -0.6).
Crossing CrossCircle(const FlatShape& circle, Vec2 origin, Vec2 direction) {
    const Vec2 toCenter = circle.points[0] - origin;
    const float along = glm::dot(toCenter, direction);
    const float aside = Cross(direction, toCenter);
    if (along < 0 || std::abs(aside) > circle.radius) return {};
    const float distance = along - std::sqrt(circle.radius * circle.radius - aside * aside);
    return {distance, Math::Normalized(direction * distance - toCenter)};
}

Crossing CrossEdges(const FlatShape& shape, Vec2 origin, Vec2 direction) {
    const std::vector<Vec2>& points = shape.points;
    Crossing nearest;
    // Index 0 joins the last point to the first, an edge that an open line does not have.
    for (size_t i = shape.kind == FlatShape::Kind::Line ? 1 : 0; i < points.size(); ++i) {
        const Vec2 start = points[(i + points.size() - 1) % points.size()];
        const Vec2 edge = points[i] - start;
        const float facing = Cross(direction, edge);
        const float distance = Cross(start - origin, edge) / facing;
        const float share = Cross(start - origin, direction) / facing;
        // An edge parallel to the ray has a `facing` of 0; the infinity or NaN that follows fails
        // these comparisons. Both ends of the edge count, so a ray at a corner does not slip
        // through. The sign of `facing` turns the normal against the ray, whichever side it comes
        // from.
        if (distance >= 0 && distance < nearest.distance && share >= 0 && share <= 1)
            nearest = {distance, Math::Normalized(Vec2(-edge.y, edge.x)) * Math::Sign(facing)};
    }
    return nearest;
}

}

void Collider2D::Describe(Description<Collider2D>& d) {
    d.Base<CollisionShape>();
    d.Field("offset", &Collider2D::offset);
}

void Collider2D::OnEnable() {
    Roster<Collider2D>::Join(*this);
}

void Collider2D::OnDisable() {
    CollisionShape::OnDisable();
    Roster<Collider2D>::Leave(*this);
}

Ref<RigidBody2D> Collider2D::AttachedBody() const {
    return GetComponentInParent<RigidBody2D>();
}

bool Collider2D::IsPresent() const {
    const Ref<RigidBody2D> body = AttachedBody();
    return IsActiveAndEnabled() && (!body || body->simulated);
}

// The offset is added before the transform, so it turns and scales with the object.
Vec2 Collider2D::ToWorld(Vec2 point) const {
    return transform->TransformPoint(Vec3(point + offset, 0));
}

Bounds Collider2D::WorldBounds() const {
    const FlatShape shape = WorldShape();
    const float depth = transform->Position().z;
    // Starts from a point of the shape, since a box begun elsewhere would stretch to include that
    // place. An edge collider with no points gets an empty box at its offset.
    Bounds bounds{.center = Vec3(shape.points.empty() ? ToWorld(Vec2(0)) : shape.points[0], depth)};
    for (const Vec2& point : shape.points)
        bounds.Encapsulate(Vec3(point, depth));
    bounds.size += Vec3(Vec2(2 * shape.radius), 0);
    return bounds;
}

bool Collider2D::OverlapPoint(Vec2 point) const {
    return Contains(WorldShape(), point) && IsPresent();
}

std::optional<RaycastHit2D> Collider2D::Raycast(Vec2 origin, Vec2 direction, float maxDistance) {
    const FlatShape shape = WorldShape();
    direction = Math::Normalized(direction);
    // The answer for a start inside: distance 0, with the normal pointing back along the ray.
    Crossing crossing{0, -direction};
    if (!Contains(shape, origin)) {
        if (direction == Vec2(0)) return std::nullopt;
        crossing = (shape.kind == FlatShape::Kind::Circle ? CrossCircle : CrossEdges)(shape, origin, direction);
    }
    // The infinity test is needed because a miss is not greater than the default `maxDistance`,
    // itself infinite.
    if (std::isinf(crossing.distance) || crossing.distance > maxDistance || !IsPresent()) return std::nullopt;

    const Vec3 point(origin + direction * crossing.distance, transform->Position().z);
    return RaycastHit2D{this, point, Vec3(crossing.normal, 0), crossing.distance};
}

std::optional<RaycastHit2D> Collider2D::Pick(const Ray& ray, float maxDistance) {
    if (ray.direction.z == 0) return std::nullopt;
    // Counted in lengths of `ray.direction`, which is not normalized here: from z = -10 to a plane
    // at 0 with a z direction of 2, it is 5.
    const float distance = (transform->Position().z - ray.origin.z) / ray.direction.z;
    const Vec3 point = ray.GetPoint(distance);
    if (distance < 0 || distance > maxDistance || !OverlapPoint(point)) return std::nullopt;
    return RaycastHit2D{this, point, Math::BACK * Math::Sign(ray.direction.z), distance};
}

void BoxCollider2D::Describe(Description<BoxCollider2D>& d) {
    d.Base<Collider2D>();
    d.Field("size", &BoxCollider2D::size);
}

FlatShape BoxCollider2D::WorldShape() const {
    const Vec2 half = size * 0.5f;
    // The corners must go round the outline in order, as `Contains` and `CrossEdges` take
    // neighbours for edges.
    return {FlatShape::Kind::Polygon,
            {ToWorld(-half), ToWorld({half.x, -half.y}), ToWorld(half), ToWorld({-half.x, half.y})}};
}

void CircleCollider2D::Describe(Description<CircleCollider2D>& d) {
    d.Base<Collider2D>();
    d.Field("radius", &CircleCollider2D::radius);
}

FlatShape CircleCollider2D::WorldShape() const {
    const Vec3 scale = glm::abs(transform->WorldScale());
    return {FlatShape::Kind::Circle, {ToWorld(Vec2(0))}, radius * std::max(scale.x, scale.y)};
}

void EdgeCollider2D::Describe(Description<EdgeCollider2D>& d) {
    d.Base<Collider2D>();
    d.Field("points", &EdgeCollider2D::points);
}

FlatShape EdgeCollider2D::WorldShape() const {
    FlatShape shape{FlatShape::Kind::Line};
    for (const Vec2& point : points)
        shape.points.push_back(ToWorld(point));
    return shape;
}

}
