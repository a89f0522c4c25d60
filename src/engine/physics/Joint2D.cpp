/*
 * Registers the three concrete 2D joints as components and lists the fields of each by name. Each
 * Describe names its base class and adds just its own fields, so the bodies, anchors and collision
 * switch are listed once, in Joint2D.
 */
#include "engine/physics/Joint2D.h"

#include "engine/scene/Description.h"

namespace WendraGame {

WENDRA_COMPONENT(DistanceJoint2D);
WENDRA_COMPONENT(SpringJoint2D);
WENDRA_COMPONENT(HingeJoint2D);

void Joint2D::Describe(Description<Joint2D>& d) {
    d.Base<Component>();
    // A joint acts on the body of its own object, so that body is required, whereas connectedBody
    // may be empty.
    d.Requires<RigidBody2D>();
    d.Field("connectedBody", &Joint2D::connectedBody);
    d.Field("anchor", &Joint2D::anchor);
    d.Field("connectedAnchor", &Joint2D::connectedAnchor);
    // The ticket is not listed: Roster hands out a new one at each enabling, so a stored value
    // would mean nothing.
    d.Field("enableCollision", &Joint2D::enableCollision);
}

void DistanceJoint2D::Describe(Description<DistanceJoint2D>& d) {
    d.Base<Joint2D>();
    d.Field("distance", &DistanceJoint2D::distance);
    d.Field("autoConfigureDistance", &DistanceJoint2D::autoConfigureDistance);
    d.Field("maxDistanceOnly", &DistanceJoint2D::maxDistanceOnly);
}

void SpringJoint2D::Describe(Description<SpringJoint2D>& d) {
    d.Base<Joint2D>();
    d.Field("distance", &SpringJoint2D::distance);
    d.Field("frequency", &SpringJoint2D::frequency);
    d.Field("dampingRatio", &SpringJoint2D::dampingRatio);
}

void HingeJoint2D::Describe(Description<HingeJoint2D>& d) {
    d.Base<Joint2D>();
    d.Field("autoConfigureConnectedAnchor", &HingeJoint2D::autoConfigureConnectedAnchor);
    d.Field("limits", &HingeJoint2D::limits);
}

}
