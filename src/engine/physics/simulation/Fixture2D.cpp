/*
 * Keeps Box2D fixtures in line with a collider. Follow brings the collider's world shape into the
 * body's frame, compares it with what was last built, and on a difference clears the old fixtures
 * and builds new ones. Because the comparison is made in the body's frame, a collider that moves
 * along with its body costs no rebuild.
 */
#include "engine/physics/simulation/Fixture2D.h"

#include "engine/scene/SceneObject.h"

namespace WendraGame {

namespace {

/// The library cannot work with anything thinner, as of an object scaled away to nothing.
constexpr float THINNEST = 2 * b2_linearSlop;

// Area divided by the longer side gives the shorter one: a box of 2 by 0.5 has a cross product of
// 1, and 1 / 2 = 0.5. It reads three corners, so the box needs at least that many.
bool HasArea(const std::vector<b2Vec2>& box) {
    const b2Vec2 width = box[1] - box[0];
    const b2Vec2 height = box[2] - box[1];
    return std::abs(b2Cross(width, height)) > THINNEST * std::max(width.Length(), height.Length());
}

}

Collider2D& Fixture2D::ColliderOf(b2Fixture& fixture) {
    return *reinterpret_cast<Collider2D*>(fixture.GetUserData().pointer);
}

bool Fixture2D::Follow(Collider2D& collider, b2Body& body) {
    const Settings wanted{&body,
                          collider.sceneObject->layer,
                          collider.ignoreRevision,
                          collider.isTrigger,
                          collider.friction,
                          collider.bounciness};
    const FlatShape shape = collider.WorldShape();
    const auto toBody = [&](Vec2 point) { return body.GetLocalPoint(ToMetres(point)); };
    if (wanted == settings && std::abs(shape.radius - radius / METRES_PER_UNIT) < SAME_LENGTH &&
        std::ranges::equal(shape.points, points, SamePlace, toBody))
        return false;

    // Clear reaches the old body through `settings`, so it has to run before they are overwritten.
    Clear();
    settings = wanted;
    radius = shape.radius * METRES_PER_UNIT;
    points.resize(shape.points.size());
    std::ranges::transform(shape.points, points.begin(), toBody);
    Build(collider, shape.kind);
    return true;
}

void Fixture2D::Build(Collider2D& collider, FlatShape::Kind kind) {
    if (kind == FlatShape::Kind::Circle && radius > THINNEST) {
        b2CircleShape circle;
        circle.m_p = points[0];
        circle.m_radius = radius;
        Add(collider, circle);
    } else if (kind == FlatShape::Kind::Polygon && HasArea(points)) {
        b2PolygonShape polygon;
        polygon.Set(points.data(), static_cast<int>(points.size()));
        Add(collider, polygon);
    } else if (kind == FlatShape::Kind::Line) {
        for (size_t i = 1; i < points.size(); ++i) {
            b2EdgeShape edge;
            edge.SetTwoSided(points[i - 1], points[i]);
            // Segments that are too short are left out one by one, and the rest of the line still
            // collides.
            if (b2Distance(points[i - 1], points[i]) > THINNEST) Add(collider, edge);
        }
    }
}

void Fixture2D::Add(Collider2D& collider, const b2Shape& shape) {
    b2FixtureDef definition;
    definition.shape = &shape;
    definition.userData.pointer = reinterpret_cast<uintptr_t>(&collider);
    definition.isSensor = settings.isTrigger;
    // A trigger has no density, so it adds nothing to the body's mass.
    definition.density = settings.isTrigger ? 0 : 1;
    definition.friction = settings.friction;
    definition.restitution = settings.bounciness;
    definition.restitutionThreshold = 0.4f * METRES_PER_UNIT;
    parts.push_back(settings.body->CreateFixture(&definition));
}

void Fixture2D::Clear() {
    for (b2Fixture* part : parts)
        settings.body->DestroyFixture(part);
    parts.clear();
}

}
