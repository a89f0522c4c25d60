/*
 * Registers the idle benchmark for the ListLevelSelector scene under IdleOptions.
 */
#include "../ingame/IdleCpu.h"

BENCHMARK_CAPTURE(IdleCores, List, "ListLevelSelector")->Apply(IdleOptions);
