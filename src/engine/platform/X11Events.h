#pragma once

#include <memory>

struct SDL_Window;

namespace WendraGame {

/// Watches a window's connection to its X server, so that a loop with nothing to do can sleep until an event comes
/// rather than wake to look for one.
class X11Events {
public:
    /// None unless the window is an X window.
    static std::unique_ptr<X11Events> For(SDL_Window* window);

    /// Returns once an event is there to be pumped, or `seconds` have passed.
    void Wait(double seconds) const;

    struct Library;

private:
    X11Events(const Library& x, void* display, int connection);

    const Library& x;
    void* display;
    int connection;
};

}
