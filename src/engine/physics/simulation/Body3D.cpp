/*
 * Carries one RigidBody into Bullet and back. Push takes the parts gathered in nextParts, rebuilds
 * the native body if they or the mass changed, and hands over speeds. SlicesNeeded tells how
 * finely to cut a step, PrepareSlice sets up each slice, and Pull reads the outcome. Bullet places
 * a body by its centre of mass and the component by its object's origin, so poses are converted
 * both ways.
 */
#include "engine/physics/simulation/Body3D.h"

#include "engine/physics/Physics.h"

namespace WendraGame {

namespace {

constexpr float SQUARE_METRES = METRES_PER_UNIT * METRES_PER_UNIT;
/// In radians per second.
constexpr float RESTING_SPIN = 0.1f;
constexpr float MOST_SLICES = 64;

// Gives 1 for a free axis and 0 for a frozen one, to multiply motion with.
btVector3 FreeAxes(Axes frozen) {
    return btVector3(!frozen.x, !frozen.y, !frozen.z);
}

struct AnythingElse final : btBroadphaseAabbCallback {
    explicit AnythingElse(const btCollisionObject& own) : own(own) {}

    // Returning true goes on with the search. The test compares boxes, so `found` means that
    // something may be in the way, not that it will be hit.
    bool process(const btBroadphaseProxy* proxy) override {
        found |= proxy->m_clientObject != &own;
        return true;
    }

