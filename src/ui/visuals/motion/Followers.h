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

/// Takes the local pose of a target that a clip moves (a swell that rocks a sea), but only once that would move what
/// its object draws by a step on the main camera's screen, and holds still in between. Motion of a fraction of a pixel
/// a frame changes every frame's picture, so a still backdrop could not keep what moves so among its layers, and each
/// frame would draw it and all in front of it anew; the frame pacer shows such motion in steps of that size anyway.
/// It follows in its update, a frame behind the target's clip, so that what it carries has its place for the frame
/// before anything looks at the frame's picture.
class FollowInSteps : public Component {
public:
    static void Describe(Description<FollowInSteps>& d);

    Ref<Transform> target;
    /// The least that a corner of what it draws moves on the screen before it follows, in pixels.
    float step = 0.5f;

private:
    void OnEnable() override { TakePose(); }
    void OnUpdate() override;

    void TakePose();
    /// How far, in pixels, the corners of what it draws would move on the screen if it took the target's pose now.
    float PixelsToTarget() const;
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
