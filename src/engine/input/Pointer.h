#pragma once

#include "engine/input/PointerEvent.h"

#include <vector>

namespace WendraGame {

/// Follows the mouse or one finger from frame to frame and sends its events.
class Pointer {
public:
    explicit Pointer(int id) { event.pointerId = id; }

    const PointerHit& Hit() const { return event.hit; }

    /// Once a frame, before anything else: looks at what is under it, and sends hover events.
    void MoveTo(Vec2 position);
    void Press();
    /// Begins or continues the drag of a pointer that is down.
    void Drag();
    void Release(bool canceled = false);
    void Scroll(Vec2 notches);
    /// It is no longer on the screen.
    void Leave();

private:
    void Hover(Ref<SceneObject> object);
    void BeginDrag();

    PointerEvent event;
    /// The object under it and that object's ancestors, innermost first.
    std::vector<Ref<SceneObject>> hovered;
    Ref<SceneObject> clickTarget;
    double pressTime = 0;
};

/// Sends MouseHandler events to the collider under the mouse or the first finger.
class MouseNotifier {
public:
    void Update(bool blocked);

private:
    Ref<SceneObject> hovered;
    Ref<SceneObject> pressed;
};

}
