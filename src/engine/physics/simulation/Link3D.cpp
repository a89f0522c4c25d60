#include "engine/physics/simulation/Link3D.h"

#include "engine/physics/Physics.h"

namespace WendraGame {

namespace {

constexpr float SQUARE_METRES = METRES_PER_UNIT * METRES_PER_UNIT;

/// The joint's axes in its own object: x along `axis`, y as near `secondaryAxis` as it can be.
btMatrix3x3 AxesOf(const Joint& joint) {
    const btVector3 x = ToBullet(joint.axis).safeNormalize();
    btVector3 z = x.cross(ToBullet(joint.secondaryAxis));
    btVector3 unused;
    if (z.fuzzyZero()) btPlaneSpace1(x, z, unused);
    z.normalize();
    return btMatrix3x3(x, z.cross(x), z).transpose();
}

/// A point of the object, from the body's centre of mass.
btVector3 InBody(const Body3D& body, Vec3 localPoint) {
    const Transform& transform = *body.component.transform;
    const Vec3 offset = transform.InverseTransformDirection(transform.TransformVector(localPoint));
    return ToBullet((offset - body.component.state.centerOfMass) * METRES_PER_UNIT);
}

/// Whether the game has moved the body so far that the joint's end on it has left where it was when the bodies were
/// last woken: twice as far, in metres, as a body at rest may creep before it falls asleep. A figure's hand that holds
/// a rope goes up and down by about a hundredth of a unit as it breathes, and the rope sleeps through that; a hand that
/// pulls wakes it at once.
bool Stirred(const Body3D& body, const btVector3& end, const btVector3& endWhenWoken) {
    const float reach = 2 * Body3D::RESTING_SPEED * std::max(Physics::timeToSleep, 0.001f) * METRES_PER_UNIT;
    return body.IsMovedByGame() && end.distance(endWhenWoken) >= reach;
}

}

void Link3D::Follow(Body3D& own, Body3D* other, btRigidBody& ground) {
    btRigidBody& otherNative = other ? other->native : ground;
    const bool isNewTie =
        !native || &native->getRigidBodyA() != &own.native || &native->getRigidBodyB() != &otherNative;
    if (isNewTie) Tie(own.native, otherNative);

    const btTransform ownBefore = inOwn;
    const btTransform otherBefore = inOther;
    inOwn.setOrigin(InBody(own, joint.anchor));
    inOther.setOrigin(other ? InBody(*other, joint.connectedAnchor)
                            : ToBullet(joint.connectedAnchor * METRES_PER_UNIT));

    const std::pair<btVector3, btVector3> ends = Ends(own.native, otherNative);
    if (isNewTie || freedom != joint.Freedom() || collide != joint.enableCollision)
        Build(own.native, otherNative);
    else if (!SamePlace(inOwn, ownBefore) || !SamePlace(inOther, otherBefore))
        native->setFrames(inOwn, inOther);
    else if (!Stirred(own, ends.first, endsWhenWoken.first) &&
             !(other && Stirred(*other, ends.second, endsWhenWoken.second)))
        return;
    endsWhenWoken = ends;
    own.native.activate();
    otherNative.activate();
}

std::pair<btVector3, btVector3> Link3D::Ends(const btRigidBody& own, const btRigidBody& other) const {
    return {own.getWorldTransform() * inOwn.getOrigin(), other.getWorldTransform() * inOther.getOrigin()};
}

void Link3D::Tie(btRigidBody& own, btRigidBody& other) {
    inOwn.setBasis(AxesOf(joint));
    inOther.setBasis(
        other.getWorldTransform().getBasis().transposeTimes(own.getWorldTransform().getBasis() * inOwn.getBasis()));
    if (!joint.autoConfigureConnectedAnchor) return;

    const Vec3 anchor = joint.transform->TransformPoint(joint.anchor);
    joint.connectedAnchor =
        joint.connectedBody ? joint.connectedBody->transform->InverseTransformPoint(anchor) : anchor;
}

void Link3D::Build(btRigidBody& own, btRigidBody& other) {
    Clear();
    freedom = joint.Freedom();
    collide = joint.enableCollision;
    native = std::make_unique<btGeneric6DofSpring2Constraint>(own, other, inOwn, inOther);
    for (int axis = 0; axis < 3; ++axis) {
        const Vec2 travel = freedom.travel[axis] * METRES_PER_UNIT;
        const Vec2 turn = glm::radians(freedom.turn[axis]);
        native->setLimit(axis, travel.x, travel.y);
        native->setLimit(axis + 3, turn.x, turn.y);
        native->enableSpring(axis + 3, turn.x != turn.y && (freedom.spring > 0 || freedom.damper > 0));
        native->setStiffness(axis + 3, freedom.spring * SQUARE_METRES);
        native->setDamping(axis + 3, freedom.damper * SQUARE_METRES);
    }
    native->setJointFeedback(&load);
    world.addConstraint(native.get(), !collide);
}

void Link3D::CheckLoad() {
    const float force = load.m_appliedForceBodyA.length() / METRES_PER_UNIT;
    const float torque = load.m_appliedTorqueBodyA.length() / SQUARE_METRES;
    if (brokenBy || (force <= joint.breakForce && torque <= joint.breakTorque)) return;
    brokenBy = force;
    native->setEnabled(false);
}

void Link3D::Clear() {
    if (!native) return;
    native->getRigidBodyA().activate();
    native->getRigidBodyB().activate();
    world.removeConstraint(native.get());
    native.reset();
}

}
