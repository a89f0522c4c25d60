/*
 * Registers a frame row and a single-iteration, wall-clock TenLevels row for PhonologyTest.
 */
#include "GameFrame.h"

BENCHMARK_CAPTURE(GameFrame, PhonologyTest, "PhonologyTest")->Apply(GameFrameOptions);
BENCHMARK_CAPTURE(TenLevels, PhonologyTest, "PhonologyTest")->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
