#include "levelselector/map/MapAvatar.h"

#include "avatar/PlayerAvatar.h"
#include "avatar/face/EyeFollower.h"
#include "core/math/MersenneTwister.h"
#include "engine/animation/Animator.h"
#include "engine/routine/Time.h"
#include "engine/scene/Description.h"
#include "engine/scene/SceneObject.h"
#include "levelselector/map/MapLevelCreator.h"

namespace WendraGame {

WENDRA_COMPONENT(MapAvatar);
WENDRA_COMPONENT(AvatarMovementMonitor);
WENDRA_COMPONENT(AvatarEyeTargetRandomizer);

namespace {
constexpr AnimationId SPEED("Speed");
}

void MapAvatar::Describe(Description<MapAvatar>& d) {
    d.Field("longIdleAnimations", &MapAvatar::longIdleAnimations);
    d.Field("waitBeforeNextAnimation", &MapAvatar::waitBeforeNextAnimation);
    d.Operation("PlayerMoved", &MapAvatar::PlayerMoved);
}

void MapAvatar::OnStart() {
    const Ref<PlayerAvatar> avatar = GetComponent<PlayerAvatar>();
    if (!avatar) return;
    animator = avatar->GetAnimator();
    if (animator) idleHash = animator->CurrentState(0).fullPathHash;
    if (const Ref<SceneObject> hatBone = avatar->GetBone(AvatarSlot::hat)) {
        const Ref<SceneObject> target = SceneObject::Create("LookTarget", hatBone);
        target->transform->SetLocalPosition(Vec3(0, 3.5f, 7));
        if (const Ref<EyeFollower> eyes = GetComponent<EyeFollower>()) eyes->lookAt = target->transform;
    }
}

void MapAvatar::OnUpdate() {
    if (!animator) return;
    if (timeIdled > waitBeforeNextAnimation) {
        timeIdled = 0;
        if (longIdleAnimations.empty()) return;
        const AnimationId trigger(
            longIdleAnimations[RandRange::RandInt(0, static_cast<int32_t>(longIdleAnimations.size()))]);
        animator->ResetTrigger(trigger);
        animator->SetTrigger(trigger);
    } else if (animator->CurrentState(0).fullPathHash == idleHash) {
        timeIdled += Time::deltaTime;
    }
}

void AvatarMovementMonitor::Describe(Description<AvatarMovementMonitor>& d) {
    d.Field("lookAtTarget", &AvatarMovementMonitor::lookAtTarget);
    d.Field("faceTargetWhenIdling", &AvatarMovementMonitor::faceTargetWhenIdling);
    d.Field("controlRotation", &AvatarMovementMonitor::controlRotation);
}

Ref<Animator> AvatarMovementMonitor::AvatarController() {
    if (!avatarController) avatarController = GetComponentInChildren<Animator>();
    return avatarController;
}

void AvatarMovementMonitor::ResetMonitor() {
    lastPosition = transform->Position();
    if (const Ref<Animator> animator = AvatarController(); animator && animator->HasParameter(SPEED))
        animator->SetFloat(SPEED, 0);
    if (lookAtTarget) LookAt(lookAtTarget->Position() - transform->Position(), 360);
}

void AvatarMovementMonitor::LookAt(Vec3 direction, float maxDeltaAngle) {
    if (!controlRotation) return;
    const Vec3 up = transform->Up();
    const Vec3 flat = direction - glm::dot(direction, up) * up;
    if (Math::SqrMagnitude(flat) == 0) return;
    const float angle = std::min(Math::Angle(transform->Forward(), flat), maxDeltaAngle);
    const float signedAngle = glm::dot(transform->Right(), flat) >= 0 ? angle : -angle;
    if (std::abs(signedAngle) > 0.001f)
        transform->SetRotation(Math::AngleAxis(signedAngle, up) * transform->Rotation());
}

void AvatarMovementMonitor::OnFixedUpdate() {
    const Vec3 position = transform->Position();
    const float distance = glm::distance(position, lastPosition);
    const Ref<Animator> animator = AvatarController();
    const bool hasSpeed = animator && animator->HasParameter(SPEED);
    if (hasSpeed) animator->SetFloat(SPEED, distance * avatarWalkAnimationSpeed / Time::fixedDeltaTime);
    if (distance > 0) {
        LookAt(position - lastPosition, 360);
    } else {
        if (hasSpeed) animator->SetFloat(SPEED, 0);
        if (lookAtTarget && faceTargetWhenIdling)
            LookAt(lookAtTarget->Position() - position, Time::deltaTime * AVATAR_ROTATING_SPEED);
    }
    lastPosition = position;
}

void AvatarEyeTargetRandomizer::Describe(Description<AvatarEyeTargetRandomizer>& d) {
    d.Field("levelCreator", &AvatarEyeTargetRandomizer::levelCreator);
    d.Field("avatarEyeFollower", &AvatarEyeTargetRandomizer::avatarEyeFollower);
}

void AvatarEyeTargetRandomizer::OnStart() {
    StartRoutine(RandomizeStare());
}

Routine AvatarEyeTargetRandomizer::RandomizeStare() {
    while (true) {
        co_await Seconds(RandRange::RandFloat(MIN_STARE_DURATION, MAX_STARE_DURATION));
        const Ref<MapLevelBatch> batch = levelCreator ? levelCreator->LastLevel() : nullptr;
        if (!batch || batch->levels->Count() == 0) co_return;
        const Ref<MapPawn> pawn = (*batch->levels)[RandRange::RandInt(0, batch->levels->Count())];
        if (pawn && avatarEyeFollower) avatarEyeFollower->lookAt = pawn->transform;
    }
}

}
