#include "GameFrame.h"

BENCHMARK_CAPTURE(GameFrame, Temple, "TempleGame")->Apply(GameFrameOptions);
