/*
 * Times frames of FlashingWordsGame, then tracks memory over ten levels.
 */
#include "GameFrame.h"

BENCHMARK_CAPTURE(GameFrame, FlashingWords, "FlashingWordsGame")->Apply(GameFrameOptions);
BENCHMARK_CAPTURE(TenLevels, FlashingWords, "FlashingWordsGame")
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
