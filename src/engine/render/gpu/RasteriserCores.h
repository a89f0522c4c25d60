#pragma once

#include "engine/render/gpu/Handle.h"

#include <sys/types.h>

#include <chrono>
#include <ctime>
#include <optional>
#include <vector>

namespace WendraGame::gpu {

/// Keeps a software rasteriser's threads on as few cores as a frame's drawing needs. Such a rasteriser hands each
/// start to every one of its threads, however little there is to draw, and every thread that wakes on a core of its
/// own costs that core's wake-up, its barriers and cold caches: with fifteen threads, more than the drawing of a small
/// part of the screen. A frame that draws little is done as soon by the threads taking turns on two cores, for a
/// fraction of that. One that draws much of the screen has every core the program may use, unless the screen is at
/// rest and the frames like it before took the rasteriser so little time that two cores draw it well within the time
/// until the next frame. Threads that take turns on few cores run each start's share to its end without waking one
/// another out of it.
class RasteriserCores {
public:
    /// Before a frame that draws this share of the screen anew (1 for the whole of it); `paced`: frames are shown in a
    /// window, on its beat, rather than drawn one after the other. `aroundWhole`: the share is what a frame drawn whole
    /// leaves around a still canvas's box, whose pixels it keeps.
    void Fit(double share, bool paced, bool aroundWhole = false);
    /// Whether the frame that was fitted last is drawn at rest, on few cores: its end is worked out and shown well
    /// before the next frame begins, so nothing is gained by starting the rasteriser on its drawing before its end
    /// has been sent too, and each start costs every thread a wake-up.
    bool AtRest() const { return atRest; }

private:
    /// Finds the rasteriser's threads, once.
    void Find();
    void Hold(bool few);
    /// The processor time that the rasteriser's threads have had, all together.
    std::chrono::duration<double> Work() const;
    /// Notes what the frame before took and when this one begins, and whether the screen is at rest; returns whether
    /// a frame that draws much of it is then drawn on few cores well within the time until the next, by the frames
    /// like it before.
    bool FollowAtRest(double share);

    bool searched = false;
    bool heldToFew = false;
    bool atRest = false;
    std::vector<pid_t> threads;
    /// Each thread's processor time clock.
    std::vector<clockid_t> clocks;
    /// The cores that the program may use, as the system numbers them.
    std::vector<int> allowed;
    /// When the frame before began, what the rasteriser's threads had had by then, and whether it drew much.
    std::optional<std::chrono::steady_clock::time_point> lastStart;
    std::chrono::duration<double> workBefore{0};
    bool lastDrewMuch = false;
    /// The rasteriser's processor time that a frame drawing much of the screen takes, by the latest such frames.
    std::optional<std::chrono::duration<double>> muchWork;
};

/// Waits for a software rasteriser to finish what it was given, asleep for about as long as that is expected to take.
/// Waiting inside the driver, the thread would be woken again as each of the rasteriser's threads finishes its share,
/// up to once for each of them.
class RasteriserWait {
public:
    /// Starts the rasteriser on what was sent and returns once it has drawn it, `pixels` being about how many it draws.
    void Finish(double pixels);

private:
    Fence done;
    /// How long a pixel has taken, from the frames before.
    std::chrono::duration<double> perPixel{0};
};

}
