/*
 * Registers the idle benchmark for the PlayerSelector scene under IdleOptions.
 */
#include "../ingame/IdleCpu.h"

BENCHMARK_CAPTURE(IdleCores, PlayerSelector, "PlayerSelector")->Apply(IdleOptions);
