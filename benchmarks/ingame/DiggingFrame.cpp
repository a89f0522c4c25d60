/*
 * Times 200 frames of DiggingGame once its answers are showing.
 */
#include "GameFrame.h"

BENCHMARK_CAPTURE(GameFrame, Digging, "DiggingGame")->Apply(GameFrameOptions);
