/*
 * Registers GameFrame/Memory on the scene MemoryGame, separate from GameFrame/MemoryTaskColours.
 */
#include "GameFrame.h"

BENCHMARK_CAPTURE(GameFrame, Memory, "MemoryGame")->Apply(GameFrameOptions);
