/*
 * Registers the whole-frame benchmark for the SentenceForming scene, using GameFrameOptions.
 */
#include "GameFrame.h"

BENCHMARK_CAPTURE(GameFrame, SentenceForming, "SentenceForming")->Apply(GameFrameOptions);
