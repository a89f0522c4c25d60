/*
 * Registers GameFrame/PictureMatching with plain GameFrame, passing no ready condition of its own.
 */
#include "GameFrame.h"

BENCHMARK_CAPTURE(GameFrame, PictureMatching, "PictureMatchingGame")->Apply(GameFrameOptions);
