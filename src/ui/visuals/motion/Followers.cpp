/*
 * Ties an object's pose or parent to another's. The FollowWithOffset kinds set the world position
 * from the target's, at once or damped. FollowInSteps copies the target's local pose, but first
 * measures on the main camera's screen whether the jump is large enough. ReparentIntoChild changes
 * the hierarchy once and then leaves the object to its new parent.
 */
#include "ui/visuals/motion/Followers.h"

#include "core/math/VectorExtensions.h"
#include "engine/base/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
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
    // The damping covers z as well, but WithZ then puts back the depth noted on enabling. `speed`
    // carries the velocity from frame to frame, so it must outlive the call.
    const Vec3 next = Math::SmoothDamp(transform->Position(), goal, speed, smoothTime, Time::deltaTime);
    transform->SetPosition(WithZ(next, zPos));
}

WENDRA_COMPONENT(FollowInSteps);

void FollowInSteps::Describe(Description<FollowInSteps>& d) {
    d.Field("target", &FollowInSteps::target);
    d.Field("step", &FollowInSteps::step);
}

void FollowInSteps::OnUpdate() {
    // The infinite distance that stands for no measure passes this test, so it follows then. With
    // nothing to draw the distance is 0, and a positive step keeps it still.
    if (target && !(PixelsToTarget() < step)) TakePose();
}

void FollowInSteps::TakePose() {
    if (!target) return;
    transform->SetLocalPosition(target->LocalPosition());
    transform->SetLocalRotation(target->LocalRotation());
    transform->SetLocalScale(target->LocalScale());
}

float FollowInSteps::PixelsToTarget() const {
    const Ref<Camera> camera = Camera::Main();
    if (!camera) return Math::INFINITE;
    const Ref<Transform> parent = transform->Parent();
    const Mat4 now = transform->LocalToWorld();
    // The target's local pose is taken under this object's own parent, as TakePose would place it,
    // not under the target's parent.
    const Mat4 then = (parent ? parent->LocalToWorld() : Mat4(1)) *
                      Math::TRS(target->LocalPosition(), target->LocalRotation(), target->LocalScale());
    const Mat4 toOwn = glm::inverse(now);
    float most = 0;
    for (const Ref<Renderer>& renderer : sceneObject->GetComponentsInChildren<Renderer>()) {
        const Bounds box = renderer->LocalBounds();
        // Brings each renderer's box into this object's own space, where a new pose of the object
        // leaves it fixed. The same corner can then be carried through both `now` and `then`.
        const Mat4 ownSpace = toOwn * renderer->transform->LocalToWorld();
        for (int corner = 0; corner < 8; corner++) {
            // The bits of the count choose low or high on each axis: 5 is binary 101, so x and z
            // are high and y is low.
            const Vec3 point = box.Min() + box.size * Vec3(corner & 1, corner >> 1 & 1, corner >> 2);
            const Vec3 own = Math::MultiplyPoint(ownSpace, point);
            const Vec2 shown(camera->WorldToScreenPoint(Math::MultiplyPoint(now, own)));
            const Vec2 followed(camera->WorldToScreenPoint(Math::MultiplyPoint(then, own)));
            const float moved = glm::distance(shown, followed);
            // A corner that cannot be shown, as behind the camera, gives no measure: it follows then.
            if (std::isnan(moved)) return Math::INFINITE;
            most = std::max(most, moved);
        }
    }
    return most;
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
