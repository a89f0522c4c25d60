#include "engine/base/TrueClock.h"

#include <atomic>

namespace WendraGame::TrueClock {
namespace {

std::atomic<Clock::rep> skipped{0};

}

Clock::time_point Now() {
    return Clock::now() + Clock::duration(skipped.load());
}

void SkipAhead(double seconds) {
    skipped += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds)).count();
}

}
