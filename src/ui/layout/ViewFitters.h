// Components that place or size a scene object by a camera's view.
#pragma once

#include "engine/base/Enum.h"
#include "engine/scene/Transform.h"

namespace WendraGame {

class Camera;

/// Stretches its object's mesh or 2D box collider over a camera's view.
class ScaleToView : public Component {
public:
    WENDRA_NESTED_ENUM(ScaleTargetType, int32_t, MESH, COLLIDER2D);

    static void Describe(Description<ScaleToView>& d);

    Ref<Camera> targetCamera;
    ScaleTargetType targetType = ScaleTargetType::MESH;

private:
    void OnFixedUpdate() override;
};

/// Gives the camera on its object the shape of another camera.
class ForceCameraAspectRatio : public Component {
public:
    static void Describe(Description<ForceCameraAspectRatio>& d);

    void FixAspect();

    Ref<Camera> aspectRatioFromCamera;

private:
    void OnEnable() override;
    void OnDisable() override;
};

/// Sizes its object's sprite to cover a camera's view, as a picture fitted to cover its box does: the view filled, the
/// sprite's shape kept, and what is left over cut off evenly at two opposite edges, for an object in the middle of the
/// view and a sprite whose pivot is its middle. Unlike a picture on a canvas, the sprite can be a layer of a still
/// backdrop, painted once and copied into each frame.
class CoverView : public Component {
public:
    static void Describe(Description<CoverView>& d);

    /// The main camera unless another is named.
    Ref<Camera> view;

private:
    void OnLateUpdate() override;
};

/// Keeps its object's scale in the world, whatever its parents' is.
class AbsoluteScale : public Component {
public:
    static void Describe(Description<AbsoluteScale>& d);

    Vec3 absoluteScale{1};

private:
    void OnUpdate() override;
};

/// Keeps a target at fractions of a camera's view, counted from the bottom left corner in the plane z = 0.
class ScreenPercentagePositioner : public Component {
public:
    static void Describe(Description<ScreenPercentagePositioner>& d);

    /// Places the target now instead of late in the frame.
    void UpdatePosition();
    void ResolutionChanged() { needToUpdate = true; }

    Ref<Transform> targetTransform;
    /// The main camera unless another is named.
    Ref<Camera> cam;
    float horizontalPos = 0.5f;
    float verticalPos = 0.5f;

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnLateUpdate() override;

    Vec2 lastPos{-1};
    bool needToUpdate = false;
};

/// Keeps its object at fractions of the screen, at a target's depth.
class WallPositioner : public Component {
public:
    static void Describe(Description<WallPositioner>& d);

    Ref<Camera> camera;
    Ref<Transform> target;
    float x = 0;
    float y = 0;

private:
    void OnUpdate() override;
};

}
