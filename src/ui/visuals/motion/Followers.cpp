#include "ui/visuals/motion/Followers.h"

#include "core/math/VectorExtensions.h"
#include "engine/base/Log.h"
#include "engine/routine/Time.h"
#include "engine/scene/Description.h"
#include "ui/objects/GameObjectExtensions.h"

namespace WendraGame {

void FollowWithOffset::Describe(Description<FollowWithOffset>& d) {
    d.Field("followTarget", &FollowWithOffset::followTarget);
    d.Field("offset", &FollowWithOffset::offset);
}

WENDRA_COMPONENT(FollowTransform);

void FollowTransform::Describe(Description<FollowTransform>& d) {
    d.Base<FollowWithOffset>();
    d.Field("late", &FollowTransform::late);
}

void FollowTransform::UpdatePosition() {
    if (followTarget) transform->SetPosition(followTarget->Position() + offset);
}

WENDRA_COMPONENT(Follow2D);

void Follow2D::Describe(Description<Follow2D>& d) {
    d.Base<FollowWithOffset>();
    d.Field("smoothTime", &Follow2D::smoothTime);
}

void Follow2D::OnLateUpdate() {
    if (!followTarget) return;
    const Vec3 goal = followTarget->Position() + offset;
    const Vec3 next = Math::SmoothDamp(transform->Position(), goal, speed, smoothTime, Time::deltaTime);
    transform->SetPosition(WithZ(next, zPos));
}

WENDRA_COMPONENT(ReparentIntoChild);

void ReparentIntoChild::Describe(Description<ReparentIntoChild>& d) {
    d.Field("targetTransform", &ReparentIntoChild::targetTransform);
    d.Field("childTransformName", &ReparentIntoChild::childTransformName);
    d.Field("keepLocalPose", &ReparentIntoChild::keepLocalPose);
}

void ReparentIntoChild::OnStart() {
    if (!targetTransform || childTransformName.empty()) return;
    if (const auto child = TransformExtensions::FindTransformInChildren(targetTransform, childTransformName))
        sceneObject->SetParent(child, keepLocalPose ? Keep::LocalPose : Keep::WorldPose);
    else
        Log::Warning("Didn't find {} in {}", childTransformName, targetTransform->name);
}

}
