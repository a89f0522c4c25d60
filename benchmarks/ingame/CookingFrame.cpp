#include "GameFrame.h"
#include "TrialReady.h"

// While the child chooses the first step's ingredients.
BENCHMARK_CAPTURE(GameFrameWhen, Cooking, "CookingGame", WendraGame::TrialReady::KitchenStepBegun)
    ->Apply(GameFrameOptions);
