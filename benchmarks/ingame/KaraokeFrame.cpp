#include "GameFrame.h"

// During the first reading: the stage, the text with its light, and the singing bird.
BENCHMARK_CAPTURE(GameFrame, Karaoke, "Karaoke")->Apply(GameFrameOptions);
BENCHMARK_CAPTURE(TenLevels, Karaoke, "Karaoke")->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
