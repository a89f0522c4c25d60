#pragma once

#include "engine/render/gpu/Handle.h"

#include <sys/types.h>

#include <chrono>
#include <vector>

namespace WendraGame::gpu {

/// Keeps a software rasteriser's threads on as few cores as a frame's drawing needs. Such a rasteriser hands each
/// start to every one of its threads, however little there is to draw, and every thread that wakes on a core of its
/// own costs that core's wake-up, its barriers and cold caches: with fifteen threads, more than the drawing of a small
/// part of the screen. A frame that draws little is done as soon by the threads taking turns on two cores, for a
/// fraction of that; one that draws much of the screen has every core the program may use.
class RasteriserCores {
public:
    /// Before a frame that draws this share of the screen anew (1 for the whole of it).
    void Fit(double share);

private:
    /// Finds the rasteriser's threads, once.
    void Find();
    void Hold(bool few);

    bool searched = false;
    bool heldToFew = false;
    std::vector<pid_t> threads;
    /// The cores that the program may use, as the system numbers them.
    std::vector<int> allowed;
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
