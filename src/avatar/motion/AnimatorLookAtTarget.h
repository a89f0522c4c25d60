#pragma once

#include "engine/animation/Animator.h"

namespace WendraGame {

/// On an animator's object: turns the figure's head to a target, and may put its hands on others.
class AnimatorLookAtTarget : public Component, public AnimatorListener {
public:
    static void Describe(Description<AnimatorLookAtTarget>& d);

    /// From now on the head follows smoothly, taking about that long to catch up.
    void StartLookingAt(Ref<Transform> target, float trackingTime);
    void SetCurrentLookAtTargetPos(Vec3 position) { currentLookAtTargetPos = position; }

    Ref<Animator> animator;
    Ref<Transform> lookAtTarget;
    float lookAtWeight = 1;
    float lookAtBodyWeight = 0.5f;
    float lookAtHeadWeight = 1;
    float headTrackingTime = 1;
    bool animatedLookAt = false;
    Ref<Transform> leftHandIKTarget;
    Ref<Transform> rightHandIKTarget;
    float leftHandIKWeight = 1;
    float rightHandIKWeight = 1;

protected:
    void OnStart() override;
    void OnAnimatorIK(int layer) override;

private:
    Vec3 currentLookAtTargetPos{0};
    Vec3 headVelocity{0};
};

}
