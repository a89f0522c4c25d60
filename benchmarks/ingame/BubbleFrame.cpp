/*
 * Times 200 frames of BubbleGame once its answers are showing.
 */
#include "GameFrame.h"

BENCHMARK_CAPTURE(GameFrame, Bubble, "BubbleGame")->Apply(GameFrameOptions);
