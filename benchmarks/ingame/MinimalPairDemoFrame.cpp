/*
 * Registers GameFrame/MinimalPairDemo; the quoted string picks the scene, not the row.
 */
#include "GameFrame.h"

BENCHMARK_CAPTURE(GameFrame, MinimalPairDemo, "MinimalPairDemo")->Apply(GameFrameOptions);
