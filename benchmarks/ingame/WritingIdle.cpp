/*
 * Registers the idle benchmark for the BaseWritingGame scene under IdleOptions.
 */
#include "IdleCpu.h"

BENCHMARK_CAPTURE(IdleGame, Writing, "BaseWritingGame")->Apply(IdleOptions);
