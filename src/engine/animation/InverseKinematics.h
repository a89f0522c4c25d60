#pragma once

#include "engine/base/Math.h"
#include "engine/scene/Component.h"

#include <map>

namespace WendraGame {

/// Names the bones that inverse kinematics moves. A hand's parent is its forearm, whose parent is the upper arm. The
/// figure and its head look along their own z.
struct Skeleton {
    static void Describe(Description<Skeleton>& d);

    std::string spine = "Spine";
    std::string head = "Head";
    std::string leftHand = "LeftHand";
    std::string rightHand = "RightHand";
};

struct LookAtGoal {
    Vec3 position{0};
    /// Scales the shares of the body and the head.
    float weight = 0;
    float bodyWeight = 0;
    float headWeight = 1;
    /// 0 turns all the way round, 0.5 to the side at most, 1 not at all.
    float clampWeight = 0.5f;
};

struct HandGoal {
    Vec3 position{0};
    Quat rotation = Math::NO_ROTATION;
    float positionWeight = 0;
    float rotationWeight = 0;
};

struct IKGoals {
    LookAtGoal lookAt;
    HandGoal leftHand;
    HandGoal rightHand;
};

/// Bends an animated pose towards goals, and takes the bending back before the next pose.
class InverseKinematics {
public:
    void Solve(Ref<SceneObject> figure, const Skeleton& skeleton, const IKGoals& goals);
    void Undo();

private:
    struct Bend {
        Ref<Transform> bone;
        Quat before;
        Quat after;
    };

    Ref<Transform> Bone(Ref<SceneObject> figure, const std::string& name);
    void LookAt(Ref<SceneObject> figure, const Skeleton& skeleton, const LookAtGoal& goal);
    void Reach(Ref<SceneObject> figure, const std::string& handName, const HandGoal& goal);
    void Turn(Ref<Transform> bone, Quat turn, float weight = 1);

    std::map<std::string, Ref<Transform>> bones;
    std::vector<Bend> bends;
};

}
