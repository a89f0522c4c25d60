/*
 * Registers the frame benchmark for the SoundAssemblyGame scene under GameFrameOptions.
 */
#include "GameFrame.h"

BENCHMARK_CAPTURE(GameFrame, SoundAssembly, "SoundAssemblyGame")->Apply(GameFrameOptions);
