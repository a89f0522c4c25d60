#include "GameFrame.h"
#include "TrialReady.h"

// While the child places pins in the first sentence of the test level.
BENCHMARK_CAPTURE(GameFrameWhen, Segmentation, "SegmentationTask", WendraGame::TrialReady::PinsAdjustable)
    ->Apply(GameFrameOptions);
