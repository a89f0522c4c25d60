#include "GameFrame.h"

BENCHMARK_CAPTURE(GameFrame, Quiz, "QuizGame")->Apply(GameFrameOptions);
