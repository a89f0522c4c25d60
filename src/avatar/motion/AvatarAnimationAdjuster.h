#pragma once

#include "engine/scene/SceneObject.h"

namespace WendraGame {

class Animator;

/// Walks a figure to `targetPosition`, sets its animator's "Speed" and "Direction" from how it moves, turns it to
/// `facingTarget` when it has arrived, and lets its eyes wander.
class AvatarAnimationAdjuster : public Component {
public:
    static constexpr float DEFAULT_AVATAR_MOVING_SPEED = 30;
    static constexpr float DEFAULT_AVATAR_ROTATING_SPEED = 2 * Math::PI;

    static void Describe(Description<AvatarAnimationAdjuster>& d);

    bool IsMoving() const { return moving; }
    void SetTargetX(float value) { targetPosition.x = value; }
    /// The eyes go there in the next frame.
    void SetNextLookAtPosition(std::optional<Vec3> position);
    /// Takes from `from` the axes along which the figure's facing must not change.
    void ApplyAxes(Vec3 from, Vec3& target) const;

    Vec3 targetPosition{0};
    Ref<Transform> facingTarget;
    /// When off, something else moves the figure and this only animates it.
    bool followTarget = true;
    bool AllowRotationWhileMoving = true;
    bool AllowRotationWhileIdling = true;

    /// From the distance covered in a frame to "Speed".
    float avatarMovingSpeed = DEFAULT_AVATAR_MOVING_SPEED;
    /// Radians per unit walked, or per second while standing.
    float avatarRotatingSpeed = DEFAULT_AVATAR_ROTATING_SPEED;
    /// What moves and what turns; this object by default.
    Ref<Transform> positionTransform;
    Ref<Transform> rotationTransform;
    float moveSmoothDamp = 0.1f;
    float moveMaxVelocity = 3;
    /// From farther away it jumps closer.
    float maxDistance = 5;
    /// Which parts of its facing may change: x and z to turn about the upright.
    bool x = false;
    bool y = false;
    bool z = false;

    Ref<Transform> eyeTarget;
    float randomLookAtOffset = 1;
    float eyeAdjustIntervalMin = 1;
    float eyeAdjustIntervalMax = 5;

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    void MoveTowardsTarget();
    /// Returns the value for "Direction".
    float TurnAlong(Vec3 delta);
    /// By at most `maxDegrees`; a figure whose facing may not rise or dip turns about the upright alone.
    Vec3 TurnTowards(Vec3 facing, Vec3 goal, float maxDegrees) const;
    void Idle();
    void MoveEyes();

    Ref<Animator> avatarAnimator;
    Vec3 previousPosition{0};
    Vec3 velocity{0};
    bool moving = false;
    float eyeTimer = 0;
    Vec3 eyeTargetLocalPos{0};
    std::optional<Vec3> nextLookAtPos;
};

}
