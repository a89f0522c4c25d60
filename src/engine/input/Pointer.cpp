/*
 * Turns the state of a pointer into calls on the handlers of the objects under it. Pointer keeps
 * one PointerEvent across the frames: MoveTo finds the hit and updates hovering, and Press, Drag,
 * Release and Scroll then work from that hit, so MoveTo has to come first. The targets found on
 * the press stay fixed until Release clears them. MouseNotifier works apart from this, reading
 * Input itself and sending MouseHandler events straight to the collider it finds.
 */
#include "engine/input/Pointer.h"

#include "engine/input/EventSystem.h"
#include "engine/input/Handlers.h"
#include "engine/input/Input.h"
#include "engine/input/Raycaster.h"
#include "engine/render/Camera.h"
#include "engine/routine/Time.h"

namespace WendraGame {
namespace {

constexpr double DOUBLE_CLICK_SECONDS = 0.3;

bool Holds(const std::vector<Ref<SceneObject>>& objects, Ref<SceneObject> object) {
    return std::find(objects.begin(), objects.end(), object) != objects.end();
}

/// The nearest collider in the view of the frontmost camera that has one there.
Ref<SceneObject> ColliderAt(Vec2 screenPoint) {
    const std::vector<Ref<Camera>> cameras = Camera::All();
    for (auto camera = cameras.rbegin(); camera != cameras.rend(); ++camera) {
        const std::vector<PointerHit> hits = ColliderRaycaster::CastThrough(*camera, screenPoint);
        if (!hits.empty()) return hits.front().object;
    }
    return {};
}

}

void Pointer::MoveTo(Vec2 position, bool pressing) {
    event.delta = position - event.position;
    event.position = position;
    // Skipping keeps the last hit. An empty lookedAt always leads to a look, even when the
    // position is the same.
    if (!pressing && event.delta == Vec2() && lookedAt && Time::realTime - *lookedAt < LOOK_AGAIN_SECONDS) return;
    lookedAt = Time::realTime;
    const std::vector<PointerHit> hits = EventSystem::RaycastAll(position);
    event.hit = hits.empty() ? PointerHit{} : hits.front();
    Hover(event.hit.object);
}

void Pointer::Leave() {
    lookedAt.reset();
    event.hit = {};
    Hover({});
}

// Compares the old and new chains of ancestors, so only objects in one of them hear of it. Moving
// between two buttons in one panel sends an exit to the first and an enter to the second, and
// nothing to the panel.
void Pointer::Hover(Ref<SceneObject> object) {
    std::vector<Ref<SceneObject>> now;
    for (; object; object = object->Parent())
        now.push_back(object);
    const std::vector<Ref<SceneObject>> before = std::exchange(hovered, now);
    for (const Ref<SceneObject>& left : before)
        if (!Holds(now, left)) Handlers::Send(left, &HoverHandler::OnPointerExit, event);
    for (const Ref<SceneObject>& entered : now)
        if (!Holds(before, entered)) Handlers::Send(entered, &HoverHandler::OnPointerEnter, event);
}

void Pointer::Press() {
    const Ref<SceneObject> object = event.hit.object;
    // Compares with the previous press, so it must come before pressTime and pressHit are
    // replaced. Presses on one object at 0, 0.2 and 0.4 seconds count 1, 2 and 3, as each is timed
    // from the one before.
    const bool again = object == event.pressHit.object && Time::realTime - pressTime < DOUBLE_CLICK_SECONDS;
    event.clickCount = again ? event.clickCount + 1 : 1;
    pressTime = Time::realTime;
    // With no movement, Drag does nothing until MoveTo finds some.
    event.delta = {};
    event.pressPosition = event.position;
    event.pressHit = event.hit;
    // Both flags are set before any handler runs, because handlers may clear them.
    event.eligibleForClick = true;
    event.useDragThreshold = true;

    // Pressing the selected object or something inside it keeps the selection; pressing anywhere
    // else clears it.
    if (Handlers::Nearest<SelectionHandler>(object) != EventSystem::Selected()) EventSystem::SetSelected({});
    event.pressed = Handlers::Nearest<PressHandler>(object);
    clickTarget = Handlers::Nearest<ClickHandler>(object);
    Handlers::Send(event.pressed, &PressHandler::OnPointerDown, event);
    event.dragged = Handlers::Nearest<DragHandler>(object);
    Handlers::Send(event.dragged, &DragHandler::OnDragPrepared, event);
}

void Pointer::Drag() {
    if (!event.dragged || event.delta == Vec2()) return;
    if (!event.dragging) {
        const float threshold = event.useDragThreshold ? EventSystem::dragThreshold : 0;
        // Measured from where the press began, not from the last frame, so slow movement adds up
        // to a drag as well.
        if (glm::distance(event.position, event.pressPosition) < threshold) return;
        BeginDrag();
    }
    Handlers::Send(event.dragged, &DragHandler::OnDrag, event);
}

void Pointer::BeginDrag() {
    // The click survives a drag only if the same object handles both.
    if (clickTarget != event.dragged) event.eligibleForClick = false;
    if (event.pressed != event.dragged)
        Handlers::Send(std::exchange(event.pressed, {}), &PressHandler::OnPointerUp, event);
    Handlers::Send(event.dragged, &DragHandler::OnBeginDrag, event);
    event.dragging = true;
}

void Pointer::Release(bool canceled) {
    Handlers::Send(event.pressed, &PressHandler::OnPointerUp, event);
    // A canceled release counts as one over nothing: no click or drop reaches a handler, but
    // OnPointerUp and OnEndDrag are still sent.
    const Ref<SceneObject> object = canceled ? Ref<SceneObject>() : event.hit.object;
    // Compares the click handlers rather than the hits, so a press on a button's label may end on
    // its icon.
    if (event.eligibleForClick && Handlers::Nearest<ClickHandler>(object) == clickTarget)
        Handlers::Send(clickTarget, &ClickHandler::OnPointerClick, event);
    if (event.dragging) {
        Handlers::Send(Handlers::Nearest<DropHandler>(object), &DropHandler::OnDrop, event);
        Handlers::Send(event.dragged, &DragHandler::OnEndDrag, event);
    }
    event.dragging = event.eligibleForClick = false;
    // Cleared last, since the handlers above still read event.dragged and the others.
    event.pressed = event.dragged = clickTarget = {};
}

void Pointer::Scroll(Vec2 notches) {
    event.scrollDelta = notches;
    Handlers::Send(Handlers::Nearest<ScrollHandler>(event.hit.object), &ScrollHandler::OnScroll, event);
    event.scrollDelta = {};
}

void MouseNotifier::Update(bool blocked) {
    const bool onScreen = Input::MousePresent() || !Input::Touches().empty();
    const Vec2 position = Input::MousePosition();
    // A release needs a fresh look as much as a press does, because the click below depends on
    // what is under the mouse now.
    const bool pressing = Input::GetMouseButtonDown(0) || Input::GetMouseButtonUp(0);
    Ref<SceneObject> object = hovered;
    if (!onScreen || blocked) {
        // Leads to OnMouseExit below. An object already pressed still gets its drag and up events.
        object = {};
        lookedAt.reset();
    } else if (pressing || !lookedAt || position != lookedFrom || blocked != wasBlocked ||
               Time::realTime - *lookedAt >= Pointer::LOOK_AGAIN_SECONDS) {
        object = ColliderAt(position);
        lookedFrom = position;
        lookedAt = Time::realTime;
    }
    wasBlocked = blocked;
    if (object != hovered) {
        Handlers::Send(std::exchange(hovered, object), &MouseHandler::OnMouseExit);
        Handlers::Send(object, &MouseHandler::OnMouseEnter);
    }
    if (Input::GetMouseButtonDown(0)) {
        // May be empty, and then the rest of this press reaches no object, even if the mouse moves
        // onto one.
        pressed = object;
        Handlers::Send(pressed, &MouseHandler::OnMouseDown);
    } else if (Input::GetMouseButton(0)) {
        Handlers::Send(pressed, &MouseHandler::OnMouseDrag);
    } else if (pressed) {
        if (pressed == object) Handlers::Send(pressed, &MouseHandler::OnMouseClick);
        // Emptied as it is sent, so OnMouseUp comes once for each press.
        Handlers::Send(std::exchange(pressed, {}), &MouseHandler::OnMouseUp);
    }
}

}
