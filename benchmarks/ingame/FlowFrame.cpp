/*
 * Times 200 frames of FlowGame once its answers are showing.
 */
#include "GameFrame.h"

BENCHMARK_CAPTURE(GameFrame, Flow, "FlowGame")->Apply(GameFrameOptions);
