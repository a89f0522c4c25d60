#pragma once

#include "engine/base/Math.h"
#include "engine/scene/Object.h"

namespace WendraGame {

class Camera;
class SceneObject;

/// Something under a point of the screen.
struct PointerHit {
    Ref<SceneObject> object;
    /// The camera it was seen through; empty on an overlay canvas, whose world is the screen.
    Ref<Camera> camera;
    Vec3 worldPosition;
    float distance = 0;
    bool onCanvas = false;
};

/// The state of one pointer, the mouse or a finger, as its handlers see it. Only the left mouse button presses.
struct PointerEvent {
    static constexpr int MOUSE = -1;

    /// MOUSE, or a finger's id from 0 up.
    int pointerId = MOUSE;
    /// In pixels from the bottom left corner.
    Vec2 position;
    Vec2 delta;
    Vec2 pressPosition;
    Vec2 scrollDelta;
    /// 2 for the second press of a double click, and so on.
    int clickCount = 0;
    bool dragging = false;
    /// A handler clears this to keep the press from becoming a click.
    bool eligibleForClick = false;
    /// A handler clears this in OnDragPrepared to have the drag begin with the first movement.
    bool useDragThreshold = true;

    /// What is under the pointer now, and what was when it went down.
    PointerHit hit;
    PointerHit pressHit;
    /// The objects whose handlers took the press and the drag.
    Ref<SceneObject> pressed;
    Ref<SceneObject> dragged;
};

// A component takes pointer events by deriving from these as well. An event goes to the nearest object, from the one
// that was hit upwards, that has an enabled handler of its kind. Graphics are hit through their canvas, colliders
// through a ColliderRaycaster on a camera. On release the order is: up, click, drop, end of drag.

/// The pointer came over, or left, this object or any of its descendants.
class HoverHandler {
public:
    virtual ~HoverHandler() = default;
    virtual void OnPointerEnter(PointerEvent& event) {}
    virtual void OnPointerExit(PointerEvent& event) {}
};

class PressHandler {
public:
    virtual ~PressHandler() = default;
    virtual void OnPointerDown(PointerEvent& event) {}
    /// Wherever the press ends; also when another object begins to drag with it.
    virtual void OnPointerUp(PointerEvent& event) {}
};

/// A press ended over the object it began on. An object that handles its own drag gets the click after a drag too.
class ClickHandler {
public:
    virtual ~ClickHandler() = default;
    virtual void OnPointerClick(PointerEvent& event) = 0;
};

class DragHandler {
public:
    virtual ~DragHandler() = default;
    /// On the press that may become a drag.
    virtual void OnDragPrepared(PointerEvent& event) {}
    virtual void OnBeginDrag(PointerEvent& event) {}
    virtual void OnDrag(PointerEvent& event) {}
    virtual void OnEndDrag(PointerEvent& event) {}
};

/// A drag ended over this object; `event.dragged` is what was dragged.
class DropHandler {
public:
    virtual ~DropHandler() = default;
    virtual void OnDrop(PointerEvent& event) = 0;
};

class ScrollHandler {
public:
    virtual ~ScrollHandler() = default;
    virtual void OnScroll(PointerEvent& event) = 0;
};

/// The mouse or first finger on this object's own 2D or 3D collider, as any camera that draws its layer sees it.
/// Needs no ray caster, does not travel to parents, and has no drag threshold. A canvas graphic in the way blocks it.
class MouseHandler {
public:
    virtual ~MouseHandler() = default;
    virtual void OnMouseEnter() {}
    virtual void OnMouseExit() {}
    virtual void OnMouseDown() {}
    /// In each later frame of the press.
    virtual void OnMouseDrag() {}
    /// The press ended over this object; comes before OnMouseUp.
    virtual void OnMouseClick() {}
    /// The press ended, anywhere.
    virtual void OnMouseUp() {}
};

/// For the object that has the keyboard.
class SelectionHandler {
public:
    virtual ~SelectionHandler() = default;
    virtual void OnSelect() {}
    virtual void OnDeselect() {}
    /// Each frame while selected. Returning true keeps the frame's keys from moving or submitting.
    virtual bool OnKeys() { return false; }
    /// An arrow key; `direction` is a unit vector along an axis.
    virtual void OnMove(Vec2 direction) {}
    /// Return or space.
    virtual void OnSubmit() {}
};

}
