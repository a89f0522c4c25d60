#include "engine/platform/X11Events.h"

#include "engine/platform/X11Window.h"

#include <X11/Xlib.h>
#include <dlfcn.h>
#include <poll.h>

#include <cmath>

namespace WendraGame {

/// The two calls needed, from the library that the windowing library loaded for its X windows.
struct X11Events::Library {
    decltype(&XEventsQueued) eventsQueued = nullptr;
    decltype(&XConnectionNumber) connectionNumber = nullptr;

    static const Library* Find() {
        static const Library found = [] {
            Library library;
            void* loaded = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
            if (!loaded) return library;
            library.eventsQueued = reinterpret_cast<decltype(&XEventsQueued)>(dlsym(loaded, "XEventsQueued"));
            library.connectionNumber =
                reinterpret_cast<decltype(&XConnectionNumber)>(dlsym(loaded, "XConnectionNumber"));
            // The windowing library keeps it loaded as long as it has a display open.
            dlclose(loaded);
            return library;
        }();
        return found.eventsQueued && found.connectionNumber ? &found : nullptr;
    }
};

std::unique_ptr<X11Events> X11Events::For(SDL_Window* window) {
    const std::optional<X11Window> x11 = X11Window::Of(window);
    const Library* x = Library::Find();
    if (!x11 || !x) return nullptr;
    auto* display = static_cast<Display*>(x11->display);
    return std::unique_ptr<X11Events>(new X11Events(*x, display, x->connectionNumber(display)));
}

X11Events::X11Events(const Library& x, void* display, int connection)
    : x(x), display(display), connection(connection) {}

void X11Events::Wait(double seconds) const {
    // Events that came with the replies to other requests are already read, and would never wake the socket; what
    // was asked of the server is sent first, as the answer may be an event.
    if (x.eventsQueued(static_cast<Display*>(display), QueuedAfterFlush) > 0 || !(seconds > 0)) return;
    const double whole = std::floor(seconds);
    const timespec timeout{.tv_sec = static_cast<time_t>(whole), .tv_nsec = static_cast<long>((seconds - whole) * 1e9)};
    pollfd watched{.fd = connection, .events = POLLIN, .revents = 0};
    ppoll(&watched, 1, &timeout, nullptr);
}

}
