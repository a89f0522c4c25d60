#include "GameFrame.h"

// While the light crosses the first line: the wall, the floor, the dark with its spot, and the walking avatar.
BENCHMARK_CAPTURE(GameFrame, Flashlight, "FlashlightGame")->Apply(GameFrameOptions);
BENCHMARK_CAPTURE(TenLevels, Flashlight, "FlashlightGame")->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
