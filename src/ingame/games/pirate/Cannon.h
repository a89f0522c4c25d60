#pragma once

#include "engine/animation/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"
#include "ingame/games/pirate/Shooter.h"

namespace WendraGame {
class Animator;
class Joint;
class ParticleSystem;
class RigidBody;
}

namespace WendraGame::pirategame {

class CannonFiringRope;
class HotAirBalloon;

/// The child's cannon. It turns on its carriage towards a target and tilts its tube to the elevation that a shot at
/// its shooter's speed needs, has the avatar yank the firing rope, and fires a ball at a random point of the target
/// area, or misfires. One aim or one fire at a time; another is refused, not queued.
class Cannon : public Component {
public:
    static constexpr float AIM_SECONDS = 0.5f, YANK_SECONDS = 0.25f, BALL_LIFETIME = 3;

    static void Describe(Description<Cannon>& d);

    void AimAt(Vec3 targetPosition);
    /// The ball's landing bursts the balloon, when one is given.
    void FireAt(const Shooter::ShootingArea& target, Ref<HotAirBalloon> balloon, bool fail);
    void FireAt(Vec3 targetPosition, Ref<HotAirBalloon> balloon) {
        FireAt(Shooter::ShootingArea(targetPosition, 0, 0), std::move(balloon), false);
    }
    Routine AimTowards(Vec3 targetPosition, float rotationDuration);

    bool IsStillAiming() const { return aimingRoutine.IsRunning(); }
    bool IsStillFiring() const { return firingRoutine.IsRunning(); }
    float VerticalAimingAngle() const { return _verticalAimingAngle; }
    /// In degrees; the tube's world pitch follows it.
    void SetVerticalAimingAngle(float degrees);
    float ShootingVelocity() const;
    void SetShootingVelocity(float value);
    /// The turn that a direction asks of the carriage, in degrees: 0 straight ahead, positive to the right, at most 90
    /// either way.
    static float HorizontalAngle(Vec3 direction);

    AudioClipPtr firingSound;
    Ref<SceneObject> cannonCarriage;
    Ref<SceneObject> cannonTube;
    Ref<SceneObject> wheelRight;
    Ref<SceneObject> wheelLeft;
    Ref<CannonFiringRope> rope;
    Ref<ParticleSystem> firingFailParticleEffect;
    AudioClipPtr firingFailAudioClip;
    Ref<ParticleSystem> dragEffectTail;
    Ref<ParticleSystem> dragEffectRightWheel;
    Ref<ParticleSystem> dragEffectLeftWheel;
    Ref<ParticleSystem> dragDustCloud;
    Ref<SceneObject> carriage;
    Ref<Shooter> shooter;

private:
    void OnCreate() override;
    void OnDestroy() override;
    Routine FireRoutine(Shooter::ShootingArea target, Ref<HotAirBalloon> balloon, bool fail);
    Routine AimRoutine(Vec3 target);
    void PlayChildEffect(Ref<SceneObject> under, std::string_view name) const;

    RoutineHandle firingRoutine;
    RoutineHandle aimingRoutine;
    float _verticalAimingAngle = 0;
};

/// The rope from the cannon to the avatar's right hand: a chain of links that swings with the hand, is yanked before
/// each shot, and falls loose when it is let go.
class CannonFiringRope : public Component {
public:
    static constexpr AnimationId AVATAR_FIRING_TRIGGER_ID{"Fire"};

    static void Describe(Description<CannonFiringRope>& d);

    void Yank();
    void DetachFromCannon();
    void DetachFromAvatar();
    /// Every collider of the rope, the inactive ones too, so that it falls on the ground.
    void EnableColliders();

    Ref<Animator> avatarAnimator;
    Ref<Joint> cannonJointToRope;
    Ref<Joint> ropeJointToAvatar;
    Ref<RigidBody> ropePlayerJoint;
    Ref<Transform> avatar;

private:
    void OnStart() override;
};

/// The cannon falls apart at the end of a lost level.
class CannonBreaking : public Component {
public:
    static constexpr const char* cannonFallingApartAnimationName = "Cannon Falling Apart";

    static void Describe(Description<CannonBreaking>& d);

    void FallApart();

    Ref<CannonFiringRope> rope;
    AudioClipPtr breakingSound;
    Ref<ParticleSystem> particleEffect;
};

}
