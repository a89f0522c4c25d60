/*
 * Registers IdleGame/Ladder, set up by IdleOptions like the row Idle/LadderGame.
 */
#include "IdleCpu.h"

BENCHMARK_CAPTURE(IdleGame, Ladder, "LadderGame")->Apply(IdleOptions);
