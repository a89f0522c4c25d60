/*
 * Registers GameFrame/LetterTracing; the row's name drops the scene's "Game" ending.
 */
#include "GameFrame.h"

BENCHMARK_CAPTURE(GameFrame, LetterTracing, "LetterTracingGame")->Apply(GameFrameOptions);
