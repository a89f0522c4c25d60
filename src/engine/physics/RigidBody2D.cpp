/*
 * The 2D counterpart of the body's push and move calls, built on the 3D state it shares with other
 * bodies. Forces are stored with z 0 and torques in z alone. As in 3D, a linear impulse acts on
 * the velocity at once and the rest waits for a step.
 */
#include "engine/physics/RigidBody2D.h"

#include "engine/scene/Description.h"

namespace WendraGame {

WENDRA_COMPONENT(RigidBody2D);

void RigidBody2D::Describe(Description<RigidBody2D>& d) {
    d.Base<PhysicsBody>();
    d.Field("velocity", &RigidBody2D::velocity);
    d.Field("angularVelocity", &RigidBody2D::angularVelocity);
    d.Field("gravityScale", &RigidBody2D::gravityScale);
    d.Field("freezeX", &RigidBody2D::freezeX);
    d.Field("freezeY", &RigidBody2D::freezeY);
    d.Field("freezeRotation", &RigidBody2D::freezeRotation);
    d.Field("simulated", &RigidBody2D::simulated);
}

void RigidBody2D::OnEnable() {
    PhysicsBody::OnEnable();
    Roster<RigidBody2D>::Join(*this);
}

void RigidBody2D::OnDisable() {
    PhysicsBody::OnDisable();
    Roster<RigidBody2D>::Leave(*this);
    velocity = Vec2(0);
    angularVelocity = 0;
}

void RigidBody2D::AddForce(Vec2 force, ForceMode mode) {
    if (!TakesForces()) return;
    if (mode == ForceMode::Impulse)
        velocity += force / SafeMass();
    else
        state.force += Vec3(force, 0);
    WakeUp();
}

void RigidBody2D::AddForceAtPosition(Vec2 force, Vec2 point, ForceMode mode) {
    AddForce(force, mode);
    // The z of the product is the turn within the plane: lever (2, 0) and force (0, 3) give 6,
    // counter-clockwise. The lever's depth affects x and y alone, which are dropped.
    AddTorque(glm::cross(LeverTo(Vec3(point, 0)), Vec3(force, 0)).z, mode);
}

void RigidBody2D::AddTorque(float torque, ForceMode mode) {
    if (!TakesForces()) return;
    (mode == ForceMode::Impulse ? state.angularImpulse : state.torque).z += torque;
    WakeUp();
}

void RigidBody2D::MovePosition(Vec2 position) {
    // The destination is a 3D point, so the body's present depth has to be filled in.
    PhysicsBody::MovePosition(Vec3(position, Position().z));
}

}
