/*
 * Starts an Xvfb server as a child process, learns its display number through a pipe, and acts on
 * the windows that other processes open there. The constructor leaves either a name or a problem,
 * and the destructor ends the server. Closing, clicking and minimising share ForEachWindowOf,
 * which opens a connection of its own for each call and picks windows by the process id they
 * state.
 */
#include "support/VirtualDisplay.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <sstream>

namespace WendraGame {
namespace {

// An unset PATH is read as an empty one, and empty entries are skipped, so the working directory
// is not searched through them.
bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::istringstream folders(path ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');)
        if (!folder.empty() && access((folder + "/" + program).c_str(), X_OK) == 0) return true;
    return false;
}

/// The display's number, as the server writes it once it listens, ended by a new line; empty after 20 seconds.
std::string ReadDisplay(int from) {
    std::string number;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < end) {
        pollfd waiting{.fd = from, .events = POLLIN, .revents = 0};
        // Waits at most half a second at a time, so the deadline is looked at again even when
        // nothing arrives. An interrupted poll is simply tried again.
        if (poll(&waiting, 1, 500) <= 0) continue;
        char next = 0;
        // Reads byte by byte up to the new line: "99" and a new line give ":99". When the server
        // ends early the pipe closes, read returns 0 and the wait is over at once.
        if (read(from, &next, 1) != 1) break;
        if (next == '\n') return number.empty() ? "" : ":" + number;
        number += next;
    }
    return "";
}

/// The process that the window says it belongs to; 0 when it says none.
pid_t OwnerOf(Display* display, ::Window window, Atom pidAtom) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* value = nullptr;
    pid_t owner = 0;
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after,
                           &value) == Success &&
        value && count == 1 && format == 32)
        owner = static_cast<pid_t>(*reinterpret_cast<unsigned long*>(value));
    if (value) XFree(value);
    return owner;
}

/// False when the process has no window there.
bool ForEachWindowOf(const std::string& displayName, pid_t owner, const std::function<void(Display*, ::Window)>& act) {
    Display* display = XOpenDisplay(displayName.c_str());
    if (!display) return false;
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    ::Window root = 0, parent = 0;
    ::Window* children = nullptr;
    unsigned int count = 0;
    bool found = false;
    // Looks only at direct children of the root. That is where a program's main windows are when
    // no window manager puts them into frames.
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
        for (unsigned int i = 0; i < count; ++i) {
            if (OwnerOf(display, children[i], pidAtom) != owner) continue;
            act(display, children[i]);
            found = true;
        }
        if (children) XFree(children);
    }
    // Closing also sends the requests still in the buffer, so an act need not flush its own.
    XCloseDisplay(display);
    return found;
}

}

const VirtualDisplay& VirtualDisplay::Instance() {
    static const VirtualDisplay display;
    return display;
}

VirtualDisplay::VirtualDisplay() {
    if (!OnPath("Xvfb")) {
        problem = "Xvfb is not installed";
        return;
    }
    std::array<int, 2> ends{};
    if (pipe(ends.data()) != 0) {
        problem = "No pipe for Xvfb";
        return;
    }
    // It finds a free display itself and writes its number here.
    const std::string fd = std::to_string(ends[1]);
    const char* arguments[] = {"Xvfb",        "-displayfd", fd.c_str(), "-screen", "0",
                               "1280x720x24", "-nolisten",  "tcp",      nullptr};
    // Taken before the fork, so the child can tell whether its parent is still the same.
    const pid_t parent = getpid();
    process = fork();
    if (process == 0) {
        // The server goes with the process that started it, however that ends.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        // The parent may have ended before the death signal was set, and then no signal would
        // come; a changed parent id shows that.
        if (getppid() != parent) _exit(1);
        close(ends[0]);
        const int nothing = open("/dev/null", O_WRONLY);
        dup2(nothing, STDOUT_FILENO);
        dup2(nothing, STDERR_FILENO);
        execvp("Xvfb", const_cast<char* const*>(arguments));
        // Reached only when execvp fails. It leaves without the exit handlers and buffers that the
        // child copied from the parent.
        _exit(127);
    }
    const bool failed = process < 0;
    // The parent's copy of the write end must be closed before reading, or the pipe would never
    // report its end if the server died.
    close(ends[1]);
    if (failed) {
        // Turns -1 into 0, which stands for no server, so the destructor has nothing to stop.
        process = 0;
        problem = "Xvfb could not be started";
    } else {
        name = ReadDisplay(ends[0]);
        if (name.empty()) problem = "Xvfb gave no display within 20 seconds";
    }
    close(ends[0]);
}

VirtualDisplay::~VirtualDisplay() {
    if (process <= 0) return;
    kill(process, SIGTERM);
    // Collects the ended server, so it does not stay behind as a zombie.
    waitpid(process, nullptr, 0);
}

// Replaces the offscreen driver that TemporaryHome sets, so it must come after that. The changes
// hold for this process and for children started later; the name must not be empty.
void VirtualDisplay::Use() const {
    setenv("DISPLAY", name.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
}

bool VirtualDisplay::CloseWindowsOf(pid_t owner) const {
    bool asked = false;
    ForEachWindowOf(name, owner, [&](Display* display, ::Window window) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        // With an empty event mask the event goes to the client that created the window, whatever
        // events it selected.
        asked |= XSendEvent(display, window, False, NoEventMask, &event) != 0;
    });
    return asked;
}

bool VirtualDisplay::ClickWindowsOf(pid_t owner, int x, int y) const {
    bool clicked = false;
    ForEachWindowOf(name, owner, [&](Display* display, ::Window window) {
        // Each event is sent with its own mask, so it reaches the clients that selected that kind
        // of event on the window. The press goes before the release.
        const std::pair<int, long> steps[] = {{ButtonPress, ButtonPressMask}, {ButtonRelease, ButtonReleaseMask}};
        for (const auto& [type, mask] : steps) {
            XEvent event{};
            event.xbutton.type = type;
            event.xbutton.window = window;
            event.xbutton.root = DefaultRootWindow(display);
            event.xbutton.time = CurrentTime;
            event.xbutton.x = x;
            event.xbutton.y = y;
            event.xbutton.button = Button1;
            event.xbutton.same_screen = True;
            clicked |= XSendEvent(display, window, False, mask, &event) != 0;
        }
        // Waits until the server has handled both events, so the caller can go on to look for
        // their effect.
        XSync(display, False);
    });
    return clicked;
}

bool VirtualDisplay::MinimiseWindowsOf(pid_t owner) const {
    // With no window manager to ask, the test does what one does: it unmaps the window.
    return ForEachWindowOf(name, owner, [](Display* display, ::Window window) { XUnmapWindow(display, window); });
}

}
