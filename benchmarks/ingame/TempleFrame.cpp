#include "GameFrame.h"

BENCHMARK_CAPTURE(GameFrame, Temple, "TempleGame")->Apply(GameFrameOptions);

/// The level's opening, from the scene's start: the floor's tiles rise to their places and sink away in a wave.
BENCHMARK_CAPTURE(GameFrameWhen, TempleOpening, "TempleGame", [] { return true; })->Apply(GameFrameOptions);
