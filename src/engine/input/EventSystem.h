#pragma once

#include "engine/input/PointerEvent.h"

#include <vector>

/// Turns the state of mouse, fingers and keys into events on scene objects, and keeps the selection: the one object
/// that has the keyboard. It is always there; a scene needs no object for it.
namespace WendraGame::EventSystem {

/// How far a pressed pointer moves before it drags, in pixels.
inline float dragThreshold = 10;

/// Sends the frame's events.
void Update();

/// Everything under the point that an enabled ray caster sees, frontmost first: graphics, then colliders.
std::vector<PointerHit> RaycastAll(Vec2 screenPoint);
/// Whether a ray caster sees anything under the mouse, or under that finger.
bool IsPointerOverObject(int pointerId = PointerEvent::MOUSE);
/// Whether a canvas graphic is under the mouse or any finger.
bool IsPointerOverCanvas();

/// A made-up click for the object's own click handlers, whatever covers it.
void Click(Ref<SceneObject> object, Vec2 screenPoint = {});

Ref<SceneObject> Selected();
/// An empty object clears the selection. Ignored while the selection is changing.
void SetSelected(Ref<SceneObject> object);
bool IsChangingSelection();
/// Whether a key was used more recently than a pointer, so that the selection should be marked.
bool IsKeyboardInUse();

}
