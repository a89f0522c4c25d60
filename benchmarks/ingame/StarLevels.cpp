// The stars stay in the sky from level to level, so each level starts with more of them.
#include "LevelsInARow.h"

BENCHMARK_CAPTURE(LevelsInARow, Star, "StarGame")->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
