/*
 * Times 200 frames of ClassicGame once its answers are showing.
 */
#include "GameFrame.h"

BENCHMARK_CAPTURE(GameFrame, Classic, "ClassicGame")->Apply(GameFrameOptions);
