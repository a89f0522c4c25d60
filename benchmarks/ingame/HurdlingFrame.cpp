#include "GameFrame.h"

BENCHMARK_CAPTURE(GameFrame, Hurdling, "HurdlingGame")->Apply(GameFrameOptions);
