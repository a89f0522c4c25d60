#pragma once

#include <vector>

namespace WendraGame {

struct Resolution {
    int width = 0;
    int height = 0;
    int refreshRate = 0;

    bool operator==(const Resolution&) const = default;
};

/// The surface the game is drawn on. A run with no window has one too, 1280x720 until it is resized.
namespace Screen {

/// In pixels; positions on the screen count from the bottom left corner.
int Width();
int Height();
float Aspect();

/// Dots per inch, or 0 when the platform does not tell.
float Dpi();

bool FullScreen();
void SetFullScreen(bool fullScreen);

/// Resizes the window. In full screen the game is drawn at this size and stretched over the display.
void SetResolution(int width, int height, bool fullScreen);

/// The mode of the display itself, whatever the size of the window.
Resolution CurrentResolution();
/// The display's modes, smallest first.
std::vector<Resolution> Resolutions();

/// Which ways up a handheld device may turn the picture; a desktop system takes no notice.
enum class Orientations { Any, Landscape, Portrait };
Orientations AllowedOrientations();
void SetAllowedOrientations(Orientations allowed);

/// Whether the display is kept from going to sleep.
bool KeepAwake();
void SetKeepAwake(bool keepAwake);

}

}
