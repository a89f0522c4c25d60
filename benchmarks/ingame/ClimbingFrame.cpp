/*
 * Times 200 frames of ClimbingGame once its answers are showing.
 */
#include "GameFrame.h"

BENCHMARK_CAPTURE(GameFrame, Climbing, "ClimbingGame")->Apply(GameFrameOptions);
