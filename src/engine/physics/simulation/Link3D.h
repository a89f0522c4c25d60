#pragma once

#include "engine/physics/Joint.h"
#include "engine/physics/simulation/Body3D.h"

namespace WendraGame {

/// The simulated twin of a Joint. It is made anew whenever the joint changes in anything but its anchors.
class Link3D {
public:
    Link3D(btDiscreteDynamicsWorld& world, Joint& joint) : joint(joint), world(world) {}
    Link3D(const Link3D&) = delete;
    ~Link3D() { Clear(); }

    /// Without `other` it holds on to `ground`, a body fixed at the world's origin.
    void Follow(Body3D& own, Body3D* other, btRigidBody& ground);
    /// After each slice of a step: lets go when the load is too great.
    void CheckLoad();

    Joint& joint;
    /// The force that it gave way under.
    std::optional<float> brokenBy;

private:
    void Tie(btRigidBody& own, btRigidBody& other);
    void Build(btRigidBody& own, btRigidBody& other);
    void Clear();
    /// Where the joint's two ends are in the world, in metres.
    std::pair<btVector3, btVector3> Ends(const btRigidBody& own, const btRigidBody& other) const;

    btDiscreteDynamicsWorld& world;
    std::unique_ptr<btGeneric6DofSpring2Constraint> native;
    btJointFeedback load{};
    JointFreedom freedom;
    bool collide = false;
    /// The joint's frame in each of the two bodies.
    btTransform inOwn = btTransform::getIdentity();
    btTransform inOther = btTransform::getIdentity();
    /// Where its ends were when it last woke its bodies.
    std::pair<btVector3, btVector3> endsWhenWoken;
};

}
