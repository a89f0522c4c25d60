#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/base/Enum.h"
#include "engine/physics/PhysicsListener.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/ObjectPool.h"

#include <functional>

namespace WendraGame {

class Animator;
class ParticleSystem;
class PlayerAvatar;
class ShootingTrialObject;

/// A target board that turns between lying flat on its plank and standing up, at a fixed speed, and tells one
/// waiting handler when a turn is over.
class RotatingItem : public Component {
public:
    WENDRA_NESTED_ENUM(RotationPosition, int32_t, HIDDEN, VISIBLE, ROTATING);
    using RotatingObjectHandler = std::function<void(Ref<ShootingTrialObject>)>;

    static constexpr Vec3 hiddenRotation{90, 0, 0};
    static constexpr Vec3 visibleRotation{0, 0, 0};
    /// Degrees a second.
    static constexpr float rotationSpeed = 180;

    static void Describe(Description<RotatingItem>& d);

    RotationPosition CurrentRotation() const;
    bool IsRotating() const { return CurrentRotation() == RotationPosition::ROTATING; }
    /// A handler added while another waits is ignored.
    void AddRotationDoneHandler(RotatingObjectHandler handler);
    void RemoveRotationDoneHandler() { rotationDone = nullptr; }
    void ResetRotation();
    void StopRotating();
    void PlayEffects();
    void Rotate(RotationPosition position);

    Ref<SceneObject> plate;
    Ref<ParticleSystem> sparklesEffect;
    Ref<ShootingTrialObject> trialObject;

private:
    void OnCreate() override;
    void OnDestroy() override { StopRotating(); }
    void RotationFinished();

    int rotationTweenId = -1;
    int facingTweenId = -1;
    RotatingObjectHandler rotationDone;
};

/// The child's figure at the range: it holds a ball in its right hand, throws it at a board on a low arc, and shows
/// whether the throw was right.
class ShootingAvatar : public Component {
public:
    static void Describe(Description<ShootingAvatar>& d);

    Routine ThrowRoutine(Ref<Transform> target, bool wasCorrect);
    void ResetItem(Ref<SceneObject> thrownItem);
    void CharacterReaction(bool wasCorrect);

    Ref<SceneObject> throwedItemPrefab;
    AudioClipPtr throwSound;

private:
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void HandleThrownHit(Ref<SceneObject> thrownItem, Ref<SceneObject> collidedObject);

    Ref<Animator> animator;
    Ref<PlayerAvatar> avatar;
    ObjectPool pool;
};

/// A ball: it flies where it is thrown, and one thrown at the right board reports the hit.
class ThrownObject : public Component, public PhysicsListener {
public:
    using ItemHit = std::function<void(Ref<SceneObject>, Ref<SceneObject>)>;
    /// Every ball that hits where a hit was expected raises it: the ball, and what it hit.
    static Event<Ref<SceneObject>, Ref<SceneObject>>& OnItemHit();

    static void Describe(Description<ThrownObject>& d);

    bool flying() const { return isFlying; }
    void SetFlying(bool value);
    Ref<CollisionShape> GetCollider();

    bool expectingHit = false;
    Ref<SceneObject> hitParticles;
    AudioClipPtr hitSound;
    /// Puts a ball back among the spares; set by whoever throws it.
    std::function<void(Ref<SceneObject>)> returnToPool;

private:
    void OnStart() override;
    void OnUpdate() override;
    void OnCollisionEnter(const Collision& collision) override;
    void Recycle();

    Ref<CollisionShape> collider;
    float thrownTime = 0;
    bool isFlying = false;
};

WENDRA_ENUM(PreferredTrajectory, int32_t, HIGH, LOW);

/// The arithmetic of a throw.
namespace Trajectory {

/// The unit launch direction at speed `v` that passes through the target under the world's gravity; 45 degrees up
/// when the target is out of reach.
Vec3 CalculateAngle(Vec3 startPoint, Vec3 targetPoint, float v, PreferredTrajectory preferredTrajectory);
Vec3 CalculateBestThrowSpeed(Vec3 toTarget, float timeToTarget);

}

}
