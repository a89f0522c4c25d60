#include "GameFrame.h"
#include "TrialReady.h"

// Once the intro card is closed and the first object waits for its place.
BENCHMARK_CAPTURE(GameFrameWhen, PictureLocation, "PictureLocationGame", WendraGame::TrialReady::PictureWaitsForPlace)
    ->Apply(GameFrameOptions);
