#pragma once

#include "engine/scene/Event.h"
#include "ui/visuals/motion/Followers.h"

namespace WendraGame {

class Animator;
class RigidBody;

/// Carries the flashlight's light along a line: from `start` to `end` in `moveTime` seconds, once it is enabled.
/// It then switches itself off and says so.
class MoveLightTarget : public Component {
public:
    static void Describe(Description<MoveLightTarget>& d);

    Vec3 start{0};
    Vec3 end{0};
    /// Seconds; counts down while it moves.
    float moveTime = 3;
    Vec3 velocity{0};
    Event<> finishedListener;

protected:
    /// Puts it at the start, with the speed that reaches the end in time.
    void OnEnable() override;
    /// After the frame's other updates.
    void OnLateUpdate() override;
};

/// Walks the avatar to its place beside what it follows, faster the farther it is, with its walk in step.
class AvatarMover : public FollowWithOffset {
public:
    static void Describe(Description<AvatarMover>& d);

    /// Seconds in which the avatar would close the present distance.
    float smoothTime = 0.4f;
    Ref<Animator> avatarAnimator;
    Ref<RigidBody> body;

protected:
    void OnStart() override;
    void OnFixedUpdate() override;
    /// The avatar stops where it is, rather than drifting on at its last speed.
    void OnDisable() override;
};

}
