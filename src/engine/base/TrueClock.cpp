#include "engine/base/TrueClock.h"

#include <atomic>

namespace WendraGame::TrueClock {
namespace {

/// What is added to the system clock while the clock runs, and its reading while it is held. Only a test skips or
/// holds it, from one thread; anyone may read it.
std::atomic<Clock::rep> skipped{0};
std::atomic<Clock::rep> heldReading{0};
std::atomic<bool> held{false};

Clock::rep SystemNow() {
    return Clock::now().time_since_epoch().count();
}

}

Clock::time_point Now() {
    return Clock::time_point(Clock::duration(held ? heldReading.load() : SystemNow() + skipped.load()));
}

void SkipAhead(double seconds) {
    const auto ticks = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds)).count();
    (held ? heldReading : skipped) += ticks;
}

// Each reading is in place before the flag says to use it, so a reader never sees the clock jump.
void Hold() {
    if (held) return;
    heldReading = SystemNow() + skipped;
    held = true;
}

void Release() {
    if (!held) return;
    skipped = heldReading - SystemNow();
    held = false;
}

}
