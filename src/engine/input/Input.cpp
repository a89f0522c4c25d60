/*
 * Queues the events that the Feed functions receive and turns them into the state that the getters
 * read. BeginFrame drops what belonged to the last frame, then hands the queued events in order to
 * the Apply overload for their type. An Apply that returns false leaves its event at the front,
 * and everything behind it waits too. Fingers share this path, and the one with id 0 also drives
 * the mouse position and button 0, so code written for the mouse works with touch.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <bitset>
#include <deque>
#include <map>
#include <variant>

namespace WendraGame::Input {
namespace {

constexpr int MOUSE_BUTTON_COUNT = 3;
/// Axis units for one pixel of mouse motion or one notch of the wheel.
constexpr float MOUSE_AXIS_SCALE = 0.1f;

/// A set of two-state controls, and which of them changed in this frame.
template <int Count>
class Switches {
public:
    // An index outside the set reads as not held here, and Set ignores it, so callers may pass any
    // number.
    bool Held(int index) const { return Has(index) && held[index]; }
    bool WentDown(int index) const { return Has(index) && wentDown[index]; }
    bool WentUp(int index) const { return Has(index) && wentUp[index]; }
    // The second test counts a switch that went down and up again within one frame, which is no
    // longer held.
    bool AnyHeld() const { return held.any() || wentDown.any(); }
    bool AnyWentDown() const { return wentDown.any(); }
    bool AnyChanged() const { return wentDown.any() || wentUp.any(); }

    // Records only real changes, so a repeated "down" does not raise WentDown again. Down and then
    // up within one frame leaves both marks set and the switch not held.
    void Set(int index, bool down) {
        if (!Has(index) || held[index] == down) return;
        held[index] = down;
        (down ? wentDown : wentUp)[index] = true;
    }

    void ReleaseAll() {
        // Must come before the reset, which forgets what was held.
        wentUp |= held;
        held.reset();
    }

    void ForgetChanges() {
        wentDown.reset();
        wentUp.reset();
    }

private:
    static bool Has(int index) { return index >= 0 && index < Count; }

    std::bitset<Count> held, wentDown, wentUp;
};

struct KeyChange {
    KeyCode key;
    bool down;
};
struct Typing {
    std::string text;
};
struct MouseMove {
    Vec2 position;
};
struct ButtonChange {
    int button;
    bool down;
};
struct WheelTurn {
    Vec2 notches;
};
struct FingerChange {
    long long finger;
    TouchPhase phase;
    Vec2 position;
};
struct ReleaseAll {};

// One queue for all kinds keeps their order: a key fed after a waiting click is not seen before
// that click.
std::deque<std::variant<KeyChange, Typing, MouseMove, ButtonChange, WheelTurn, FingerChange, ReleaseAll>> pending;

Switches<KEY_CODE_COUNT> keys;
Switches<MOUSE_BUTTON_COUNT> buttons;
std::string inputString;
std::vector<Keystroke> keystrokes;
Vec2 mousePosition(-1.0f, -1.0f);
Vec2 mouseMotion;
Vec2 wheel;
bool mousePresent = true;
std::vector<Touch> touches;
// From the number a finger is fed with to its small id. An entry goes when the finger lifts, while
// its Touch stays in the list until the next BeginFrame.
std::map<long long, int> fingerIds;

std::string privateClipboard;
std::function<std::string()> readClipboard;
std::function<void(const std::string&)> writeClipboard;

bool IsLifted(const Touch& touch) {
    return touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
}

// The pointer goes stale as soon as the list of touches grows or shrinks.
Touch* FindTouch(int fingerId) {
    const auto found = std::ranges::find(touches, fingerId, &Touch::fingerId);
    return found == touches.end() ? nullptr : &*found;
}

void MoveMouse(Vec2 position) {
    mouseMotion += position - mousePosition;
    mousePosition = position;
}

// Each Apply returns false when its event has to wait for the next frame.

bool Apply(const KeyChange& change) {
    // Comes before the keystroke is recorded, so that a modifier key counts as held in its own
    // keystroke. A repeat changes nothing here but still adds a keystroke, and its character for
    // backspace and return.
    keys.Set(static_cast<int>(change.key), change.down);
    if (!change.down) return true;
    keystrokes.push_back({.key = change.key, .shift = ShiftHeld(), .control = ControlHeld()});
    if (change.key == KeyCode::Backspace) inputString += '\b';
    if (change.key == KeyCode::Return || change.key == KeyCode::KeypadEnter) inputString += '\n';
    return true;
}

bool Apply(const Typing& typing) {
    inputString += typing.text;
    keystrokes.push_back({.text = typing.text});
    return true;
}

bool Apply(const MouseMove& move) {
    // Keeps the position at which a button changed for the rest of the frame. Fed move to A, down,
    // move to B, up, the first frame shows the press at A and the second the release at B.
    if (buttons.AnyChanged()) return false;
    mousePresent = true;
    MoveMouse(move.position);
    return true;
}

bool Apply(const ButtonChange& change) {
    // One change a frame for all buttons together, so a quick down and up fall in two frames.
    if (buttons.AnyChanged()) return false;
    mousePresent = true;
    buttons.Set(change.button, change.down);
    return true;
}

bool Apply(const WheelTurn& turn) {
    mousePresent = true;
    wheel += turn.notches;
    return true;
}

Touch& AddTouch(const FingerChange& change) {
    int fingerId = 0;
    // Takes the lowest free id: with 0 and 2 on the screen, the next finger becomes 1.
    while (FindTouch(fingerId))
        ++fingerId;
    fingerIds[change.finger] = fingerId;
    return touches.emplace_back(Touch{.fingerId = fingerId, .position = change.position});
}

bool Apply(const FingerChange& change) {
    const auto known = fingerIds.find(change.finger);
    Touch* touch = known == fingerIds.end() ? nullptr : FindTouch(known->second);
    if (touch) {
        // A finger that came down in this frame keeps the phase Began until the next one, so its
        // move or lift waits.
        if (touch->phase == TouchPhase::Began) return false;
        // Several moves in one frame add up, while the position is just the last one.
        touch->deltaPosition += change.position - touch->position;
        touch->position = change.position;
        touch->phase = change.phase == TouchPhase::Began ? TouchPhase::Moved : change.phase;
        if (IsLifted(*touch)) fingerIds.erase(known);
    } else {
        // Drops what is left of a finger that was never taken up or that ReleaseAll forgot; it
        // counts again once it comes down anew.
        if (change.phase != TouchPhase::Began) return true;
        // A lifted touch still holds its id and shows its end in this frame. Waiting lets the new
        // finger reuse id 0, and lets button 0 go up in one frame and down in a later one.
        if (std::ranges::any_of(touches, IsLifted)) return false;
        // Returning true discards the finger for good, where false would hold up the queue.
        if (!multiTouchEnabled && !touches.empty()) return true;
        touch = &AddTouch(change);
    }
    mousePresent = false;
    if (touch->fingerId == 0) {
        MoveMouse(touch->position);
        // Each further move sets the button down again, which Set ignores.
        buttons.Set(0, !IsLifted(*touch));
    }
    return true;
}

bool Apply(const ReleaseAll&) {
    keys.ReleaseAll();
    buttons.ReleaseAll();
    // Canceled touches stay readable for this frame, and the next BeginFrame removes them.
    for (Touch& touch : touches)
        touch.phase = TouchPhase::Canceled;
    fingerIds.clear();
    return true;
}

// Opposite keys cancel out to 0, and two keys for the same direction count once.
float KeyAxis(KeyCode less, KeyCode alsoLess, KeyCode more, KeyCode alsoMore) {
    return (GetKey(more) || GetKey(alsoMore) ? 1.0f : 0.0f) - (GetKey(less) || GetKey(alsoLess) ? 1.0f : 0.0f);
}

}

bool GetKey(KeyCode key) {
    return keys.Held(static_cast<int>(key));
}
bool GetKeyDown(KeyCode key) {
    return keys.WentDown(static_cast<int>(key));
}
bool GetKeyUp(KeyCode key) {
    return keys.WentUp(static_cast<int>(key));
}
bool ShiftHeld() {
    return GetKey(KeyCode::LeftShift) || GetKey(KeyCode::RightShift);
}

bool ControlHeld() {
    return GetKey(KeyCode::LeftControl) || GetKey(KeyCode::RightControl) || GetKey(KeyCode::LeftCommand) ||
           GetKey(KeyCode::RightCommand);
}

bool AnyKey() {
    return keys.AnyHeld() || buttons.AnyHeld();
}
bool AnyKeyDown() {
    return keys.AnyWentDown() || buttons.AnyWentDown();
}
const std::string& InputString() {
    return inputString;
}
const std::vector<Keystroke>& Keystrokes() {
    return keystrokes;
}
Vec2 MousePosition() {
    return mousePosition;
}
bool GetMouseButton(int button) {
    return buttons.Held(button);
}
bool GetMouseButtonDown(int button) {
    return buttons.WentDown(button);
}
bool GetMouseButtonUp(int button) {
    return buttons.WentUp(button);
}
Vec2 MouseScrollDelta() {
    return wheel;
}
bool MousePresent() {
    return mousePresent;
}
const std::vector<Touch>& Touches() {
    return touches;
}

float GetAxis(std::string_view axis) {
    if (axis == "Horizontal") return KeyAxis(KeyCode::LeftArrow, KeyCode::A, KeyCode::RightArrow, KeyCode::D);
    if (axis == "Vertical") return KeyAxis(KeyCode::DownArrow, KeyCode::S, KeyCode::UpArrow, KeyCode::W);
    // Summed over the frame's moves: 30 pixels to the right give 3.
    if (axis == "Mouse X") return mouseMotion.x * MOUSE_AXIS_SCALE;
    if (axis == "Mouse Y") return mouseMotion.y * MOUSE_AXIS_SCALE;
    if (axis == "Mouse ScrollWheel") return wheel.y * MOUSE_AXIS_SCALE;
    return 0.0f;
}

std::string ClipboardText() {
    return readClipboard ? readClipboard() : privateClipboard;
}

void SetClipboardText(const std::string& text) {
    if (writeClipboard)
        writeClipboard(text);
    else
        privateClipboard = text;
}

// An empty function brings back the private text for its direction, reading or writing.
void UseClipboard(std::function<std::string()> read, std::function<void(const std::string&)> write) {
    readClipboard = std::move(read);
    writeClipboard = std::move(write);
}

void FeedKey(KeyCode key, bool down) {
    pending.emplace_back(KeyChange{key, down});
}
void FeedText(std::string_view text) {
    pending.emplace_back(Typing{std::string(text)});
}
void FeedMouseMove(Vec2 position) {
    pending.emplace_back(MouseMove{position});
}
void FeedMouseButton(int button, bool down) {
    pending.emplace_back(ButtonChange{button, down});
}
void FeedWheel(Vec2 notches) {
    pending.emplace_back(WheelTurn{notches});
}
void FeedReleaseAll() {
    pending.emplace_back(ReleaseAll{});
}

void FeedTouch(long long finger, TouchPhase phase, Vec2 position) {
    pending.emplace_back(FingerChange{finger, phase, position});
}

void BeginFrame() {
    // Last frame's marks must go before the queue is applied, since they are what makes events
    // wait. With them cleared, the event at the front always goes through, so the queue cannot get
    // stuck.
    keys.ForgetChanges();
    buttons.ForgetChanges();
    inputString.clear();
    keystrokes.clear();
    mouseMotion = wheel = {};
    // Must come before the loop below, which would turn lifted touches into stationary ones that
    // never leave the list.
    std::erase_if(touches, IsLifted);
    for (Touch& touch : touches) {
        touch.phase = TouchPhase::Stationary;
        touch.deltaPosition = {};
    }
    // An event is popped only once its Apply has returned true.
    while (!pending.empty() && std::visit([](const auto& event) { return Apply(event); }, pending.front()))
        pending.pop_front();
}

}
