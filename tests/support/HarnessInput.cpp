/*
 * Feeds mouse, touch, wheel, text and key events to Input and steps the engine so that frames
 * follow them. Click and Drag are built from MouseDown and MouseUp, which feed button 0.
 * ScreenPointOf turns an object into a point that these can take.
 */
#include "support/Harness.h"

#include "engine/canvas/Canvas.h"
#include "engine/canvas/RectTransform.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

namespace WendraGame {
namespace {

// Bounds come first, as an object's origin may lie away from its shape. Colliders are looked for
// in children too, a renderer only on the object itself; the position is the last resort.
Vec3 WorldCenterOf(Ref<SceneObject> object) {
    if (const auto collider = object->GetComponentInChildren<Collider2D>()) return collider->WorldBounds().center;
    if (const auto collider = object->GetComponentInChildren<Collider>()) return collider->WorldBounds().center;
    if (const auto renderer = object->GetComponent<Renderer>()) return renderer->WorldBounds().center;
    return object->transform->Position();
}

}

Vec2 Harness::ScreenPointOf(Ref<SceneObject> object) const {
    const Ref<RectTransform> rect = object->GetComponent<RectTransform>();
    if (rect && object->GetComponentInParent<Canvas>()) return rect->LocalToScreen(rect->LocalRect().Center());

    std::vector<Ref<Camera>> cameras = Camera::All();
    // Puts the main camera ahead of the others, so its view decides when several cameras show the
    // object's layer.
    if (const Ref<Camera> main = Camera::Main()) cameras.insert(cameras.begin(), main);
    for (const Ref<Camera>& camera : cameras)
        if (!camera->targetTexture && camera->cullingMask.Contains(object->layer))
            return camera->WorldToScreenPoint(WorldCenterOf(object));
    throw std::runtime_error("No camera shows " + object->Path());
}

void Harness::MoveMouse(Vec2 point) {
    Input::FeedMouseMove(point);
    Step();
}

void Harness::MouseDown(Vec2 point) {
    MoveMouse(point);
    Input::FeedMouseButton(0, true);
    Step();
}

void Harness::MouseUp() {
    Input::FeedMouseButton(0, false);
    Step();
}

void Harness::Click(Vec2 point) {
    MouseDown(point);
    MouseUp();
}

void Harness::Tap(Vec2 point) {
    Input::FeedTouch(0, TouchPhase::Began, point);
    Input::FeedTouch(0, TouchPhase::Ended, point);
    Step(2);
}

void Harness::Drag(Vec2 from, Vec2 to, int frames) {
    MouseDown(from);
    // Starts at 1 and ends on the target itself: from x 0 to 100 in 10 frames the mouse goes to
    // 10, 20 and so on up to 100, and is let go there.
    for (int frame = 1; frame <= frames; ++frame)
        MoveMouse(Math::Lerp(from, to, static_cast<float>(frame) / frames));
    MouseUp();
}

void Harness::Scroll(Vec2 point, float notches) {
    Input::FeedMouseMove(point);
    Input::FeedWheel({0, notches});
    Step();
}

void Harness::Type(std::string_view text) {
    Input::FeedText(text);
    Step();
}

void Harness::Press(KeyCode key, std::initializer_list<KeyCode> modifiers) {
    // One frame with the keys down, one with them up. Modifiers are fed ahead of the key, so they
    // are already down when it is pressed.
    for (const bool down : {true, false}) {
        for (const KeyCode modifier : modifiers)
            Input::FeedKey(modifier, down);
        Input::FeedKey(key, down);
        Step();
    }
}

}
