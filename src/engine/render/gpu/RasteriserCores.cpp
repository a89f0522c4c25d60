#include "engine/render/gpu/RasteriserCores.h"

#include "engine/render/gpu/Device.h"

#include <sched.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace WendraGame::gpu {

namespace {

constexpr size_t FEW_CORES = 2;
/// A frame that draws less of the screen than this is drawn on few cores, and one that draws more than `ALL_FROM` on
/// all of them; in between the cores stay as they are, so that a share near either mark does not move the threads on
/// every frame.
constexpr double FEW_BELOW = 0.35;
constexpr double ALL_FROM = 0.5;
/// Frames at least this far apart leave the display's beats between them to the screen at rest: frames drawn on every
/// beat, or one after the other with no window, are not.
constexpr std::chrono::milliseconds AT_REST_APART{25};
/// At rest, a frame that draws much of the screen is drawn on few cores where the frames like it before would take up
/// to this share of the time since the frame before; more apart than `LONGEST_APART` counts as that much.
constexpr double WITHIN = 0.5;
constexpr std::chrono::microseconds LONGEST_APART{33'333};

/// The clock of another thread's processor time, as the system numbers the clocks of threads.
clockid_t ThreadClock(pid_t thread) {
    constexpr clockid_t THREAD_SCHEDULER_CLOCK = 6;
    return static_cast<clockid_t>((~static_cast<unsigned>(thread) << 3) | THREAD_SCHEDULER_CLOCK);
}

}

void RasteriserCores::Fit(double share, bool paced, bool aroundWhole) {
    atRest = false;
    Find();
    if (threads.empty()) return;
    // Around the box the views are drawn as busily as over the whole screen, a level and all, however little of it is
    // left: that is not a small part drawn anew, and more threads than few cores would be held back there. At rest,
    // what such frames took still holds them to few where that is enough. Threads no more than few cores draw as fast
    // held to them, and are held as for the share left.
    if (aroundWhole && threads.size() > FEW_CORES) share = 1;
    // Followed on every frame, so that each one's work is its own.
    const bool atRestFewSuffice = paced && FollowAtRest(share);
    const bool few = share < FEW_BELOW || (share <= ALL_FROM && heldToFew) || atRestFewSuffice;
    if (few != heldToFew) Hold(few);
    atRest = atRest && heldToFew;
}

bool RasteriserCores::FollowAtRest(double share) {
    const auto now = std::chrono::steady_clock::now();
    // Each thread's clock is a call into the system: read only where a frame that draws much begins or ends.
    const bool drawsMuch = share >= FEW_BELOW;
    const std::chrono::duration<double> work = lastDrewMuch || drawsMuch ? Work() : std::chrono::duration<double>{0};
    if (lastDrewMuch) {
        // Rises at once with a dearer frame, and falls by halves.
        const auto took = work - workBefore;
        muchWork = muchWork ? std::max(took, (*muchWork + took) / 2) : took;
    }
    const std::chrono::duration<double> apart = lastStart ? now - *lastStart : std::chrono::duration<double>{0};
    lastStart = now;
    workBefore = work;
    lastDrewMuch = drawsMuch;
    atRest = apart >= AT_REST_APART;
    if (!atRest || !muchWork) return false;
    const auto within = WITHIN * std::min<std::chrono::duration<double>>(apart, LONGEST_APART);
    return *muchWork / static_cast<double>(FEW_CORES) <= within;
}

std::chrono::duration<double> RasteriserCores::Work() const {
    std::chrono::duration<double> work{0};
    for (clockid_t clock : clocks) {
        timespec time{};
        // A thread that has ended has no clock, and no more work.
        if (clock_gettime(clock, &time) == 0)
            work += std::chrono::seconds(time.tv_sec) + std::chrono::nanoseconds(time.tv_nsec);
    }
    return work;
}

void RasteriserCores::Find() {
    if (std::exchange(searched, true)) return;
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0) return;
    for (int core = 0; core < CPU_SETSIZE; core++) {
        if (CPU_ISSET(core, &set)) allowed.push_back(core);
    }
    if (allowed.size() <= FEW_CORES) return;
    // The driver gives its rasteriser's threads this name, with their number after it.
    constexpr std::string_view THREAD_NAME = "llvmpipe-";
    std::error_code failed;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task", failed)) {
        std::ifstream file(entry.path() / "comm");
        std::string name;
        if (!std::getline(file, name) || !name.starts_with(THREAD_NAME)) continue;
        threads.push_back(static_cast<pid_t>(std::stol(entry.path().filename().string())));
        clocks.push_back(ThreadClock(threads.back()));
    }
}

void RasteriserCores::Hold(bool few) {
    heldToFew = few;
    if (threads.empty()) return;
    cpu_set_t set;
    CPU_ZERO(&set);
    if (few) {
        // The core that this thread runs on, which it leaves while it waits for the rasteriser, and the next one.
        const auto here = std::ranges::find(allowed, sched_getcpu());
        const size_t first = here == allowed.end() ? 0 : static_cast<size_t>(here - allowed.begin());
        for (size_t core = 0; core < FEW_CORES; core++)
            CPU_SET(allowed[(first + core) % allowed.size()], &set);
    } else {
        for (int core : allowed)
            CPU_SET(core, &set);
    }
    // On few cores, a thread woken (by a start, or by one of the driver's barriers) waits for the one running there to
    // give way rather than take over its core: each then runs its share through, and fewer threads are switched in and
    // out. With every core they are woken as any thread is. Neither needs a privilege.
    const sched_param parameters{};
    const int policy = few ? SCHED_BATCH : SCHED_OTHER;
    // A thread that has ended refuses, and is left as it is.
    for (pid_t thread : threads) {
        sched_setaffinity(thread, sizeof set, &set);
        sched_setscheduler(thread, policy, &parameters);
    }
}

namespace {

/// The longest the wait sleeps in all: a frame that takes longer is then waited for in the driver, and a frame mistaken
/// for a larger one is shown at most this much later.
constexpr std::chrono::microseconds LONGEST_SLEEP{4000};
/// How long it sleeps again when the rasteriser was not done yet: each look wakes the thread once.
constexpr std::chrono::microseconds LOOK_AGAIN{150};
/// Each frame done by the time it was first looked at may have been done sooner: the next one sleeps a little less.
constexpr double DONE_SOONER = 0.97;

}

void RasteriserWait::Finish(double pixels) {
    done.Place();
    glFlush();
    Device::Instance().NoteStarted();
    // Nothing was left to draw.
    if (done.Passed()) return;
    const auto start = std::chrono::steady_clock::now();
    const auto slept = [&] { return std::chrono::steady_clock::now() - start; };
    const auto expected = std::chrono::duration_cast<std::chrono::microseconds>(perPixel * pixels);
    std::this_thread::sleep_for(std::min(expected, LONGEST_SLEEP));
    if (done.Passed()) {
        perPixel *= DONE_SOONER;
        return;
    }
    while (!done.Passed()) {
        if (slept() >= LONGEST_SLEEP) {
            glFinish();
            break;
        }
        std::this_thread::sleep_for(LOOK_AGAIN);
    }
    if (pixels >= 1) perPixel = slept() / pixels;
}

}
