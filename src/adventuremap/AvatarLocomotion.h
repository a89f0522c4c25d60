#pragma once

#include "engine/animation/AnimatorController.h"
#include "engine/base/Math.h"
#include "engine/scene/Component.h"

namespace WendraGame {

class Animator;
class AnimatorEventDispatcher;
class AvatarFootstepEffects;
class EyeFollower;
class MapCamera;
class NavMeshAgent;

/// Moves the figure's legs and head with its walk: the walk animation follows the agent's speed, the head turns to
/// where the figure is going, and a walk ends here once the agent has braked to a stand.
class AvatarLocomotion : public Component {
public:
    static constexpr AnimationId ANIM_SPEED{"Speed"};

    static void Describe(Description<AvatarLocomotion>& d);

    bool IsMoving() const;
    bool IsLooking() const { return isLooking; }
    /// Whether the head turns to its target; else it eases back to the pose of the animation.
    void SetIsLooking(bool looking) { isLooking = looking; }
    /// The agent's stopping distance as the scene gives it.
    float DefaultStoppingDistance() const { return defaultStoppingDistance; }
    void SetDefaultStoppingDistance(float distance) { defaultStoppingDistance = distance; }
    /// The head turns towards the point 5 units away in its direction, for `duration` seconds, or for `lookAtDelay`
    /// when that is not above 0.
    void OverrideLookAtPosition(Vec3 point, float duration);
    void StartMoving();
    /// Stops the agent and takes it off the mesh; the walk animation and the footstep dust stop.
    void StopMoving();
    /// The figure's animator, found among its children once there is one.
    const Ref<Animator>& AnimController();
    /// Once a pass of the animator's inverse kinematics: turns the head towards its target.
    void OnAnimatorIKEvent(int layer);
    /// Where the head looks now.
    Vec3 LookAtPosition() const { return lookAtPosition; }

    /// Scales the walk animation's "Speed".
    float walkAnimationSpeed = 1;
    /// Seconds for the head's share to fall from whole to nothing, and to rise again.
    float lookAtCoolTime = 0.2f;
    float lookAtHeatTime = 0.2f;
    /// Radians a second at the fastest.
    float headTurningSpeed = 1;
    float lookAtDelay = 0.5f;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;

private:
    /// Once the figure's model exists: its head and eyes, its kind, its feet.
    void SetUpLookAt();
    void AimHead(bool walking);
    /// The heavy steps of a giant shake the map's camera.
    void ShakeTheCamera(float speed);

    Ref<NavMeshAgent> agent;
    Ref<Animator> animController;
    Ref<AnimatorEventDispatcher> animatorEvents;
    Ref<EyeFollower> eyeFollower;
    Ref<Transform> head;
    Ref<MapCamera> mapCamera;
    Ref<AvatarFootstepEffects> footstepEffects;
    bool isNewAvatar = false;
    bool isLooking = true;
    float defaultStoppingDistance = 0.3f;
    Vec3 lookAtTargetPosition{0};
    Vec3 lookAtPosition{0};
    float lookAtWeight = 0;
    float lookAtOverrideTime = 0;
    int64_t startedMovingOnFrame = 0;
};

}
