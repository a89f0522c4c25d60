/*
 * Times 200 frames of FrogGame once its answers are showing.
 */
#include "GameFrame.h"

BENCHMARK_CAPTURE(GameFrame, Frog, "FrogGame")->Apply(GameFrameOptions);
