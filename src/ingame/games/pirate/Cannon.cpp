/*
 * Aims and fires the pirate game's cannon, works its rope and lets it fall apart. FireAt starts a
 * routine that waits for an aim under way, starts its own through AimAt, yanks the rope and then
 * either misfires or has the Shooter launch a ball. When that ball's flight finishes, the balloon
 * is told of the hit. The two routine handles are the shared state: they decide whether a new aim
 * or shot is accepted, and the fire routine polls the aiming one. CannonBreaking has the rope let
 * go before it plays its animation.
 */
#include "ingame/games/pirate/Cannon.h"

#include "core/sound/SoundEngine.h"
#include "engine/Engine.h"
#include "engine/animation/AnimationPlayer.h"
#include "engine/animation/Animator.h"
#include "engine/base/Log.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Description.h"
#include "engine/scene/SceneObject.h"
#include "ingame/games/pirate/HotAirBalloon.h"
#include "ingame/games/pirate/Projectiles.h"
#include "ui/objects/GameObjectExtensions.h"

#include <cmath>
#include <limits>

namespace WendraGame::pirategame {

namespace {

constexpr float DUST_CLOUD_LIFETIME = 2;
constexpr int TAIL_DUST_PARTICLES = 4;

// Gives null when the parent, the child or its particle system is missing. Play and Stop accept
// null, so a cannon can do without some of its effects.
Ref<ParticleSystem> ChildEffect(const Ref<SceneObject>& under, std::string_view name) {
    const Ref<SceneObject> child = under ? TransformExtensions::FindTransformInChildren(under, name) : nullptr;
    return child ? child->GetComponent<ParticleSystem>() : nullptr;
}

void Play(const Ref<ParticleSystem>& effect) {
    if (effect) effect->Play();
}

void Stop(const Ref<ParticleSystem>& effect) {
    if (effect) effect->Stop();
}

}

WENDRA_COMPONENT(Cannon);
WENDRA_COMPONENT(CannonFiringRope);
WENDRA_COMPONENT(CannonBreaking);

void Cannon::Describe(Description<Cannon>& d) {
    d.Field("firingSound", &Cannon::firingSound);
    d.Field("cannonCarriage", &Cannon::cannonCarriage);
    d.Field("cannonTube", &Cannon::cannonTube);
    d.Field("wheelRight", &Cannon::wheelRight);
    d.Field("wheelLeft", &Cannon::wheelLeft);
    d.Field("rope", &Cannon::rope);
    d.Field("firingFailParticleEffect", &Cannon::firingFailParticleEffect);
    d.Field("firingFailAudioClip", &Cannon::firingFailAudioClip);
    d.Field("dragEffectTail", &Cannon::dragEffectTail);
    d.Field("dragEffectRightWheel", &Cannon::dragEffectRightWheel);
    d.Field("dragEffectLeftWheel", &Cannon::dragEffectLeftWheel);
    d.Field("dragDustCloud", &Cannon::dragDustCloud);
}

void Cannon::OnCreate() {
    // Parts that are already set are kept; only empty fields are looked up by name. The order
    // counts: the tube is sought under the carriage, and the dust cloud under the tail effect.
    if (!cannonCarriage) cannonCarriage = TransformExtensions::FindTransformInChildren(sceneObject, "Carriage");
    if (!cannonTube && cannonCarriage)
        cannonTube = TransformExtensions::FindTransformInChildren(cannonCarriage, "Cannon Tube");
    if (!wheelRight) wheelRight = TransformExtensions::FindTransformInChildren(sceneObject, "Right Wheel");
    if (!wheelLeft) wheelLeft = TransformExtensions::FindTransformInChildren(sceneObject, "Left Wheel");
    if (!dragEffectTail) dragEffectTail = ChildEffect(sceneObject, "Drag Effect Tail");
    if (!dragEffectRightWheel) dragEffectRightWheel = ChildEffect(sceneObject, "Drag Effect Right Wheel");
    if (!dragEffectLeftWheel) dragEffectLeftWheel = ChildEffect(sceneObject, "Drag Effect Left Wheel");
    if (!dragDustCloud && dragEffectTail) dragDustCloud = ChildEffect(dragEffectTail->sceneObject, "Drag Dust Cloud");
    if (!shooter) shooter = GetComponentInChildren<Shooter>(Inactive::Include);
    // The wrapper goes around the whole cannon, so turning it turns everything on the cannon too.
    carriage = GameObjectExtensions::Wrap(sceneObject, sceneObject->name + " Wrapper");
    // From here on the fields hold the wrappers. An aim sets their rotation outright, and the
    // wheel inside keeps its own.
    if (wheelLeft) wheelLeft = GameObjectExtensions::Wrap(wheelLeft);
    if (wheelRight) wheelRight = GameObjectExtensions::Wrap(wheelRight);
}

void Cannon::OnDestroy() {
    // The tilt tween is tied to this component and its callback uses it, so it must not outlive
    // it.
    if (!Engine::IsQuitting()) StopTweens(this);
}

float Cannon::ShootingVelocity() const {
    return shooter ? shooter->shootingVelocity : 0;
}

// Changes the tilt as well: the next aim works out its angle from this speed.
void Cannon::SetShootingVelocity(float value) {
    if (shooter) shooter->shootingVelocity = value;
}

void Cannon::SetVerticalAimingAngle(float degrees) {
    // The remembered angle starts at 0, so a first call with 0 leaves the tube at the pitch it has
    // in the scene.
    if (std::abs(degrees - _verticalAimingAngle) < std::numeric_limits<float>::epsilon()) return;
    _verticalAimingAngle = degrees;
    if (!cannonTube) return;
    const Vec3 euler = cannonTube->transform->EulerAngles();
    // Raising the tube is a negative pitch: 30 degrees up gives -30. The other two angles are read
    // afresh at each step, because the carriage may be turning at the same time.
    cannonTube->transform->SetEulerAngles({-degrees, euler.y, euler.z});
}

float Cannon::HorizontalAngle(Vec3 direction) {
    // Measures how far the direction leans out of the plane x = 0 and takes the sign from x: (1,
    // 0, 1) gives 45 and (-1, 0, 1) gives -45.
    float angle = Math::Angle(direction, Vec3(0, direction.y, direction.z));
    if (direction.x <= 0) angle = -angle;
    return Math::Clamp(angle, -90, 90);
}

void Cannon::AimAt(Vec3 target) {
    if (IsStillAiming()) return Log::Warning("The cannon is still aiming.");
    aimingRoutine = StartRoutine(AimRoutine(target));
}

Routine Cannon::AimRoutine(Vec3 target) {
    co_await AimTowards(target, AIM_SECONDS);
}

// Called directly, not through AimAt, it leaves aimingRoutine alone, so IsStillAiming does not
// report it.
Routine Cannon::AimTowards(Vec3 target, float rotationDuration) {
    const Vec3 tube = cannonTube ? cannonTube->transform->Position() : transform->Position();
    const Vec3 direction = Math::Normalized(target - tube);
    const float reach = shooter ? glm::length(shooter->relativeShootingPoint) * shooter->transform->WorldScale().z : 0;
    // The ball starts at the shooting point, not at the tube's origin, so the angle is worked out
    // from a point that far towards the target: 2 units out at a world scale of 0.5 moves it by 1.
    const Vec3 from = tube + direction * reach;
    // In radians, unlike the horizontal angle, and turned into degrees for the tween.
    const float vertical = Shooter::ShootingAngle(from, target, ShootingVelocity(), shooter && shooter->directFire);
    const float horizontal = HorizontalAngle(direction);
    // An unreachable target leaves the tube where it is, and still turns the carriage.
    if (std::isfinite(vertical))
        TweenNumber(this, VerticalAimingAngle(), vertical * Math::RAD_TO_DEG, rotationDuration,
                    [this](float degrees) { SetVerticalAimingAngle(degrees); });
    // The wheels roll opposite ways, as in a turn on the spot: 30 degrees to the right rolls the
    // left wheel by 30 and the right one by -30.
    const Tween turns[] = {
        TweenLocalRotation(carriage->transform, {0, horizontal, 0}, rotationDuration).Ease(Ease::CubicInOut),
        wheelLeft
            ? TweenLocalRotation(wheelLeft->transform, {horizontal, 0, 0}, rotationDuration).Ease(Ease::CubicInOut)
            : Tween(),
        wheelRight
            ? TweenLocalRotation(wheelRight->transform, {-horizontal, 0, 0}, rotationDuration).Ease(Ease::CubicInOut)
            : Tween(),
    };
    for (const Ref<ParticleSystem>& dust : {dragEffectTail, dragEffectRightWheel, dragEffectLeftWheel})
        Play(dust);
    // Waits for the turns alone; the tilt is given the same duration. The array lives in the
    // routine's frame, so the reference to it holds throughout the wait.
    co_await Until([&turns] { return std::ranges::none_of(turns, &Tween::IsRunning); });
    for (const Ref<ParticleSystem>& dust : {dragEffectTail, dragEffectRightWheel, dragEffectLeftWheel})
        Stop(dust);
}

void Cannon::FireAt(const Shooter::ShootingArea& target, Ref<HotAirBalloon> balloon, bool fail) {
    if (IsStillFiring()) return Log::Warning("The cannon is still firing.");
    firingRoutine = StartRoutine(FireRoutine(target, std::move(balloon), fail));
}

void Cannon::PlayChildEffect(Ref<SceneObject> under, std::string_view name) const {
    Play(ChildEffect(under, name));
}

// The area and the balloon come by value, because the routine outlives the FireAt call that
// started it.
Routine Cannon::FireRoutine(Shooter::ShootingArea target, Ref<HotAirBalloon> balloon, bool fail) {
    // AimAt refuses while another aim runs, so that one has to end first. The second wait is for
    // this shot's own aim.
    co_await While([this] { return IsStillAiming(); });
    AimAt(target.Center());
    co_await While([this] { return IsStillAiming(); });
    if (rope) rope->Yank();
    co_await Seconds(YANK_SECONDS);
    // A misfire ends here: no ball is launched, and the balloon hears nothing.
    if (fail) {
        if (firingFailAudioClip) SoundEngine::Instance()->Play(firingFailAudioClip);
        Play(firingFailParticleEffect);
        co_return;
    }
    if (const Ref<AnimationPlayer> player = GetComponent<AnimationPlayer>()) player->Play("Firing Cannon");
    PlayChildEffect(cannonTube, "Smoke Ring Effect");
    PlayChildEffect(cannonTube, "Fire Effect");
    PlayChildEffect(sceneObject, "Dust Puff Effect");
    if (dragDustCloud) dragDustCloud->startLifetime = DUST_CLOUD_LIFETIME;
    if (dragEffectTail) dragEffectTail->Emit(TAIL_DUST_PARTICLES);
    if (firingSound) SoundEngine::Instance()->Play(firingSound);
    const Ref<SceneObject> ball = shooter ? shooter->Shoot(target) : nullptr;
    if (!ball) co_return;
    // The balloon hears of the hit when the flight finishes, not at the shot. The routine does not
    // wait for that, so the next FireAt can be accepted while this ball is still in the air.
    if (const Ref<BaseProjectile> flight = ball->GetComponent<BaseProjectile>(); flight && balloon)
        flight->ProjectileFlightFinishedListener = Bind(balloon.Get(), [balloon] { balloon->HandleCannonBallHit(); });
    Destroy(ball, BALL_LIFETIME);
}

void CannonFiringRope::Describe(Description<CannonFiringRope>& d) {
    d.Field("cannonJointToRope", &CannonFiringRope::cannonJointToRope);
    d.Field("ropeJointToAvatar", &CannonFiringRope::ropeJointToAvatar);
    d.Field("ropePlayerJoint", &CannonFiringRope::ropePlayerJoint);
    d.Field("avatar", &CannonFiringRope::avatar);
}

void CannonFiringRope::OnStart() {
    if (!avatar) return;
    avatarAnimator = avatar->GetComponentInChildren<Animator>();
    Ref<SceneObject> hand = TransformExtensions::FindTransformInChildren(avatar->sceneObject, "RightHand");
    if (!hand) hand = TransformExtensions::FindTransformInChildren(avatar->sceneObject, "hand.R");
    if (!hand || !ropePlayerJoint) return;
    // Keeping the world pose leaves the body where it was, with its rotation; the zero position
    // then moves it into the hand.
    ropePlayerJoint->sceneObject->SetParent(hand, Keep::WorldPose);
    ropePlayerJoint->transform->SetLocalPosition(Vec3(0));
}

void CannonFiringRope::Yank() {
    if (!avatarAnimator) return;
    avatarAnimator->ResetTrigger(AVATAR_FIRING_TRIGGER_ID);
    avatarAnimator->SetTrigger(AVATAR_FIRING_TRIGGER_ID);
}

void CannonFiringRope::DetachFromCannon() {
    // This joint is released and switched off but kept, while the one to the avatar is destroyed
    // and its field cleared.
    if (cannonJointToRope) cannonJointToRope->connectedBody = nullptr;
    if (cannonJointToRope) cannonJointToRope->SetEnabled(false);
    EnableColliders();
}

void CannonFiringRope::DetachFromAvatar() {
    if (ropeJointToAvatar) {
        ropeJointToAvatar->connectedBody = nullptr;
        Destroy(ropeJointToAvatar);
        ropeJointToAvatar = nullptr;
    }
    EnableColliders();
}

void CannonFiringRope::EnableColliders() {
    for (const Ref<Collider>& collider : GetComponentsInChildren<Collider>(Inactive::Include))
        collider->SetEnabled(true);
}

void CannonBreaking::Describe(Description<CannonBreaking>& d) {
    d.Field("rope", &CannonBreaking::rope);
    d.Field("breakingSound", &CannonBreaking::breakingSound);
    d.Field("particleEffect", &CannonBreaking::particleEffect);
}

void CannonBreaking::FallApart() {
    // Let go first, so that the joint does not tie the rope to parts that the animation moves.
    if (rope) rope->DetachFromCannon();
    if (const Ref<AnimationPlayer> player = GetComponent<AnimationPlayer>())
        player->Play(cannonFallingApartAnimationName);
    if (breakingSound) SoundEngine::Instance()->Play(breakingSound);
    if (particleEffect) particleEffect->Play();
}

}
