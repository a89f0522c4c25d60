/*
 * Ties the figure's animation, head and giant effects to the velocity of its navigation agent.
 * StartMoving enables the agent, OnUpdate then reads its velocity each frame, and StopMoving
 * disables it again, after which OnUpdate returns early. The head works in two stages: AimHead and
 * OverrideLookAtPosition set a target point, and OnAnimatorIKEvent turns the look point towards it
 * and hands it to the animator. That second stage does not depend on the agent, so the head can
 * finish its turn while the figure stands.
 */
#include "adventuremap/AvatarLocomotion.h"

#include "adventuremap/AdventureMap.h"
#include "adventuremap/AvatarFootstepEffects.h"
#include "adventuremap/MapCamera.h"
#include "avatar/BaseAvatar.h"
#include "avatar/face/EyeFollower.h"
#include "avatar/motion/AvatarAnimationAudio.h"
#include "engine/animation/Animator.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/render/Camera.h"
#include "engine/routine/Time.h"
#include "engine/scene/Description.h"
#include "engine/scene/SceneObject.h"
#include "ui/objects/AnimationRelays.h"

namespace WendraGame {

WENDRA_COMPONENT(AvatarLocomotion);

void AvatarLocomotion::Describe(Description<AvatarLocomotion>& d) {
    d.Field("walkAnimationSpeed", &AvatarLocomotion::walkAnimationSpeed);
    d.Field("lookAtCoolTime", &AvatarLocomotion::lookAtCoolTime);
    d.Field("lookAtHeatTime", &AvatarLocomotion::lookAtHeatTime);
    d.Field("headTurningSpeed", &AvatarLocomotion::headTurningSpeed);
    d.Field("lookAtDelay", &AvatarLocomotion::lookAtDelay);
}

void AvatarLocomotion::OnCreate() {
    agent = sceneObject->GetOrAddComponent<NavMeshAgent>();
    defaultStoppingDistance = agent->stoppingDistance;
}

void AvatarLocomotion::OnStart() {
    agent->SetEnabled(true);
    agent->Warp(transform->Position());
    agent->updateRotation = true;
    defaultStoppingDistance = agent->stoppingDistance;
    if (const AdventureMap* map = AdventureMap::Instance())
        if (const Ref<Camera> camera = map->MapCamera()) mapCamera = camera->GetComponent<MapCamera>();
    // Comes before StopMoving so that, if the model is already there, its walk animation is set to
    // 0 as well.
    AnimController();
    StopMoving();
}

bool AvatarLocomotion::IsMoving() const {
    // The limit is on the squared speed, so moving means faster than about 0.032 units a second.
    // OnUpdate ends a walk at a lower speed, below 0.01.
    return agent && Math::SqrMagnitude(agent->velocity) > 0.001f;
}

const Ref<Animator>& AvatarLocomotion::AnimController() {
    // The figure's model may be made after the map opens; it is looked for until it is there.
    if (!animController)
        if (const Ref<BaseAvatar> avatar = GetComponentInChildren<BaseAvatar>()) animController = avatar->GetAnimator();
    // An empty animatorEvents marks the set-up as still to be done. SetUpLookAt fills it first, so
    // the handler is added once and not on each call.
    if (animController && !animatorEvents) SetUpLookAt();
    return animController;
}

void AvatarLocomotion::SetUpLookAt() {
    animatorEvents = animController->sceneObject->GetOrAddComponent<AnimatorEventDispatcher>();
    animatorEvents->onAnimatorIK.Add(this, &AvatarLocomotion::OnAnimatorIKEvent);
    eyeFollower = GetComponentInChildren<EyeFollower>();
    head = eyeFollower ? eyeFollower->head : Ref<Transform>();
    footstepEffects = GetComponent<AvatarFootstepEffects>();
    if (const Ref<BaseAvatar> avatar = GetComponentInChildren<BaseAvatar>()) {
        isNewAvatar = avatar->IsNewAvatarModel();
        if (footstepEffects) footstepEffects->InitializeFootstepEffects(*avatar);
    }
    const Vec3 ahead = head ? head->Position() + head->Forward() * 3.0f : transform->Position() + transform->Forward();
    // Both points start out equal, so the head has no turn to make until a new target is set.
    lookAtPosition = lookAtTargetPosition = ahead;
    isLooking = true;
    if (eyeFollower) eyeFollower->lookAtPosition = lookAtTargetPosition + Vec3(0, 0.7f, 0);
}

void AvatarLocomotion::StartMoving() {
    agent->SetEnabled(true);
    if (agent->IsOnNavMesh()) agent->isStopped = false;
    agent->updateRotation = true;
    isLooking = true;
    // OnUpdate leaves the agent this frame and the next to gain speed: a walk started on frame 100
    // can end on frame 102 at the earliest.
    startedMovingOnFrame = Time::frameCount;
}

void AvatarLocomotion::StopMoving() {
    if (agent->IsOnNavMesh()) {
        agent->ResetPath();
        agent->isStopped = true;
    }
    agent->updateRotation = false;
    agent->velocity = Vec3(0);
    agent->SetEnabled(false);
    // OnUpdate no longer gets as far as the animation once the agent is disabled, so the last
    // walking speed would stay if it were not cleared here.
    if (animController) animController->SetFloat(ANIM_SPEED, 0);
    if (footstepEffects) footstepEffects->EnableEffect(false);
}

void AvatarLocomotion::OnUpdate() {
    // Called before the early return so that a model made while the figure stands still is set up
    // too.
    AnimController();
    if (!agent->IsActiveAndEnabled() || !agent->IsOnNavMesh()) return;
    // The share of the agent's top speed, scaled: at half that speed and a walkAnimationSpeed of 1
    // this gives 0.5.
    const float speed = glm::length(agent->velocity) / agent->speed * walkAnimationSpeed;
    if (animController) animController->SetFloat(ANIM_SPEED, speed);
    // Within the stopping distance the animation still follows the braking agent, but the head is
    // no longer steered, the camera gets no more shaking, and the dust effects stay where they
    // were last placed until StopMoving.
    const bool walking = Math::SqrMagnitude(agent->velocity) > 0 &&
                         agent->RemainingDistance() > agent->stoppingDistance && agent->HasPath();
    if (walking) {
        AimHead(true);
        if (AvatarAnimationAudio::GiantMode) {
            ShakeTheCamera(speed);
            if (footstepEffects) footstepEffects->UpdateEffect();
        }
    }
    if (Math::SqrMagnitude(agent->velocity) >= 0.0001f) return;
    AimHead(false);
    // A walk ends when the agent has braked to a stand within its stopping distance.
    if (!agent->isStopped && Time::frameCount > startedMovingOnFrame + 1) StopMoving();
}

void AvatarLocomotion::ShakeTheCamera(float speed) {
    if (!mapCamera)
        if (const AdventureMap* map = AdventureMap::Instance())
            if (const Ref<Camera> camera = map->MapCamera()) mapCamera = camera->GetComponent<MapCamera>();
    // Adds to the time left instead of replacing it; a frame at speed 1 adds 0.025.
    if (mapCamera) mapCamera->SetShakeTimer(mapCamera->ShakeTimer() + speed * 0.025f);
}

void AvatarLocomotion::AimHead(bool walking) {
    if (!head) return;
    if (walking) {
        // The override runs down only while walking, so one set before the figure moves off still
        // has its full time at the first step.
        if (lookAtOverrideTime > 0)
            lookAtOverrideTime -= Time::deltaTime;
        else
            lookAtTargetPosition = agent->SteeringTarget() + transform->Forward();
    }
    lookAtTargetPosition.y = head->Position().y;
    // The eyes get the target at once, while the head turns to it bit by bit in OnAnimatorIKEvent.
    if (eyeFollower) eyeFollower->lookAtPosition = lookAtTargetPosition;
}

void AvatarLocomotion::OverrideLookAtPosition(Vec3 point, float duration) {
    const Vec3 from = transform->Position();
    // Only the direction of the point counts: from the origin, a point at (10, 0, 0) gives (5, 0,
    // 0). The height is replaced by the head's later on.
    lookAtTargetPosition = from + Math::Normalized(point - from) * 5.0f;
    lookAtOverrideTime = duration > 0 ? duration : lookAtDelay;
}

void AvatarLocomotion::OnAnimatorIKEvent(int) {
    if (!head || !animController) return;
    const Vec3 headPosition = head->Position();
    // Levelling both points keeps the turn sideways. It also takes off the eye offset added to
    // lookAtPosition in the last pass, which would otherwise pile up.
    lookAtTargetPosition.y = lookAtPosition.y = headPosition.y;
    Vec3 toTarget = lookAtTargetPosition - headPosition;
    // The new figure's head would cross its eyes at something closer than that.
    if (isNewAvatar && Math::SqrMagnitude(toTarget) <= 2.25f) {
        // A target 1 unit away moves out to 3. The new point is stored, so it is not pushed again
        // in the next pass unless the head comes near it or the target is set anew.
        lookAtTargetPosition += Math::Normalized(toTarget) * 2.0f;
        toTarget = lookAtTargetPosition - headPosition;
    }
    const Vec3 current = lookAtPosition - headPosition;
    // The turn slows as the look point nears its target: a gap of 3 units or more gives full
    // speed, and a gap of 1.5 gives 2.25 / 9 = 0.25 of it.
    const float urgency = Math::Clamp(Math::SqrMagnitude(current - toTarget) / 9, 0.0f, 1.0f);
    const float maxDegrees = urgency * headTurningSpeed * Time::deltaTime * Math::RAD_TO_DEG;
    // Only the direction is eased; the distance takes on the target's at once.
    const Vec3 turned = Math::Normalized(Math::RotateTowards(current, toTarget, maxDegrees)) * glm::length(toTarget);
    const float eyes = isNewAvatar && eyeFollower ? 0.7f * eyeFollower->eyeHeight : 0;
    lookAtPosition = headPosition + Vec3(0, eyes, 0) + turned;
    // With a heat time of 0.2, a pass of 0.02 seconds adds 0.1, so the weight goes from 0 to 1 in
    // ten passes. The clamp holds it there.
    const float step = isLooking ? Time::deltaTime / lookAtHeatTime : -Time::deltaTime / lookAtCoolTime;
    lookAtWeight = Math::Clamp(lookAtWeight + step, 0.0f, 1.0f);
    animController->ik.lookAt = {.position = lookAtPosition,
                                 .weight = lookAtWeight,
                                 .bodyWeight = isNewAvatar ? 0.0f : 0.1f,
                                 .headWeight = 0.5f,
                                 .clampWeight = isNewAvatar ? 0.6f : 0.5f};
}

}
