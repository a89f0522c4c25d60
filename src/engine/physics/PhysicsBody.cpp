/*
 * Keeps three poses of a body in step: the simulation's current one, the one before it, and the
 * one last seen on the transform. Show writes the transform and FollowTransform detects outside
 * moves by comparing it with that memory. Both therefore end up refreshing the memory, or the
 * body's own writes would pass for the game's.
 */
#include "engine/physics/PhysicsBody.h"

#include "engine/scene/Description.h"

namespace WendraGame {

void PhysicsBody::Describe(Description<PhysicsBody>& d) {
    d.Base<Component>();
    d.Field("mass", &PhysicsBody::mass);
    d.Field("drag", &PhysicsBody::drag);
    d.Field("angularDrag", &PhysicsBody::angularDrag);
    d.Field("isKinematic", &PhysicsBody::isKinematic);
    d.Field("interpolate", &PhysicsBody::interpolate);
    d.Operation("WakeUp", &PhysicsBody::WakeUp);
}

void PhysicsBody::OnEnable() {
    RememberShown();
    // Assigned from right to left: with all three poses equal there is nothing to blend and no
    // travel to make up.
    state.previous = state.current = state.shown;
    WakeUp();
}

void PhysicsBody::OnDisable() {
    // Drops the gathered forces and the destination too, so none of them acts after the next
    // enabling.
    state = {};
}

Vec3 PhysicsBody::Position() const {
    const Vec3 position = transform->Position();
    // While the transform still stands where it was last shown, the simulation's position is the
    // newer one. Once the game has moved it, the transform wins.
    return ticket && position == state.shown.position ? state.current.position : position;
}

void PhysicsBody::MovePosition(Vec3 position) {
    state.destination = position;
    WakeUp();
}

void PhysicsBody::WakeUp() {
    state.sleeping = false;
    state.stillTime = 0;
}

Vec3 PhysicsBody::LeverTo(Vec3 point) const {
    return point - (Position() + transform->Rotation() * state.centerOfMass);
}

void PhysicsBody::RememberShown() {
    state.shown = {transform->Position(), transform->Rotation()};
    state.shownLocal = {transform->LocalPosition(), transform->LocalRotation()};
}

void PhysicsBody::FollowTransform() {
    const BodyPose before = state.shown;
    const BodyPose localBefore = state.shownLocal;
    RememberShown();
    if (state.shown == before) return;

    // Carried along by a parent, it must not lose the part of a step that the transform lags behind.
    const bool carried = state.shownLocal == localBefore;
    for (BodyPose* pose : {&state.previous, &state.current}) {
        // Say x was shown at 4 with current at 5. A parent's move to 14 gives current 14 + (5 - 4)
        // = 15; setting the object itself to 14 gives 14.
        if (state.shown.position != before.position)
            pose->position = state.shown.position + (carried ? pose->position - before.position : Vec3(0));
        if (state.shown.rotation != before.rotation) pose->rotation = state.shown.rotation;
    }
    state.teleported = true;
    WakeUp();
}

void PhysicsBody::Show(float blend) {
    if (isKinematic && state.previous == state.current) {
        FollowTransform(); // a body above it may just have carried it along
        return;
    }
    BodyPose pose = state.current;
    if (interpolate && blend < 1 && state.previous != state.current) {
        pose = {Math::Lerp(state.previous.position, pose.position, blend),
                Math::Lerp(state.previous.rotation, pose.rotation, blend)};
    }
    // Position and rotation are read back afterwards instead of storing `pose`: the comparison in
    // FollowTransform is exact, so rounding under a parent would look like a move.
    if (pose.position != transform->Position()) transform->SetPosition(pose.position);
    if (pose.rotation != transform->Rotation()) transform->SetRotation(pose.rotation);
    RememberShown();
}

}
