#pragma once

#include <chrono>

namespace WendraGame::TrueClock {

using Clock = std::chrono::steady_clock;

/// Time as it passes outside the game, for waits on what the game's clocks cannot hurry, such as a server. Driven
/// frames do not move it; a test may skip it ahead, and nothing else holds it back.
Clock::time_point Now();
void SkipAhead(double seconds);

/// Stops the clock where it stands: it then moves only when skipped ahead, so that a test measures true waits
/// exactly however slowly the machine runs it. Released, it runs on from where it stood.
void Hold();
void Release();

}
