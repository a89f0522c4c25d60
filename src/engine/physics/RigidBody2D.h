#pragma once

#include "engine/physics/ForceMode.h"
#include "engine/physics/PhysicsBody.h"

namespace WendraGame {

/// A body that moves in the x-y plane and turns about z.
class RigidBody2D : public PhysicsBody {
public:
    static void Describe(Description<RigidBody2D>& d);

    void AddForce(Vec2 force, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(Vec2 force, Vec2 point, ForceMode mode = ForceMode::Force);
    /// Counter-clockwise.
    void AddTorque(float torque, ForceMode mode = ForceMode::Force);
    /// Keeps its depth.
    void MovePosition(Vec2 position);

    Vec2 velocity{0};
    /// In degrees per second, counter-clockwise.
    float angularVelocity = 0;
    float gravityScale = 1;
    bool freezeX = false;
    bool freezeY = false;
    bool freezeRotation = false;
    /// When false, the body is out of the world together with its colliders and joints.
    bool simulated = true;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}
