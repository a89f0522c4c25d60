/*
 * Moves the light at a constant velocity in late updates, and has the avatar chase its follow
 * target through its rigid body in fixed updates. The light's run is measured by time, not by
 * distance. When the time is used up, the component disables itself before raising its event, so
 * listeners find it already off.
 */
#include "ingame/games/flashlight/FlashlightMotion.h"

#include "engine/animation/Animator.h"
#include "engine/physics/RigidBody.h"
#include "engine/routine/Time.h"
#include "engine/scene/Description.h"

namespace WendraGame {

namespace {

/// From the avatar's speed to the walk of its animator.
constexpr float ANIMATION_SPEED_FACTOR = 0.33f;
constexpr AnimationId SPEED("Speed");

}

WENDRA_COMPONENT(MoveLightTarget);

void MoveLightTarget::Describe(Description<MoveLightTarget>& d) {
    d.Field("start", &MoveLightTarget::start);
    d.Field("end", &MoveLightTarget::end);
    d.Field("moveTime", &MoveLightTarget::moveTime);
    d.Field("finishedListener", &MoveLightTarget::finishedListener);
}

// The velocity is worked out only here, so start, end and moveTime must be set before enabling.
// The run uses moveTime up, so a further run needs it set again.
void MoveLightTarget::OnEnable() {
    transform->SetPosition(start);
    // With no time to move in, the light stays at the start and finishes on its first late update.
    velocity = moveTime > 0 ? (end - start) / moveTime : Vec3(0);
}

void MoveLightTarget::OnLateUpdate() {
    transform->SetPosition(transform->Position() + velocity * Time::deltaTime);
    moveTime -= Time::deltaTime;
    if (moveTime > 0) return;
    SetEnabled(false);
    finishedListener.Raise();
}

WENDRA_COMPONENT(AvatarMover);

void AvatarMover::Describe(Description<AvatarMover>& d) {
    d.Base<FollowWithOffset>();
    d.Field("smoothTime", &AvatarMover::smoothTime);
}

void AvatarMover::OnStart() {
    avatarAnimator = GetComponentInChildren<Animator>();
    body = GetComponent<RigidBody>();
    if (body) body->velocity = Vec3(1, 0, 0);
}

void AvatarMover::OnDisable() {
    if (body) body->velocity = Vec3(0);
    if (avatarAnimator) avatarAnimator->SetFloat(SPEED, 0);
}

void AvatarMover::OnFixedUpdate() {
    if (!followTarget || !body) return;
    // At 2 units from its place, with a smoothTime of 0.4, the avatar goes at 5 units a second and
    // the animator gets 1.65.
    body->velocity = (followTarget->Position() + offset - transform->Position()) / smoothTime;
    if (avatarAnimator) avatarAnimator->SetFloat(SPEED, glm::length(body->velocity) * ANIMATION_SPEED_FACTOR);
}

}
