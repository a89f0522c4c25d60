/*
 * Carries one RigidBody2D into its Box2D body and back. PushPose comes first, then colliders and
 * joints can be fitted, then PushMotion hands over mass, speeds and forces, and Pull reads the
 * result after the step. The component's state is the authority on the pose. The last pulled
 * speeds are remembered, so that a different value on the component is known to come from the
 * game.
 */
#include "engine/physics/simulation/Body2D.h"

#include "engine/physics/Physics2D.h"

namespace WendraGame {

namespace {

/// In units and in degrees per second.
constexpr float RESTING_SPEED = 0.005f;
constexpr float RESTING_SPIN = 2;
/// In units per second squared. A body that gains speed this fast is on its way, however slow it is yet: a bubble
/// that rises from rest under a faint pull never comes to rest.
constexpr float RESTING_ACCELERATION = 0.02f;

// The world owns the body; the destructor of Body2D hands it back, so the world must outlive its
// twins.
b2Body& CreateBody(b2World& world) {
    const b2BodyDef definition;
    return *world.CreateBody(&definition);
}

}

Body2D::Body2D(b2World& world, RigidBody2D& component) : component(component), native(CreateBody(world)) {
    Place();
}

Body2D::~Body2D() {
    native.GetWorld()->DestroyBody(&native);
}

void Body2D::Place() {
    const BodyPose& pose = component.state.current;
    // The angle is read from where the object's up points: up (-1, 0) is 90 degrees. With the
    // native angle at 370 degrees and the pose at 20, the remainder of -350 is 10, so the new
    // angle is 380.
    const Vec3 up = pose.rotation * Math::UP;
    // Whole turns are kept, since a hinge's limits count them.
    const float angle = native.GetAngle() + std::remainder(std::atan2(-up.x, up.y) - native.GetAngle(), 2 * Math::PI);
    // Takes the turn about z out of the rotation. Pull multiplies it back in from the left, so the
    // order of the factors has to match.
    uprightRotation = glm::angleAxis(-angle, Math::FORWARD) * pose.rotation;
    native.SetTransform(ToMetres(pose.position), angle);
}

void Body2D::PushPose() {
    const b2BodyType type = component.isKinematic ? b2_kinematicBody : b2_dynamicBody;
    // Compared before the setters below overwrite the old values.
    if (type != native.GetType() || component.simulated != native.IsEnabled()) component.WakeUp();
    native.SetType(type);
    native.SetEnabled(component.simulated);
    native.SetFixedRotation(component.freezeRotation);
    if (component.state.teleported) Place();
}

void Body2D::ApplyMass() {
    const float mass = component.SafeMass();
    // Box2D works the mass out from the fixtures again when the type or the fixed rotation
    // changes, so the wanted value is compared every time.
    if (native.GetMass() == mass) return;

    native.ResetMassData();
    b2MassData data{};
    native.GetMassData(&data);
    // Inertia grows with mass: fixtures giving mass 4 and inertia 2 yield 0.5 for a wanted mass of
    // 1. Without mass from fixtures there is no ratio to scale by, so the mass itself serves.
    data.I = data.mass > 0 ? data.I * mass / data.mass : mass;
    data.mass = mass;
    native.SetMassData(&data);
    // Box2D's centre is relative to angle 0; undoing the upright rotation brings it into the
    // object's own axes.
    component.state.centerOfMass = glm::conjugate(uprightRotation) * Vec3(FromMetres(data.center), 0);
}

Vec2 Body2D::WithoutFrozen(Vec2 vector) const {
    return {component.freezeX ? 0 : vector.x, component.freezeY ? 0 : vector.y};
}

void Body2D::PushMotion(float seconds) {
    PhysicsBody::State& state = component.state;
    if (component.isKinematic) {
        // A kinematic body gets the speed that covers the way in one step, so that it pushes what
        // it meets: 2 units in 0.02 seconds is 100 units per second.
        const Vec2 travel = state.destination ? *state.destination - state.current.position : Vec3(0);
        native.SetLinearVelocity(ToMetres(travel / seconds));
        native.SetAngularVelocity(0);
        native.SetAwake(state.teleported || state.destination);
        return;
    }

    ApplyMass();
    // A dynamic body is put at its destination outright, not driven there.
    if (state.destination) native.SetTransform(ToMetres(*state.destination), native.GetAngle());
    // Just a nonzero speed that differs from the last pulled one wakes the body; setting it to
    // zero lets it sleep on.
    const bool pushed = component.velocity != pulledVelocity && component.velocity != Vec2(0);
    const bool spun = component.angularVelocity != pulledAngularVelocity && component.angularVelocity != 0;
    if (pushed || spun || component.gravityScale != native.GetGravityScale()) component.WakeUp();
    native.SetGravityScale(component.gravityScale);
    native.SetAwake(!state.sleeping);
    if (state.sleeping) return;

    // A force holds one length and a torque two, hence the squared factor.
    constexpr float SQUARE_METRES = METRES_PER_UNIT * METRES_PER_UNIT;
    native.SetLinearDamping(component.drag);
    native.SetAngularDamping(component.angularDrag);
    native.SetLinearVelocity(ToMetres(WithoutFrozen(component.velocity)));
    native.SetAngularVelocity(component.freezeRotation ? 0 : component.angularVelocity * Math::DEG_TO_RAD);
    native.ApplyForceToCenter(ToMetres(state.force), false);
    native.ApplyTorque(state.torque.z * SQUARE_METRES, false);
    native.ApplyAngularImpulse(state.angularImpulse.z * SQUARE_METRES, false);
}

void Body2D::Pull(float seconds) {
    PhysicsBody::State& state = component.state;
    const Vec2 velocityBefore = pulledVelocity;
    if (component.isKinematic) {
        state.current.position = state.destination.value_or(state.current.position);
        // Sets the body on the exact destination, so that rounding in speed times time does not
        // add up.
        if (state.destination) Place();
        component.velocity = Vec2(0);
        component.angularVelocity = 0;
    } else if (component.simulated) {
        component.velocity = WithoutFrozen(FromMetres(native.GetLinearVelocity()));
        component.angularVelocity = native.GetAngularVelocity() * Math::RAD_TO_DEG;
    }
    pulledVelocity = component.velocity;
    pulledAngularVelocity = component.angularVelocity;
    if (component.isKinematic || !component.simulated || !native.IsAwake()) return;

    // Adds just the change along free axes and leaves z alone: with freezeX, a change of (0.1, 2)
    // adds (0, 2).
    state.current.position += Vec3(WithoutFrozen(FromMetres(native.GetPosition()) - Vec2(state.current.position)), 0);
    state.current.rotation = glm::angleAxis(native.GetAngle(), Math::FORWARD) * uprightRotation;
    // The solver may have shifted the body along a frozen axis, so the corrected pose is written
    // back.
    if (component.freezeX || component.freezeY) Place();

    // Being eased out of an overlap moves a body without giving it speed.
    const float speed =
        std::max(glm::length(pulledVelocity), glm::distance(state.current.position, state.previous.position) / seconds);
    // The threshold is an acceleration, so it scales with the step: at 0.02 seconds a change in
    // speed above 0.0004 counts.
    const bool speeding = glm::distance(pulledVelocity, velocityBefore) > RESTING_ACCELERATION * seconds;
    const bool resting = speed < RESTING_SPEED && std::abs(pulledAngularVelocity) < RESTING_SPIN && !speeding;
    // One step that is not restful starts the count again. The flag takes effect in Box2D at the
    // next PushMotion.
    state.stillTime = resting ? state.stillTime + seconds : 0;
    state.sleeping = resting && state.stillTime >= Physics2D::timeToSleep;
}

}
