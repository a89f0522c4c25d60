// The wall is built anew for each level, with its rocks and obstacles.
#include "LevelsInARow.h"

BENCHMARK_CAPTURE(LevelsInARow, Climbing, "ClimbingGame")->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
