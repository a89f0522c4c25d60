/*
 * Registers the idle benchmark for the DeskLevelSelector scene under IdleOptions.
 */
#include "../ingame/IdleCpu.h"

BENCHMARK_CAPTURE(IdleCores, Desk, "DeskLevelSelector")->Apply(IdleOptions);
