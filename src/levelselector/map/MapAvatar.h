#pragma once

#include "engine/animation/AnimatorController.h"
#include "engine/base/Math.h"
#include "engine/scene/Component.h"

#include <string>
#include <vector>

namespace WendraGame {

class Animator;
class EyeFollower;
class MapLevelCreator;

/// Plays one of the long idles when the avatar has stood idle for a while, and lets its eyes look ahead.
class MapAvatar : public Component {
public:
    static void Describe(Description<MapAvatar>& d);

    void PlayerMoved() { timeIdled = 0; }

    std::vector<std::string> longIdleAnimations;
    float waitBeforeNextAnimation = 30;
    float timeIdled = 0;

private:
    void OnStart() override;
    void OnUpdate() override;

    AnimationId idleHash;
    Ref<Animator> animator;
};

/// Drives the avatar's walk from how far it really moved, and turns it towards where it goes, or, standing, to a
/// target.
class AvatarMovementMonitor : public Component {
public:
    static constexpr float avatarWalkAnimationSpeed = 0.15f;
    static constexpr float AVATAR_ROTATING_SPEED = 360.0f;

    static void Describe(Description<AvatarMovementMonitor>& d);

    void ResetMonitor();
    /// A turn about the avatar's up axis towards the direction, by at most `maxDeltaAngle` degrees.
    void LookAt(Vec3 direction, float maxDeltaAngle);
    Ref<Animator> AvatarController();

    Ref<Transform> lookAtTarget;
    bool faceTargetWhenIdling = true;
    bool controlRotation = true;

private:
    void OnStart() override { ResetMonitor(); }
    void OnFixedUpdate() override;

    Vec3 lastPosition{0};
    Ref<Animator> avatarController;
};

/// Lets the avatar's eyes wander from one level pawn of the newest batch to another.
class AvatarEyeTargetRandomizer : public Component {
public:
    static constexpr float MIN_STARE_DURATION = 2.0f;
    static constexpr float MAX_STARE_DURATION = 6.0f;

    static void Describe(Description<AvatarEyeTargetRandomizer>& d);

    Ref<MapLevelCreator> levelCreator;
    Ref<EyeFollower> avatarEyeFollower;

private:
    void OnStart() override;
    Routine RandomizeStare();
};

}
