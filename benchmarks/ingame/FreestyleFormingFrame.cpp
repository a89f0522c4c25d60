/*
 * Times 200 frames of FreestyleForming once its answers are showing.
 */
#include "GameFrame.h"

BENCHMARK_CAPTURE(GameFrame, FreestyleForming, "FreestyleForming")->Apply(GameFrameOptions);
