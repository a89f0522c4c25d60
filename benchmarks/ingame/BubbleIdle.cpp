/*
 * Measures BubbleGame's processor use while it waits without input.
 */
#include "IdleCpu.h"

BENCHMARK_CAPTURE(IdleGame, Bubble, "BubbleGame")->Apply(IdleOptions);
