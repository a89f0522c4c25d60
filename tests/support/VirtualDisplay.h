#pragma once

#include <string>

#include <sys/types.h>

namespace WendraGame {

/// An X server with no screen of its own (Xvfb), of 24 bit colour, on a display that it finds free, for as long as
/// the process runs: for what must be seen in a real window.
class VirtualDisplay {
public:
    /// Started on first use.
    static const VirtualDisplay& Instance();
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    /// As DISPLAY names it; empty when none could be started, and then `problem` says why.
    std::string name;
    std::string problem;
    /// The server's process.
    pid_t process = 0;

    /// Makes windows of this process open there, drawn by the software rasteriser.
    void Use() const;
    /// Asks the windows of that process to close, as a window manager's close button does. False when it has none.
    bool CloseWindowsOf(pid_t owner) const;
    /// Presses and lets go of the left button at that point of the windows of that process, in pixels from their top
    /// left corner, and returns once the server has taken both. False when it has none.
    bool ClickWindowsOf(pid_t owner, int x, int y) const;
    /// Takes the windows of that process off the screen, as a window manager does when they are minimised. False when
    /// it has none.
    bool MinimiseWindowsOf(pid_t owner) const;

private:
    VirtualDisplay();
};

}
