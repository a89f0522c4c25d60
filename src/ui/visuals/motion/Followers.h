#pragma once

#include "engine/scene/Transform.h"

namespace WendraGame {

/// The base of components that keep their object near another. Without a target they leave it alone.
class FollowWithOffset : public Component {
public:
    static void Describe(Description<FollowWithOffset>& d);

    Ref<Transform> followTarget;
    /// In the world.
    Vec3 offset{0};

protected:
    FollowWithOffset() = default;
};

/// Sticks to the target.
class FollowTransform : public FollowWithOffset {
public:
    static void Describe(Description<FollowTransform>& d);

    void UpdatePosition();

    /// Follows once the frame's updates and tweens have moved the target, so that it keeps its place from a target
    /// that they move, not a frame behind it.
    bool late = false;

private:
    void OnUpdate() override {
        if (!late) UpdatePosition();
    }
    void OnLateUpdate() override {
        if (late) UpdatePosition();
    }
};

/// Glides after the target in x and y.
class Follow2D : public FollowWithOffset {
public:
    static void Describe(Description<Follow2D>& d);

    float smoothTime = 0.2f;

private:
    void OnEnable() override { zPos = transform->Position().z; }
    void OnLateUpdate() override;

    Vec3 speed{0};
    float zPos = 0;
};

/// At start, moves its object under a named descendant of the target, such as a bone.
class ReparentIntoChild : public Component {
public:
    static void Describe(Description<ReparentIntoChild>& d);

    Ref<SceneObject> targetTransform;
    std::string childTransformName;
    /// Takes its own position, turn and scale as its place under the descendant, rather than staying where it is.
    bool keepLocalPose = false;

private:
    void OnStart() override;
};

}
