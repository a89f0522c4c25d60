#pragma once

#include "engine/physics/RigidBody.h"

#include <array>

namespace WendraGame {

/// How far a joint gives along and about its three axes: `axis`, `secondaryAxis` and the one across them.
struct JointFreedom {
    /// Least and greatest. Equal ends lock the motion; a least above the greatest frees it.
    static constexpr Vec2 LOCKED{0, 0};
    static constexpr Vec2 FREE{1, -1};

    std::array<Vec2, 3> travel{LOCKED, LOCKED, LOCKED};
    /// In degrees.
    std::array<Vec2, 3> turn{LOCKED, LOCKED, LOCKED};
    /// Torque per radian, and per radian per second, that turns the body back to its starting pose.
    float spring = 0;
    float damper = 0;

    bool operator==(const JointFreedom&) const = default;
};

/// Ties the body of its object to another body, or to the world, as they stand at the first step after the joint is
/// enabled or gets another connected body. Every field may change at any time.
class Joint : public Component {
public:
    static void Describe(Description<Joint>& d);

    virtual JointFreedom Freedom() const = 0;

    /// None: the world.
    Ref<RigidBody> connectedBody;
    /// In the own object's space, like the two axes.
    Vec3 anchor{0};
    Vec3 axis = Math::RIGHT;
    Vec3 secondaryAxis = Math::UP;
    /// In the connected body's space, or a world point.
    Vec3 connectedAnchor{0};
    /// Puts `connectedAnchor` where `anchor` is when the tie is made.
    bool autoConfigureConnectedAnchor = true;
    /// Whether the two bodies still collide with each other.
    bool enableCollision = false;
    /// Under a greater load the joint is destroyed and its object's PhysicsListeners are told.
    float breakForce = Math::INFINITE;
    float breakTorque = Math::INFINITE;

    Ticket ticket = 0;

protected:
    void OnEnable() override { Roster<Joint>::Join(*this); }
    void OnDisable() override { Roster<Joint>::Leave(*this); }
};

class FixedJoint : public Joint {
public:
    JointFreedom Freedom() const override { return {}; }
};

/// Turns about `axis` only.
class HingeJoint : public Joint {
public:
    static void Describe(Description<HingeJoint>& d);

    JointFreedom Freedom() const override;

    /// The least and the greatest turn from the starting pose, in degrees; none turns freely.
    std::optional<Vec2> limits;
    float spring = 0;
    float damper = 0;
};

/// Gives as far as it is told to, either way, along and about each axis. 0 locks a motion; a negative limit frees it.
class SixAxisJoint : public Joint {
public:
    static void Describe(Description<SixAxisJoint>& d);

    JointFreedom Freedom() const override;

    Vec3 linearLimit{0};
    /// In degrees. The turn about `secondaryAxis` must stay below 90.
    Vec3 angularLimit{45};
    float spring = 0;
    float damper = 0;
};

}
