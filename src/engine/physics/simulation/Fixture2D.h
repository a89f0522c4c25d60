#pragma once

#include "engine/physics/Collider2D.h"
#include "engine/physics/simulation/Body2D.h"

namespace WendraGame {

/// The simulated twin of a Collider2D. It is made anew whenever the collider changes in its body's frame.
class Fixture2D {
public:
    Fixture2D() = default;
    Fixture2D(const Fixture2D&) = delete;
    ~Fixture2D() { Clear(); }

    static Collider2D& ColliderOf(b2Fixture& fixture);

    /// True when it had to be made anew.
    bool Follow(Collider2D& collider, b2Body& body);

    /// One, but for a line, which has one for each segment.
    std::vector<b2Fixture*> parts;

private:
    struct Settings {
        b2Body* body = nullptr;
        int layer = 0;
        int ignoreRevision = 0;
        bool isTrigger = false;
        float friction = 0;
        float bounciness = 0;

        bool operator==(const Settings&) const = default;
    };

    void Build(Collider2D& collider, FlatShape::Kind kind);
    void Add(Collider2D& collider, const b2Shape& shape);
    void Clear();

    Settings settings;
    /// In metres, in the body's frame.
    std::vector<b2Vec2> points;
    float radius = 0;
};

}
