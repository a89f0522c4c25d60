/*
 * Measures ClassicGame's processor use while it waits without input.
 */
#include "IdleCpu.h"

BENCHMARK_CAPTURE(IdleGame, Classic, "ClassicGame")->Apply(IdleOptions);
