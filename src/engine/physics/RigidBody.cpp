/*
 * Takes the game's pushes on a 3D body and reads axes from text. A linear impulse changes the
 * velocity at once, while forces, torques and angular impulses add up in the shared state until a
 * step applies them. Pushes on a disabled or kinematic body are dropped.
 */
#include "engine/physics/RigidBody.h"

#include "engine/scene/Description.h"

namespace WendraGame {

WENDRA_COMPONENT(RigidBody);

Axes Axes::FromData(const DataNode& node, const ReadContext&) {
    const std::string& letters = node.AsString();
    // Tested first, since its letters would fail the check below. Order and repeats do not matter:
    // 'zxx' gives x and z.
    if (letters == "none") return {};
    if (letters.find_first_not_of("xyz") != std::string::npos) node.Fail("expected axes such as 'xz', or 'none'");
    const auto has = [&](char letter) { return letters.find(letter) != std::string::npos; };
    return {has('x'), has('y'), has('z')};
}

void RigidBody::Describe(Description<RigidBody>& d) {
    d.Base<PhysicsBody>();
    d.Field("velocity", &RigidBody::velocity);
    d.Field("angularVelocity", &RigidBody::angularVelocity);
    d.Field("maxAngularVelocity", &RigidBody::maxAngularVelocity);
    d.Field("useGravity", &RigidBody::useGravity);
    d.Field("freezePosition", &RigidBody::freezePosition);
    d.Field("freezeRotation", &RigidBody::freezeRotation);
}

void RigidBody::OnEnable() {
    PhysicsBody::OnEnable();
    Roster<RigidBody>::Join(*this);
}

void RigidBody::OnDisable() {
    PhysicsBody::OnDisable();
    Roster<RigidBody>::Leave(*this);
    // The velocities are fields of the component and not part of `state`, so the base class does
    // not reset them.
    velocity = angularVelocity = Vec3(0);
}

void RigidBody::AddForce(Vec3 force, ForceMode mode) {
    if (!TakesForces()) return;
    // An impulse of 10 on mass 2 adds 5 to the velocity. Turning needs the inertia, which the
    // component does not hold, so AddTorque gathers its impulse instead.
    if (mode == ForceMode::Impulse)
        velocity += force / SafeMass();
    else
        state.force += force;
    WakeUp();
}

void RigidBody::AddForceAtPosition(Vec3 force, Vec3 point, ForceMode mode) {
    AddForce(force, mode);
    // A force whose line passes through the centre of mass has a zero cross product and does not
    // turn the body.
    AddTorque(glm::cross(LeverTo(point), force), mode);
}

void RigidBody::AddTorque(Vec3 torque, ForceMode mode) {
    if (!TakesForces()) return;
    (mode == ForceMode::Impulse ? state.angularImpulse : state.torque) += torque;
    WakeUp();
}

}
