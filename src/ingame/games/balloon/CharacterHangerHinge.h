#pragma once

#include "engine/scene/Component.h"

namespace WendraGame {

class DistanceJoint2D;
class Joint2D;
enum class PauseCause : int32_t;

namespace balloongame {

/// Ties the child's hand to every balloon with a rope of fixed length, so that the figure hangs from the bunch and
/// drifts with it. A pause stills the ropes, so that nothing moves behind the pause menu.
class CharacterHangerHinge : public Component {
public:
    /// Ties every balloon, the objects tagged "TAG_INGAME", reusing the ropes there are.
    void AttachToBalloons(float radius);
    /// A rope to the bottom of the balloon, `radius` below its centre. Returns the joint, which is made unless given.
    Ref<DistanceJoint2D> AttachBalloon(Ref<SceneObject> balloon, float radius, Ref<DistanceJoint2D> joint = {});
    void RemoveBalloon(Ref<SceneObject> balloon);
    void DestroyJoints();
    void OnPause(bool paused, PauseCause cause);

    std::vector<Ref<Joint2D>> joints;

private:
    void OnCreate() override;
    void OnDestroy() override;
};

}

}
