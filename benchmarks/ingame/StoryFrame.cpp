#include "GameFrame.h"

BENCHMARK_CAPTURE(GameFrame, Story, "StoryGame")->Apply(GameFrameOptions);
