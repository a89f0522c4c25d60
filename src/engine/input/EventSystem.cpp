/*
 * Runs the frame's input in a fixed order: mouse, fingers, the canvas notice, then keys. The
 * pointers keep what they hit, and the queries about pointers answer from that without casting
 * again. Keys go to the selected object, after the pointers have had their chance to change it.
 * Presses and keys share two flags, which decide whether return or space may submit.
 */
#include "engine/input/EventSystem.h"

#include "engine/input/Handlers.h"
#include "engine/input/Input.h"
#include "engine/input/Pointer.h"
#include "engine/input/Raycaster.h"

namespace WendraGame::EventSystem {
namespace {

constexpr std::pair<KeyCode, Vec2> ARROWS[] = {{KeyCode::LeftArrow, {-1, 0}},
                                               {KeyCode::RightArrow, {1, 0}},
                                               {KeyCode::UpArrow, {0, 1}},
                                               {KeyCode::DownArrow, {0, -1}}};

Pointer mouse(PointerEvent::MOUSE);
/// By id. Lifted fingers stay, so that a second tap counts as a double click.
std::map<int, Pointer> fingers;
MouseNotifier mouseNotifier;

Ref<SceneObject> selected;
bool changingSelection = false;
bool keyboardInUse = false;
/// What was merely clicked is not clicked again by return or space, which the game may use for something else.
bool selectedByPress = false;

void Press(Pointer& pointer) {
    keyboardInUse = false;
    pointer.Press();
    // Worked out after the press is sent, because a change of selection during it clears the flag.
    // The first test keeps a press on nothing, with nothing selected, from counting as a match.
    selectedByPress = selected && selected == Handlers::Nearest<SelectionHandler>(pointer.Hit().object);
}

void UpdateMouse() {
    if (!Input::MousePresent()) {
        mouse.Leave();
        return;
    }
    mouse.MoveTo(Input::MousePosition(),
                 Input::GetMouseButtonDown(0) || Input::GetMouseButtonUp(0) || Input::MouseScrollDelta() != Vec2());
    // Press comes before release, so a click that begins and ends within one frame still gets
    // both.
    if (Input::GetMouseButtonDown(0)) Press(mouse);
    mouse.Drag();
    if (Input::GetMouseButtonUp(0)) mouse.Release();
    if (Input::MouseScrollDelta() != Vec2()) mouse.Scroll(Input::MouseScrollDelta());
}

void UpdateFingers() {
    for (auto& [id, finger] : fingers)
        if (std::ranges::count(Input::Touches(), id, &Touch::fingerId) == 0) finger.Leave();
    for (const Touch& touch : Input::Touches()) {
        // A finger id seen before gets its old pointer back, with the state of its earlier taps.
        Pointer& finger = fingers.try_emplace(touch.fingerId, touch.fingerId).first->second;
        finger.MoveTo(touch.position, touch.phase != TouchPhase::Moved && touch.phase != TouchPhase::Stationary);
        if (touch.phase == TouchPhase::Began) Press(finger);
        finger.Drag();
        if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled)
            finger.Release(touch.phase == TouchPhase::Canceled);
    }
}

void UpdateKeys() {
    if (Input::GetKeyDown(KeyCode::Tab)) keyboardInUse = true;
    bool taken = false;
    // Uses |= so that every handler gets the keys, even after one has taken them. Taken keys
    // neither navigate nor submit in this frame.
    Handlers::ForEach<SelectionHandler>(selected, [&](SelectionHandler& handler) { taken |= handler.OnKeys(); });
    if (taken) return;

    for (const Keystroke& stroke : Input::Keystrokes()) {
        const auto* arrow = std::ranges::find(ARROWS, stroke.key, &std::pair<KeyCode, Vec2>::first);
        if (arrow == std::end(ARROWS)) continue;
        keyboardInUse = true;
        // The selection is read afresh for each stroke, so if the first of two arrows moves it,
        // the second starts from the new object.
        Handlers::Send(selected, &SelectionHandler::OnMove, arrow->second);
    }
    const bool submit =
        std::ranges::any_of(std::array{KeyCode::Return, KeyCode::KeypadEnter, KeyCode::Space}, Input::GetKeyDown);
    // After a click on a button, space does not submit it until Tab or an arrow key is used. A
    // selection made from code can be submitted at once.
    if (submit && (keyboardInUse || !selectedByPress)) Handlers::Send(selected, &SelectionHandler::OnSubmit);
}

}

void Update() {
    UpdateMouse();
    UpdateFingers();
    const auto first = fingers.find(0);
    mouseNotifier.Update(mouse.Hit().onCanvas || (first != fingers.end() && first->second.Hit().onCanvas));
    UpdateKeys();
}

std::vector<PointerHit> RaycastAll(Vec2 screenPoint) {
    std::vector<std::pair<Raycaster::Rank, const Raycaster*>> casters;
    for (const Raycaster* caster : Raycaster::All())
        casters.emplace_back(caster->CastRank(), caster);
    // Highest rank first; casters of equal rank keep their order from Raycaster::All.
    std::ranges::stable_sort(casters, std::greater(), &decltype(casters)::value_type::first);
    std::vector<PointerHit> hits;
    for (const auto& [rank, caster] : casters)
        caster->Cast(screenPoint, hits);
    return hits;
}

bool IsPointerOverObject(int pointerId) {
    if (pointerId == PointerEvent::MOUSE) return static_cast<bool>(mouse.Hit().object);
    const auto finger = fingers.find(pointerId);
    return finger != fingers.end() && finger->second.Hit().object;
}

bool IsPointerOverCanvas() {
    return mouse.Hit().onCanvas ||
           std::ranges::any_of(fingers, [](const auto& entry) { return entry.second.Hit().onCanvas; });
}

void Click(Ref<SceneObject> object, Vec2 screenPoint) {
    // Goes straight to the click handlers: the real pointers, the selection and the keyboard flag
    // are not touched here.
    PointerEvent event{.position = screenPoint,
                       .pressPosition = screenPoint,
                       .clickCount = 1,
                       .eligibleForClick = true,
                       .hit = {.object = object},
                       .pressHit = {.object = object},
                       .pressed = object};
    Handlers::Send(object, &ClickHandler::OnPointerClick, event);
}

Ref<SceneObject> Selected() {
    return selected;
}

void SetSelected(Ref<SceneObject> object) {
    // Handlers called below may call this again; such nested calls are dropped, so each change
    // finishes before another starts.
    if (changingSelection || object == selected) return;
    changingSelection = true;
    selectedByPress = false;
    // The new object is stored before the old one hears of it, so Selected() already returns the
    // new one inside OnDeselect.
    Handlers::Send(std::exchange(selected, object), &SelectionHandler::OnDeselect);
    Handlers::Send(object, &SelectionHandler::OnSelect);
    changingSelection = false;
}

bool IsChangingSelection() {
    return changingSelection;
}
bool IsKeyboardInUse() {
    return keyboardInUse;
}

}
