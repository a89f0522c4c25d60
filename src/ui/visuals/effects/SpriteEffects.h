#pragma once

#include "engine/base/Color.h"
#include "engine/scene/Transform.h"

namespace WendraGame {

class Camera;
class RenderTexture;
class SpriteRenderer;

/// A shadow sprite that stays under its owner, and fades as the owner rises.
class DropShadow : public Component {
public:
    static void Describe(Description<DropShadow>& d);

    Ref<Transform> target;
    /// Alpha lost for each unit of height, up to `fadeDistance` units.
    float fadeAmount = 0.4f;
    float fadeDistance = 1;

private:
    void OnStart() override;
    void OnUpdate() override;

    Ref<SpriteRenderer> renderer;
    Color originalColor;
};

/// A glint that is largest and brightest when its object's z axis points straight at the camera.
class FlareSprite : public Component {
public:
    static void Describe(Description<FlareSprite>& d);

private:
    void OnCreate() override;
    void OnStart() override;
    void OnLateUpdate() override;

    Ref<SpriteRenderer> renderer;
    Ref<Camera> camera;
    Color originalColor;
    float originalScale = 1;
};

/// Where the device can afford it, sends its camera's picture to a texture and activates the objects that blur it.
class EnableBlur : public Component {
public:
    static void Describe(Description<EnableBlur>& d);

    Ref<SceneObject> firstPass;
    Ref<SceneObject> finalPass;
    /// In a file, its size: `[width, height]`.
    std::shared_ptr<RenderTexture> backgroundRT;

private:
    void OnEnable() override;
    void OnDisable() override { SetBlur(false); }
    void SetBlur(bool on);
};

}
