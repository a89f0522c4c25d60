/*
 * Drives the camera through separate components that overwrite its transform, orthographic size or
 * field of view. Move and zoom store a start value and a timer, interpolate in OnUpdate and
 * disable themselves at the end; follow runs in the late update and carries its velocity from
 * frame to frame. Shake splits its work: OnUpdate advances the timer and angles, while Displace,
 * called before rendering, turns them into a pose around the one saved by ResetCamera.
 */
#include "ui/visuals/cameras/CameraMotion.h"

#include "core/math/VectorExtensions.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/render/Camera.h"
#include "engine/routine/Time.h"
#include "engine/scene/Description.h"

namespace WendraGame {

WENDRA_COMPONENT(CameraFOV);

void CameraFOV::Describe(Description<CameraFOV>& d) {
    d.Field("cam", &CameraFOV::cam);
    d.Field("defaultAspect", &CameraFOV::defaultAspect);
}

void CameraFOV::OnCreate() {
    if (!cam) cam = GetComponent<Camera>();
    // A screen wider than defaultAspect gets a smaller angle: 60 degrees chosen for 1.6 becomes 48
    // at an aspect of 2.
    cam->fieldOfView *= defaultAspect / cam->Aspect();
}

WENDRA_COMPONENT(CameraFollow2D);

void CameraFollow2D::Describe(Description<CameraFollow2D>& d) {
    d.Field("target", &CameraFollow2D::target);
    d.Field("offset", &CameraFollow2D::offset);
}

void CameraFollow2D::Follow(Ref<Transform> followTarget, Vec3 followOffset) {
    target = followTarget;
    offset = followOffset;
    SetEnabled(true);
}

void CameraFollow2D::OnCreate() {
    // The z kept here is put back on each move, so neither the target's z nor the offset's shifts
    // the camera.
    cameraZ = transform->Position().z;
    if (target) transform->SetPosition(WithZ(target->Position() + offset, cameraZ));
}

void CameraFollow2D::OnLateUpdate() {
    constexpr float SMOOTH_TIME = 0.2f;
    if (!target) return;
    const Vec3 goal = target->Position() + offset;
    const Vec3 next = Math::SmoothDamp(transform->Position(), goal, speed, SMOOTH_TIME, Time::deltaTime);
    transform->SetPosition(WithZ(next, cameraZ));
}

WENDRA_COMPONENT(CameraMove2D);

void CameraMove2D::MoveTo(Vec3 position, float seconds) {
    startPos = transform->Position();
    targetPos = position;
    moveTime = seconds;
    timer = 0;
    SetEnabled(true);
}

void CameraMove2D::OnUpdate() {
    timer += Time::deltaTime;
    // A moveTime of 0 skips this branch, so there is no division by zero and the camera jumps
    // straight to its target.
    if (timer < moveTime) {
        transform->SetPosition(Math::Lerp(startPos, targetPos, timer / moveTime));
        return;
    }
    transform->SetPosition(targetPos);
    timer = moveTime = 0;
    SetEnabled(false);
}

WENDRA_COMPONENT(CameraZoom2D);

void CameraZoom2D::OnCreate() {
    cam = GetComponent<Camera>();
    defaultSize = cam->orthographicSize;
}

void CameraZoom2D::ZoomTo(float ratio, float seconds) {
    startSize = cam->orthographicSize;
    targetRatio = ratio;
    zoomTime = seconds;
    timer = 0;
    SetEnabled(true);
}

void CameraZoom2D::OnUpdate() {
    // Measured from the size at creation, so zooms do not compound: with a default of 5, a ratio
    // of 2 leads to 10 and a later ratio of 1 back to 5.
    const float targetSize = defaultSize * targetRatio;
    timer += Time::deltaTime;
    if (timer < zoomTime) {
        cam->orthographicSize = Math::Lerp(startSize, targetSize, timer / zoomTime);
        return;
    }
    cam->orthographicSize = targetSize;
    timer = zoomTime = 0;
    SetEnabled(false);
}

WENDRA_COMPONENT(CameraShake);

void CameraShake::Describe(Description<CameraShake>& d) {
    d.Field("shakeX", &CameraShake::shakeX);
    d.Field("shakeY", &CameraShake::shakeY);
    d.Field("displacement", &CameraShake::displacement);
    d.Field("shakeSpeed", &CameraShake::shakeSpeed);
    d.Field("rotateCamera", &CameraShake::rotateCamera);
    d.Field("shakeTimer", &CameraShake::shakeTimer);
}

void CameraShake::OnStart() {
    const Ref<Camera> camera = GetComponent<Camera>();
    if (!camera) {
        Log::Error("No camera found on this game object: {}", sceneObject->name);
        SetEnabled(false);
        return;
    }
    ResetCamera();
    Listen(shakeTimer > 0);
}

// A camera moved just before it draws is drawn whole every frame, so the shake moves it so only while it shakes.
void CameraShake::Listen(bool listening) {
    const Ref<Camera> camera = GetComponent<Camera>();
    // `displacing` records whether the handler is attached, so repeated calls with the same value
    // change nothing.
    if (!camera || listening == displacing) return;
    displacing = listening;
    if (listening)
        camera->beforeRender.AddUnique(this, &CameraShake::Displace);
    else
        camera->beforeRender.Remove(this, &CameraShake::Displace);
}

void CameraShake::ResetCamera() {
    originalPos = transform->LocalPosition();
    originalRotation = transform->LocalEulerAngles();
}

void CameraShake::Shake(float duration, bool additive) {
    if (shakeTimer > 0) {
        Log::Info("Already shaking!");
        return;
    }
    ResetCamera();
    shakeTimer = additive ? shakeTimer + duration : duration;
    angleX = 2 * Math::PI * Random::Value();
    angleY = 2 * Math::PI * Random::Value();
    rotation = 0;
    Listen(shakeTimer > 0);
}

void CameraShake::OnUpdate() {
    // shakeTimer is public, so a shake can also begin by setting it; this attaches Displace then.
    // Such a shake swings around the pose last taken by ResetCamera.
    Listen(shakeTimer > 0);
    if (shakeTimer <= 0) return;
    const float step = Time::deltaTime * shakeSpeed;
    angleX += step;
    angleY += step;
    rotation += step * 0.5f;
    shakeTimer = std::max(shakeTimer - Time::deltaTime, 0.0f);
    if (shakeTimer <= 0) Listen(false);
}

void CameraShake::Displace() {
    constexpr float MAX_STRENGTH = 2;
    constexpr float ROLL_DEGREES = 0.01f * Math::RAD_TO_DEG;
    // Disabling the component does not detach the handler, so it has to check for itself.
    if (shakeTimer <= 0 || !Enabled()) return;

    // The seconds left are the strength, capped at 2: with the default displacement, 5 seconds
    // left swing up to 0.4 units on each axis, half a second up to 0.1.
    const float strength = std::min(shakeTimer, MAX_STRENGTH);
    if (rotateCamera)
        transform->SetLocalEulerAngles(originalRotation + Vec3(0, 0, strength * std::sin(rotation) * ROLL_DEGREES));
    const Vec3 swing(shakeX ? std::sin(angleX) : 0, shakeY ? std::cos(angleY) : 0, 0);
    transform->SetLocalPosition(originalPos + swing * strength * displacement);
}

}
