#pragma once

#include "engine/base/Math.h"
#include "engine/input/KeyCode.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace WendraGame {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

/// A finger on the screen. Finger ids are small: the first finger down is 0.
struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vec2 position;
    Vec2 deltaPosition;
};

/// A key going down or repeating, or else typed text, with the modifiers held at that moment.
struct Keystroke {
    KeyCode key = KeyCode::None;
    std::string text;
    bool shift = false;
    bool control = false;
};

/// The state of keys, mouse and fingers, constant within a frame. Positions are pixels from the bottom left corner.
/// Mouse buttons are 0 left, 1 right, 2 middle; the first finger also acts as the mouse and its left button.
namespace Input {

/// When false, a finger that comes down while another is on the screen is ignored.
inline bool multiTouchEnabled = true;

bool GetKey(KeyCode key);
bool GetKeyDown(KeyCode key);
bool GetKeyUp(KeyCode key);
bool ShiftHeld();
/// Either control or command key.
bool ControlHeld();
/// Whether any key or mouse button is held, or went down in this frame.
bool AnyKey();
bool AnyKeyDown();

/// The characters typed in this frame, with "\b" for backspace and "\n" for return.
const std::string& InputString();
/// This frame's keystrokes in the order they were made, for editing text.
const std::vector<Keystroke>& Keystrokes();

Vec2 MousePosition();
bool GetMouseButton(int button);
bool GetMouseButtonDown(int button);
bool GetMouseButtonUp(int button);
/// Notches the wheel turned in this frame; y is positive away from the user.
Vec2 MouseScrollDelta();
/// False from a touch until the mouse is next used.
bool MousePresent();

/// The fingers down, and those lifted in this frame.
const std::vector<Touch>& Touches();

/// "Horizontal" and "Vertical" (arrows or WASD, -1 to 1), "Mouse X", "Mouse Y" and "Mouse ScrollWheel"; else 0.
float GetAxis(std::string_view axis);

std::string ClipboardText();
void SetClipboardText(const std::string& text);
/// Connects the system's clipboard. Without it the clipboard is private to the process.
void UseClipboard(std::function<std::string()> read, std::function<void(const std::string&)> write);

// The window and the test harness feed events here; they take effect in the next BeginFrame.

/// A key that is fed as down while already held is a repeat.
void FeedKey(KeyCode key, bool down);
void FeedText(std::string_view text);
void FeedMouseMove(Vec2 position);
void FeedMouseButton(int button, bool down);
void FeedWheel(Vec2 notches);
/// `finger` is any number that tells the fingers apart.
void FeedTouch(long long finger, TouchPhase phase, Vec2 position);
/// Lets go of everything held, as when the window loses the focus.
void FeedReleaseAll();

/// Applies the events fed so far. A button or finger changes once a frame at most, and the rest waits for the next
/// frame, so that even the quickest tap is seen as a press and then a release, each at its own position.
void BeginFrame();

}

}