    const btCollisionObject& own;
    bool found = false;
};

}

Body3D::Body3D(btDiscreteDynamicsWorld& world, RigidBody& component) : component(component), world(world) {
    // Leads from the Bullet object back to this twin, which must therefore stay at its address.
    native.setUserPointer(this);
    // Gravity is set per body in PushMotion; without this flag, adding the body to a world would
    // overwrite it with the world's.
    native.setFlags(BT_DISABLE_WORLD_GRAVITY);
    native.setSleepingThresholds(RESTING_SPEED * METRES_PER_UNIT, RESTING_SPIN);
}

Body3D::~Body3D() {
    // The compound exists once Rebuild has added the body to the world, so it also tells whether
    // there is anything to remove.
    if (compound) world.removeRigidBody(&native);
}

btTransform Body3D::CenterOf(const BodyPose& pose) const {
    return ToMetres({pose.position + pose.rotation * component.state.centerOfMass, pose.rotation});
}

void Body3D::Place(const BodyPose& pose) {
    native.setWorldTransform(CenterOf(pose));
    // Bullet derives a kinematic body's speed from the gap between these two transforms. Closing
    // it makes a placement a jump without speed.
    native.setInterpolationWorldTransform(native.getWorldTransform());
    native.updateInertiaTensor();
}

void Body3D::Rebuild() {
    // The body leaves the world while its shape, mass and flags change and is added again last,
    // since Bullet sorts it by them on entry.
    if (compound) world.removeRigidBody(&native);
    parts = nextParts;

    // The plain mean of the parts' origins, whatever their size: parts at x 0 and 4 give 2, and
    // become children at -2 and 2. Without parts the loop does not run and the centre is the
    // origin.
    btVector3 center(0, 0, 0);
    for (const Part& part : parts)
        center += part.place.getOrigin() / static_cast<float>(parts.size());
    component.state.centerOfMass = FromBullet(center) / METRES_PER_UNIT;

    compound = std::make_unique<btCompoundShape>(false);
    thinness = Math::INFINITE;
    for (const auto& [shape, place] : parts) {
        compound->addChildShape(btTransform(place.getBasis(), place.getOrigin() - center), shape->native.get());
        thinness = std::min(thinness, shape->Thinness());
        ApplySurface(native, shape->collider);
    }

    btVector3 inertia(mass, mass, mass);
    // A compound's inertia is that of its bounding box. A single part sits exactly at the centre,
    // so unless it is turned, its own, more exact inertia applies.
    const bool isPlain = parts.size() == 1 && parts[0].place.getRotation().getAngleShortestPath() < 0.01f;
    if (!parts.empty()) (isPlain ? *parts[0].shape->native : *compound).calculateLocalInertia(mass, inertia);

    native.setCollisionShape(compound.get());
    native.setMassProps(mass, inertia);
    native.setCollisionFlags(component.isKinematic ? btCollisionObject::CF_KINEMATIC_OBJECT : 0);
    Place(component.state.current);
    world.addRigidBody(&native);
    native.forceActivationState(ACTIVE_TAG);
    component.WakeUp();
}

void Body3D::Push(bool refresh) {
    const float wantedMass = component.isKinematic ? 0 : component.SafeMass();
    // The exchange must stay first: the conditions after it may be skipped, but the new mass has
    // to be stored before Rebuild uses it.
    if (std::exchange(mass, wantedMass) != wantedMass || refresh || !compound || parts != nextParts) Rebuild();
    nextParts.clear();

    const PhysicsBody::State& state = component.state;
    if (state.teleported) Place(state.current);
    if (component.isKinematic) {
        native.setLinearVelocity({0, 0, 0});
        native.setAngularVelocity({0, 0, 0});
        native.forceActivationState(IsMovedByGame() ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
        return;
    }
    if (state.destination) Place({*state.destination, state.current.rotation});
    PushMotion();
}

void Body3D::PushMotion() {
    const btVector3 gravity = ToBullet(component.useGravity ? Physics::gravity * METRES_PER_UNIT : Vec3(0));
    const btVector3 freeToMove = FreeAxes(component.freezePosition);
    const btVector3 freeToTurn = FreeAxes(component.freezeRotation);
    const bool pushed = component.velocity != pulledVelocity && component.velocity != Vec3(0);
    const bool spun = component.angularVelocity != pulledAngularVelocity && component.angularVelocity != Vec3(0);
    // Compared with the native values before the setters below replace them.
    if (pushed || spun || gravity != native.getGravity() || freeToMove != native.getLinearFactor()) component.WakeUp();

    native.setGravity(gravity);
    native.setLinearFactor(freeToMove);
    native.setAngularFactor(freeToTurn);
    native.setLinearVelocity(ToBullet(component.velocity * METRES_PER_UNIT) * freeToMove);
    native.setAngularVelocity(ToBullet(component.angularVelocity) * freeToTurn);
    // Applied once a step, unlike the forces in PrepareSlice, which act in each slice.
    native.applyTorqueImpulse(ToBullet(component.state.angularImpulse * SQUARE_METRES));

    // activate() also resets Bullet's rest timer, so it is called just while no rest has been
    // counted; otherwise a resting body could not fall asleep.
    if (component.state.sleeping)
        native.forceActivationState(ISLAND_SLEEPING);
    else if (component.state.stillTime == 0)
        native.activate();
}

void Body3D::PrepareSlice(float seconds, float progress) {
    const PhysicsBody::State& state = component.state;
    if (component.isKinematic) {
        if (!state.destination) return;
        // From 0 to 8, progress 0.25 gives 2. Just the world transform moves here, so Bullet sees
        // a speed and the body pushes others.
        const Vec3 position = Math::Lerp(state.current.position, *state.destination, progress);
        native.setWorldTransform(CenterOf({position, state.current.rotation}));
    } else if (native.isActive()) {
        const Vec3 spin = Math::ClampMagnitude(FromBullet(native.getAngularVelocity()), component.maxAngularVelocity);
        // Dividing slows a body without turning it round, however large the drag: drag 2 over 0.1
        // seconds divides by 1.2.
        native.setLinearVelocity(native.getLinearVelocity() / (1 + component.drag * seconds));
        native.setAngularVelocity(ToBullet(spin / (1 + component.angularDrag * seconds)));
        native.applyCentralForce(ToBullet(state.force * METRES_PER_UNIT));
        native.applyTorque(ToBullet(state.torque * SQUARE_METRES));
    }
}

void Body3D::Pull() {
    PhysicsBody::State& state = component.state;
    component.velocity = pulledVelocity = mass > 0 ? FromBullet(native.getLinearVelocity()) / METRES_PER_UNIT : Vec3(0);
    component.angularVelocity = pulledAngularVelocity = mass > 0 ? FromBullet(native.getAngularVelocity()) : Vec3(0);
    if (component.isKinematic) {
        state.current.position = state.destination.value_or(state.current.position);
        return;
    }
    // A body that slept throughout keeps its pose untouched; on the step in which it falls asleep
    // the pose is still read.
    const bool wasSleeping = std::exchange(state.sleeping, !native.isActive());
    state.stillTime = native.getDeactivationTime();
    if (wasSleeping && state.sleeping) return;

    const btTransform& center = native.getWorldTransform();
    // Comes before the position, which needs the new rotation to get from the centre of mass back
    // to the origin.
    state.current.rotation = glm::normalize(FromBullet(center.getRotation()));
    state.current.position =
        FromBullet(center.getOrigin()) / METRES_PER_UNIT - state.current.rotation * state.centerOfMass;
}

int Body3D::SlicesNeeded(float seconds) const {
    if (parts.empty() || component.isKinematic || !native.isActive()) return 1;
    const btVector3 travel = (native.getLinearVelocity() + native.getGravity() * seconds) * seconds;
    // A slice may cover at most three quarters of the thinnest part, lest the body skip through
    // something: travel 3 with thinness 1 gives 4 slices.
    const float slices = std::ceil(travel.length() / (0.75f * thinness));
    // Written as a negation so that a result that is not a number also gives 1.
    if (!(slices > 1)) return 1;

    btVector3 low;
    btVector3 high;
    native.getAabb(low, high);
    // Stretches the box over the whole travel. If it meets no other object, one slice is enough
    // however fast the body is.
    low.setMin(low + travel);
    high.setMax(high + travel);
    AnythingElse search(native);
    world.getBroadphase()->aabbTest(low, high, search);
    return search.found ? static_cast<int>(std::min(slices, MOST_SLICES)) : 1;
}

// An index outside the parts, such as -1, falls back to the first part; with no parts at all, `at`
// throws.
Collider& Body3D::ColliderAt(int index) const {
    return parts.at(index >= 0 && index < std::ssize(parts) ? index : 0).shape->collider;
}

}
