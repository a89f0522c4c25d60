#pragma once

#include <chrono>

namespace WendraGame::TrueClock {

using Clock = std::chrono::steady_clock;

/// Time as it passes outside the game, for waits on what the game's clocks cannot hurry, such as a server. Driven
/// frames do not move it; a test may skip it ahead, and nothing holds it back.
Clock::time_point Now();
void SkipAhead(double seconds);

}
