/*
 * Registers the frame benchmark for the BaseWritingGame scene under GameFrameOptions.
 */
#include "GameFrame.h"

BENCHMARK_CAPTURE(GameFrame, Writing, "BaseWritingGame")->Apply(GameFrameOptions);
