/*
 * Registers the frame benchmark for the ShootingRangeGame scene under GameFrameOptions.
 */
#include "GameFrame.h"

BENCHMARK_CAPTURE(GameFrame, ShootingRange, "ShootingRangeGame")->Apply(GameFrameOptions);
