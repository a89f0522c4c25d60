#pragma once

#include "engine/base/Color.h"

#include <optional>
#include <span>
#include <string>

namespace WendraGame {

struct Rect;

/// What happened to the window since events were last pumped.
struct WindowEvents {
    bool quit = false;
    /// The new state, when it changed.
    std::optional<bool> minimised;
    std::optional<bool> focused;
};

/// The game's one window and its graphics context. Main thread only.
namespace Window {

/// Whether Swap waits for the display.
inline bool vSync = true;

/// Throws NotSupportedException, with a message meant for the player, when there is no display or no OpenGL ES 3.0.
void Open(const std::string& title, int width, int height, bool fullScreen = false);
void Close();
bool IsOpen();
void SetTitle(const std::string& title);

/// Hands mouse, touch, key and text events to Input and follows the window's size. Does nothing with no window.
WindowEvents PumpEvents();
/// Sleeps until the window has an event to pump, or for `seconds`. False at once when no event could end the sleep
/// (there is no window, or it is not an X window): the caller then sleeps as it would have.
bool WaitForEvents(double seconds);

/// Makes sure there is a graphics context; a run with no window gets an offscreen one on first need.
void RequireContext();

/// The window's size in pixels, which in full screen may differ from the screen's.
int PixelWidth();
int PixelHeight();

/// Shows what has been drawn.
void Swap();

/// Before a picture is drawn into the window's own buffer to be swapped: makes the buffer the window's size again.
void FitBuffer();

/// Whether the window is shown from pictures in main memory, part by part: what it shows stays there until it is
/// damaged, and only the parts drawn anew need be shown again.
bool ShowsParts();
/// Shows each part's pixels (as drawn, in the order of the parts, each part's bottom row first) where the part lies,
/// in whole pixels from the window's bottom left corner. Does nothing when the window does not show parts.
void Show(std::span<const Rect> parts, std::span<const Color32> pixels);
/// Whether what the window shows may have been lost (shown again, uncovered, resized) since this was last asked.
bool TakeDamage();

}

}
