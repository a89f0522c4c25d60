#include "GameFrame.h"
#include "TrialReady.h"

// While the child picks words of the first sentence of the test level.
BENCHMARK_CAPTURE(GameFrameWhen, SectionPicking, "SectionPicking", WendraGame::TrialReady::SectionsPickable)
    ->Apply(GameFrameOptions);
