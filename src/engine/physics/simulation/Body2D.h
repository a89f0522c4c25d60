#pragma once

#include "engine/physics/RigidBody2D.h"
#include "engine/physics/simulation/Simulation.h"

#include <box2d/box2d.h>

namespace WendraGame {

inline b2Vec2 ToMetres(Vec2 vector) {
    return {vector.x * METRES_PER_UNIT, vector.y * METRES_PER_UNIT};
}

inline Vec2 FromMetres(b2Vec2 vector) {
    return Vec2(vector.x, vector.y) / METRES_PER_UNIT;
}

inline bool SamePlace(b2Vec2 a, b2Vec2 b) {
    return b2Distance(a, b) < SAME_LENGTH * METRES_PER_UNIT;
}

/// The simulated twin of a RigidBody2D.
class Body2D {
public:
    Body2D(b2World& world, RigidBody2D& component);
    Body2D(const Body2D&) = delete;
    ~Body2D();

    /// Before its colliders and joints are measured against it.
    void PushPose();
    /// After its colliders have given it a centre of mass.
    void PushMotion(float seconds);
    void Pull(float seconds);

    RigidBody2D& component;
    b2Body& native;

private:
    void Place();
    void ApplyMass();
    Vec2 WithoutFrozen(Vec2 vector) const;

    /// The object's rotation at angle 0, which keeps a turn about x or y.
    Quat uprightRotation = Math::NO_ROTATION;
    Vec2 pulledVelocity{0};
    float pulledAngularVelocity = 0;
};

}
