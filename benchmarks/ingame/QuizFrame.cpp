#include "GameFrame.h"

BENCHMARK_CAPTURE(GameFrame, Quiz, "QuizGame")->Apply(GameFrameOptions);

/// The camera's flight over the audience onto the stage, which opens every level: 200 frames from the scene's start,
/// the last few once the camera has come to rest.
BENCHMARK_CAPTURE(GameFrameWhen, QuizFlyIn, "QuizGame", [] { return true; })->Apply(GameFrameOptions);
