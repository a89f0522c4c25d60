/*
 * Keeps a Box2D joint in line with a game joint. Follow reduces the joint to a kind, a few numbers
 * and two anchors in the bodies' frames, and rebuilds only when these differ from the last build.
 * Pins become revolute joints, rods, ropes and most springs become distance joints, and a very
 * short spring to a static body becomes a mouse joint.
 */
#include "engine/physics/simulation/Link2D.h"

namespace WendraGame {

namespace {

/// In metres. A rod or spring this short has no direction to act in, so it holds the point itself.
constexpr float POINT_LENGTH = 0.1f;

Vec2 WorldAnchor(const Joint2D& joint) {
    return joint.transform->TransformPoint(Vec3(joint.anchor, 0));
}

Vec2 WorldConnectedAnchor(const Joint2D& joint) {
    // Without a connected body the anchor is already a point in the world.
    if (!joint.connectedBody) return joint.connectedAnchor;
    return joint.connectedBody->transform->TransformPoint(Vec3(joint.connectedAnchor, 0));
}

}

void Link2D::AutoConfigure(Joint2D& joint) {
    if (auto* rod = dynamic_cast<DistanceJoint2D*>(&joint); rod && rod->autoConfigureDistance)
        rod->distance = glm::distance(WorldAnchor(joint), WorldConnectedAnchor(joint));

    if (auto* hinge = dynamic_cast<HingeJoint2D*>(&joint); hinge && hinge->autoConfigureConnectedAnchor) {
        joint.connectedAnchor = WorldAnchor(joint);
        if (!joint.connectedBody) return;
        const Transform& other = *joint.connectedBody->transform;
        // `connectedAnchor` holds a world point up to here. Taking the other object's own z keeps
        // a difference in depth out of the conversion.
        joint.connectedAnchor = other.InverseTransformPoint(Vec3(joint.connectedAnchor, other.Position().z));
    }
}

Link2D::Settings Link2D::SettingsOf(Joint2D& joint, b2Body& own, b2Body& other) {
    Settings settings{.own = &own, .other = &other, .collide = joint.enableCollision};
    if (const auto* hinge = dynamic_cast<HingeJoint2D*>(&joint)) {
        settings.limits = hinge->limits;
    } else if (const auto* rod = dynamic_cast<DistanceJoint2D*>(&joint)) {
        settings.kind = rod->maxDistanceOnly ? Kind::Rope : Kind::Rod;
        settings.length = rod->distance * METRES_PER_UNIT;
    } else if (const auto* spring = dynamic_cast<SpringJoint2D*>(&joint)) {
        settings.kind = spring->frequency > 0 ? Kind::Spring : Kind::Rod;
        settings.length = spring->distance * METRES_PER_UNIT;
        // The stiffness is worked out from the masses of both bodies, so a change of mass alters
        // the settings and leads to a rebuild.
        b2LinearStiffness(settings.stiffness, settings.damping, spring->frequency, spring->dampingRatio, &own, &other);
    }
    // Springs keep their kind at any length, as a pin would take away their give.
    if (settings.kind != Kind::Spring && settings.length < POINT_LENGTH) settings.kind = Kind::Pin;
    return settings;
}

void Link2D::Follow(Joint2D& joint, Body2D& own, b2Body& other) {
    // True on the first call and whenever the connected body changes. Only then are the automatic
    // values and the rest angle taken, so later movement does not shift them.
    if (settings.other != &other) {
        AutoConfigure(joint);
        restAngle = own.native.GetAngle() - other.GetAngle();
    }
    const Settings wanted = SettingsOf(joint, own.native, other);
    const b2Vec2 wantedOwn = own.native.GetLocalPoint(ToMetres(WorldAnchor(joint)));
    const b2Vec2 wantedOther = other.GetLocalPoint(ToMetres(WorldConnectedAnchor(joint)));
    // Returning here also leaves the bodies asleep if they were.
    if (wanted == settings && SamePlace(wantedOwn, ownAnchor) && SamePlace(wantedOther, otherAnchor)) return;

    Clear();
    settings = wanted;
    ownAnchor = wantedOwn;
    otherAnchor = wantedOther;
    Build();
    // Box2D does not wake bodies when a joint is created, so sleeping ones would ignore it.
    settings.own->SetAwake(true);
    settings.other->SetAwake(true);
}

void Link2D::Build() {
    if (settings.kind == Kind::Pin) {
        b2RevoluteJointDef pin;
        pin.localAnchorA = otherAnchor;
        pin.localAnchorB = ownAnchor;
        // Box2D measures the angle as B minus A, here own minus other, so the limits count from
        // the pose in which the two were tied.
        pin.referenceAngle = restAngle;
        pin.enableLimit = settings.limits.has_value();
        const Vec2 limits = glm::radians(settings.limits.value_or(Vec2(0)));
        // The limits may come in either order: (30, -45) gives a lower limit of -45 degrees and an
        // upper one of 30, both in radians by now.
        std::tie(pin.lowerAngle, pin.upperAngle) = std::minmax(limits.x, limits.y);
        Create(pin);
    } else if (settings.length < POINT_LENGTH && settings.other->GetType() == b2_staticBody) {
        b2MouseJointDef pull;
        // The mouse joint grips the body at the point where the target lies when it is created. It
        // therefore starts at the body's own anchor, and the target moves only once the joint
        // exists.
        pull.target = settings.own->GetWorldPoint(ownAnchor);
        pull.maxForce = b2_maxFloat;
        pull.stiffness = settings.stiffness;
        pull.damping = settings.damping;
        Create(pull);
        static_cast<b2MouseJoint*>(native)->SetTarget(otherAnchor);
    } else {
        b2DistanceJointDef span;
        span.localAnchorA = otherAnchor;
        span.localAnchorB = ownAnchor;
        span.length = settings.length;
        // With a length of 2, a rod is held to 2..2, a rope to 0..2, and a spring may stretch from
        // 0 without a practical limit.
        span.minLength = settings.kind == Kind::Rod ? settings.length : 0;
        span.maxLength = settings.kind == Kind::Spring ? b2_maxFloat : settings.length;
        span.stiffness = settings.stiffness;
        span.damping = settings.damping;
        Create(span);
    }
}

void Link2D::Create(b2JointDef& definition) {
    // A is the other body and B the own one, which has to match the anchors and the angle set in
    // Build.
    definition.bodyA = settings.other;
    definition.bodyB = settings.own;
    definition.collideConnected = settings.collide;
    native = settings.own->GetWorld()->CreateJoint(&definition);
}

void Link2D::Clear() {
    if (native) settings.own->GetWorld()->DestroyJoint(std::exchange(native, nullptr));
}

}
