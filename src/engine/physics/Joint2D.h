#pragma once

#include "engine/physics/RigidBody2D.h"

namespace WendraGame {

/// Ties the body of its object to another body, or to a point of the world. Every field may change at any time.
class Joint2D : public Component {
public:
    static void Describe(Description<Joint2D>& d);

    /// None: the world.
    Ref<RigidBody2D> connectedBody;
    /// In the own object's space.
    Vec2 anchor{0};
    /// In the connected body's space, or a world point.
    Vec2 connectedAnchor{0};
    /// Whether the two bodies still collide with each other.
    bool enableCollision = false;

    Ticket ticket = 0;

protected:
    void OnEnable() override { Roster<Joint2D>::Join(*this); }
    void OnDisable() override { Roster<Joint2D>::Leave(*this); }
};

/// Keeps the two anchors a fixed way apart.
class DistanceJoint2D : public Joint2D {
public:
    static void Describe(Description<DistanceJoint2D>& d);

    float distance = 0;
    /// Measures `distance` at the first step after the joint is enabled.
    bool autoConfigureDistance = true;
    /// A rope rather than a rod.
    bool maxDistanceOnly = false;
};

/// Pulls the two anchors towards a resting distance.
class SpringJoint2D : public Joint2D {
public:
    static void Describe(Description<SpringJoint2D>& d);

    float distance = 0;
    /// In hertz; 0 is stiff.
    float frequency = 1;
    /// 1 comes to rest without swinging.
    float dampingRatio = 1;
};

/// Pins the two anchors together and lets the bodies turn.
class HingeJoint2D : public Joint2D {
public:
    static void Describe(Description<HingeJoint2D>& d);

    /// Puts `connectedAnchor` where `anchor` is at the first step after the joint is enabled.
    bool autoConfigureConnectedAnchor = true;
    /// The least and the greatest turn from the starting pose, in degrees; none turns freely.
    std::optional<Vec2> limits;
};

}
