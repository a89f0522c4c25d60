/*
 * Registers GameFrame/Pirate; the row LevelsInARow/Pirate plays the same scene for memory.
 */
#include "GameFrame.h"

BENCHMARK_CAPTURE(GameFrame, Pirate, "PirateGame")->Apply(GameFrameOptions);
