// Every level leaves its balloons, arrows and burst effects behind for the scene to destroy.
#include "LevelsInARow.h"

BENCHMARK_CAPTURE(LevelsInARow, Pirate, "PirateGame")->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
