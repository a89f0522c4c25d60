// Components that hold their object's pose against a camera or its parents.
#pragma once

#include "engine/base/Enum.h"
#include "engine/scene/Transform.h"

namespace WendraGame {

class Camera;

WENDRA_ENUM(SpriteAlignment, int32_t, Center, TopLeft, TopCenter, TopRight, LeftCenter, RightCenter, BottomLeft,
            BottomCenter, BottomRight, Custom);

/// Turns its object to a camera, as a billboard.
class FaceCamera : public Component {
public:
    WENDRA_NESTED_ENUM(FacingAxle, int32_t, X, Y, Z);

    static void Describe(Description<FaceCamera>& d);

    /// What gets turned: the pivot when there is one, else the object itself.
    Ref<Transform> Pivot() const;

    /// The main camera unless another is named.
    Ref<Camera> facingCamera;
    /// Puts the object into a parent of its own at `pivotPoint`, and turns that.
    bool createPivot = false;
    SpriteAlignment pivotPoint = SpriteAlignment::Center;
    FacingAxle facingAxle = FacingAxle::Z;
    bool inverseFacing = false;
    /// Lines up with the camera's direction of view rather than with its position.
    bool orthographic = true;

private:
    void OnEnable() override;
    void OnLateUpdate() override;
    void OnDestroy() override;
    void KeepPivot();
    void RemovePivot();
    Quat Facing() const;

    Ref<SceneObject> pivotObject;
};

/// Keeps its object unturned in the world.
class StayUpright : public Component {
private:
    void OnLateUpdate() override { transform->SetRotation(Math::NO_ROTATION); }
};

/// Keeps the rotation in the world that its object was created with.
class FreezeRotation : public Component {
private:
    void OnCreate() override { rot = transform->Rotation(); }
    void OnLateUpdate() override { transform->SetRotation(rot); }

    Quat rot = Math::NO_ROTATION;
};

/// Keeps the rotation in the world that its object has at start.
class PreventTurning : public Component {
private:
    void OnStart() override { defaultRotation = transform->Rotation(); }
    void OnLateUpdate() override { transform->SetRotation(defaultRotation); }

    Quat defaultRotation = Math::NO_ROTATION;
};

/// At start, multiplies the scales of a model's bones, found by name in any letter case.
class ScaleBones : public Component {
public:
    struct BoneScale {
        static void Describe(Description<BoneScale>& d);

        std::string bone;
        Vec3 scale{1};
    };

    static void Describe(Description<ScaleBones>& d);

    Ref<SceneObject> root;
    std::vector<BoneScale> boneScales;

private:
    void OnStart() override;
};

}
