/*
 * Runs the LevelsInARow benchmark on FlowGame, as a single iteration.
 */
#include "LevelsInARow.h"

BENCHMARK_CAPTURE(LevelsInARow, Flow, "FlowGame")->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
