#pragma once

#include "engine/input/PointerEvent.h"

#include <optional>
#include <vector>

namespace WendraGame {

/// Follows the mouse or one finger from frame to frame and sends its events.
class Pointer {
public:
    /// Looking at what lies under a pointer goes through every canvas and collider in view, which a still screen
    /// should not pay for on every frame.
    static constexpr double LOOK_AGAIN_SECONDS = 0.1;

    explicit Pointer(int id) { event.pointerId = id; }

    const PointerHit& Hit() const { return event.hit; }

    /// Once a frame, before anything else: looks at what is under it, and sends hover events. One that stands still
    /// looks again only every LOOK_AGAIN_SECONDS, so that what comes to lie under it is hovered soon enough, unless
    /// `pressing`: it is pressed, let go or scrolled now, which must find what is under it now.
    void MoveTo(Vec2 position, bool pressing);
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
    /// When it last looked at what is under it, in real seconds; none since it came onto the screen.
    std::optional<double> lookedAt;
};

/// Sends MouseHandler events to the collider under the mouse or the first finger.
class MouseNotifier {
public:
    /// Once a frame. It looks for the collider under the mouse as the pointer does.
    void Update(bool blocked);

private:
    Ref<SceneObject> hovered;
    Ref<SceneObject> pressed;
    /// Where and when it last looked, and whether the canvas was in the way then.
    Vec2 lookedFrom{0};
    std::optional<double> lookedAt;
    bool wasBlocked = false;
};

}
