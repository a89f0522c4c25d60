/*
 * Registers the row GameFrame/Ladder, which runs the scene LadderGame under GameFrameOptions.
 */
#include "GameFrame.h"

BENCHMARK_CAPTURE(GameFrame, Ladder, "LadderGame")->Apply(GameFrameOptions);
