#pragma once

#include <optional>

struct SDL_Window;

namespace WendraGame {

/// The X display connection and window behind a window of the windowing library.
struct X11Window {
    void* display = nullptr;
    unsigned long window = 0;

    /// None unless it is an X window.
    static std::optional<X11Window> Of(SDL_Window* window);
};

}
