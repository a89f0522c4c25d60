/*
 * Describes the joints' fields and turns the limits of each kind into a `JointFreedom`, a common
 * form of ranges along and about three axes plus a spring and a damper.
 */
#include "engine/physics/Joint.h"

#include "engine/scene/Description.h"

namespace WendraGame {

WENDRA_COMPONENT(FixedJoint);
WENDRA_COMPONENT(HingeJoint);
WENDRA_COMPONENT(SixAxisJoint);

void Joint::Describe(Description<Joint>& d) {
    d.Base<Component>();
    d.Requires<RigidBody>();
    d.Field("connectedBody", &Joint::connectedBody);
    d.Field("anchor", &Joint::anchor);
    d.Field("axis", &Joint::axis);
    d.Field("secondaryAxis", &Joint::secondaryAxis);
    d.Field("connectedAnchor", &Joint::connectedAnchor);
    d.Field("autoConfigureConnectedAnchor", &Joint::autoConfigureConnectedAnchor);
    d.Field("enableCollision", &Joint::enableCollision);
    d.Field("breakForce", &Joint::breakForce);
    d.Field("breakTorque", &Joint::breakTorque);
}

void HingeJoint::Describe(Description<HingeJoint>& d) {
    d.Base<Joint>();
    d.Field("limits", &HingeJoint::limits);
    d.Field("spring", &HingeJoint::spring);
    d.Field("damper", &HingeJoint::damper);
}

// Only the turn about `axis` is opened; the other five motions keep their locked default. Without
// limits it gets the reversed range that means free.
JointFreedom HingeJoint::Freedom() const {
    JointFreedom freedom{.spring = spring, .damper = damper};
    freedom.turn[0] = limits.value_or(JointFreedom::FREE);
    return freedom;
}

void SixAxisJoint::Describe(Description<SixAxisJoint>& d) {
    d.Base<Joint>();
    d.Field("linearLimit", &SixAxisJoint::linearLimit);
    d.Field("angularLimit", &SixAxisJoint::angularLimit);
    d.Field("spring", &SixAxisJoint::spring);
    d.Field("damper", &SixAxisJoint::damper);
}

// Mirroring each limit yields all three cases: 45 becomes -45 to 45, 0 gives equal ends and locks,
// and -1 becomes 1 to -1, a least above the greatest, which frees the motion.
JointFreedom SixAxisJoint::Freedom() const {
    JointFreedom freedom{.spring = spring, .damper = damper};
    for (int i = 0; i < 3; ++i) {
        freedom.travel[i] = {-linearLimit[i], linearLimit[i]};
        freedom.turn[i] = {-angularLimit[i], angularLimit[i]};
    }
    return freedom;
}

}
