#pragma once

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

/// Makes sure there is a graphics context; a run with no window gets an offscreen one on first need.
void RequireContext();

/// The window's size in pixels, which in full screen may differ from the screen's.
int PixelWidth();
int PixelHeight();

/// Shows what has been drawn.
void Swap();

/// Whether the window can show parts of what has been drawn into it. Its buffer is then never swapped, so what was
/// drawn into it stays there and only the parts drawn anew need be drawn again.
bool ShowsParts();
/// Shows the parts, in pixels from the window's bottom left corner, of what has been drawn; none for all of it.
/// Swaps when the window cannot show parts.
void Show(std::span<const Rect> parts);
/// Whether what the window shows may have been lost (shown again, uncovered, resized) since this was last asked.
bool TakeDamage();

}

}
