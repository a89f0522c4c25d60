// Components that move or adjust the camera on their own object.
#pragma once

#include "engine/scene/Transform.h"

namespace WendraGame {

class Camera;

/// Once, when created: adapts the field of view so that the view is about as wide on any screen.
class CameraFOV : public Component {
public:
    static void Describe(Description<CameraFOV>& d);

    Ref<Camera> cam;
    /// The shape of screen that the field of view was chosen for.
    float defaultAspect = 1.6f;

private:
    void OnCreate() override;
};

/// Glides after a target in x and y.
class CameraFollow2D : public Component {
public:
    static void Describe(Description<CameraFollow2D>& d);

    void Follow(Ref<Transform> followTarget, Vec3 followOffset);

    Ref<Transform> target;
    Vec3 offset{0};

private:
    void OnCreate() override;
    void OnLateUpdate() override;

    float cameraZ = 0;
    Vec3 speed{0};
};

/// Moves evenly to a point, and disables itself on arrival. Start it disabled.
class CameraMove2D : public Component {
public:
    void MoveTo(Vec3 position, float seconds);

private:
    void OnUpdate() override;

    Vec3 startPos{0};
    Vec3 targetPos{0};
    float moveTime = 0;
    float timer = 0;
};

/// Changes the orthographic size evenly, and disables itself when done. Start it disabled.
class CameraZoom2D : public Component {
public:
    /// `ratio` multiplies the size that the camera was created with.
    void ZoomTo(float ratio, float seconds);

private:
    void OnCreate() override;
    void OnUpdate() override;

    Ref<Camera> cam;
    float defaultSize = 0;
    float startSize = 0;
    float targetRatio = 1;
    float zoomTime = 0;
    float timer = 0;
};

/// Shakes the view, less and less as its time runs out.
class CameraShake : public Component {
public:
    static void Describe(Description<CameraShake>& d);

    /// Refused during a shake; raise `shakeTimer` to lengthen one.
    void Shake(float duration, bool additive);
    /// Takes the present pose as the one to shake around.
    void ResetCamera();

    bool shakeX = true;
    bool shakeY = true;
    /// How far it swings for each second that is left.
    float displacement = 0.2f;
    /// Radians a second.
    float shakeSpeed = 25;
    bool rotateCamera = true;
    /// Seconds left.
    float shakeTimer = 0;

private:
    void OnStart() override;
    void OnUpdate() override;
    void Displace();
    void Listen(bool listening);

    bool displacing = false;
    float angleX = 0;
    float angleY = 0;
    float rotation = 0;
    Vec3 originalPos{0};
    Vec3 originalRotation{0};
};

}
