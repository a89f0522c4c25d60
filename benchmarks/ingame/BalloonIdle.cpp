/*
 * Measures BalloonGame's processor use while it waits without input.
 */
#include "IdleCpu.h"

BENCHMARK_CAPTURE(IdleGame, Balloon, "BalloonGame")->Apply(IdleOptions);
