/*
 * Registers GameFrame/MemoryTaskColours, where row and scene share one name.
 */
#include "GameFrame.h"

BENCHMARK_CAPTURE(GameFrame, MemoryTaskColours, "MemoryTaskColours")->Apply(GameFrameOptions);
