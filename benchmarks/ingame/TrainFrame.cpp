/*
 * Registers the frame benchmark for the TrainGame scene under GameFrameOptions.
 */
#include "GameFrame.h"

BENCHMARK_CAPTURE(GameFrame, Train, "TrainGame")->Apply(GameFrameOptions);
