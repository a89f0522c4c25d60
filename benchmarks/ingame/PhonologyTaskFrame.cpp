/*
 * Registers two rows named PhonologyTask, though their scene is PhonologyTaskUI.
 */
#include "GameFrame.h"

BENCHMARK_CAPTURE(GameFrame, PhonologyTask, "PhonologyTaskUI")->Apply(GameFrameOptions);
BENCHMARK_CAPTURE(TenLevels, PhonologyTask, "PhonologyTaskUI")->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
