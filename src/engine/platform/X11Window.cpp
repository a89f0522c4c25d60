/*
 * Gets the X11 handles behind an SDL window; SDL needs the struct's version filled in before it is
 * asked.
 */
#include "engine/platform/X11Window.h"

#include <SDL.h>
#include <SDL_syswm.h>

namespace WendraGame {

std::optional<X11Window> X11Window::Of(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return std::nullopt;
    return X11Window{.display = info.info.x11.display, .window = info.info.x11.window};
}

}
