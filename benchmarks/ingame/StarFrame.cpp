/*
 * Registers the frame benchmark for the StarGame scene under GameFrameOptions.
 */
#include "GameFrame.h"

BENCHMARK_CAPTURE(GameFrame, Star, "StarGame")->Apply(GameFrameOptions);
