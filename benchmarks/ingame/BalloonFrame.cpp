/*
 * Times 200 frames of BalloonGame once its answers are showing.
 */
#include "GameFrame.h"

BENCHMARK_CAPTURE(GameFrame, Balloon, "BalloonGame")->Apply(GameFrameOptions);
