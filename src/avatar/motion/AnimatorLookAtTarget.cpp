/*
 * Feeds an animator's inverse kinematics with a point to look at and goals for the hands. OnStart
 * makes sure there is an animator, and each OnAnimatorIK call then writes the goals afresh from
 * the targets' current places. For a smooth look, the point last used and its velocity are carried
 * from one call to the next.
 */
#include "avatar/motion/AnimatorLookAtTarget.h"

#include "engine/base/Log.h"
#include "engine/routine/Time.h"
#include "engine/scene/Description.h"

namespace WendraGame {

WENDRA_COMPONENT(AnimatorLookAtTarget);

namespace {

void Reach(HandGoal& hand, Ref<Transform> target, float weight) {
    // Without a target the hand's goal is left as it was, not cleared. The one weight fills both
    // weights of the goal.
    if (target) hand = {target->Position(), target->Rotation(), weight, weight};
}

}

void AnimatorLookAtTarget::Describe(Description<AnimatorLookAtTarget>& d) {
    d.Field("animator", &AnimatorLookAtTarget::animator);
    d.Field("lookAtTarget", &AnimatorLookAtTarget::lookAtTarget);
    d.Field("lookAtWeight", &AnimatorLookAtTarget::lookAtWeight);
    d.Field("lookAtBodyWeight", &AnimatorLookAtTarget::lookAtBodyWeight);
    d.Field("lookAtHeadWeight", &AnimatorLookAtTarget::lookAtHeadWeight);
    d.Field("headTrackingTime", &AnimatorLookAtTarget::headTrackingTime);
    d.Field("animatedLookAt", &AnimatorLookAtTarget::animatedLookAt);
    d.Field("leftHandIKTarget", &AnimatorLookAtTarget::leftHandIKTarget);
    d.Field("rightHandIKTarget", &AnimatorLookAtTarget::rightHandIKTarget);
    d.Field("leftHandIKWeight", &AnimatorLookAtTarget::leftHandIKWeight);
    d.Field("rightHandIKWeight", &AnimatorLookAtTarget::rightHandIKWeight);
}

void AnimatorLookAtTarget::StartLookingAt(Ref<Transform> target, float trackingTime) {
    // With no earlier target the look begins right at the new one. When one target replaces
    // another, the old point is kept and the head glides across. The test needs the old
    // `lookAtTarget`, so it precedes the assignment, and a different starting point must be set
    // after this call.
    if (!lookAtTarget && target) currentLookAtTargetPos = target->Position();
    lookAtTarget = target;
    // Otherwise the speed of the last pursuit would carry into this one.
    headVelocity = Math::ZERO;
    headTrackingTime = trackingTime;
    animatedLookAt = true;
}

void AnimatorLookAtTarget::OnStart() {
    if (!animator) animator = GetComponentInChildren<Animator>();
    if (animator) return;
    Log::Warning("Didn't find Animator for AnimatorLookAtTarget!");
    // Without an animator there is nothing to drive, so the component switches itself off.
    SetEnabled(false);
}

// The layer is ignored: a call for any layer writes the same goals.
void AnimatorLookAtTarget::OnAnimatorIK(int) {
    if (!animator) return;
    if (lookAtTarget) {
        Vec3 position = lookAtTarget->Position();
        if (animatedLookAt) {
            // SmoothDamp updates `headVelocity` as it goes, so both it and the resulting point
            // must survive until the next call. Without `animatedLookAt` the target's position is
            // used directly and the stored point stays behind.
            position =
                Math::SmoothDamp(currentLookAtTargetPos, position, headVelocity, headTrackingTime, Time::deltaTime);
            currentLookAtTargetPos = position;
        }
        animator->ik.lookAt = {position, lookAtWeight, lookAtBodyWeight, lookAtHeadWeight};
    }
    Reach(animator->ik.leftHand, leftHandIKTarget, leftHandIKWeight);
    Reach(animator->ik.rightHand, rightHandIKTarget, rightHandIKWeight);
}

}
