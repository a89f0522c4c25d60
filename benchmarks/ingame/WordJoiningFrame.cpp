/*
 * Registers the frame benchmark for the WordJoining scene under GameFrameOptions.
 */
#include "GameFrame.h"

BENCHMARK_CAPTURE(GameFrame, WordJoining, "WordJoining")->Apply(GameFrameOptions);
