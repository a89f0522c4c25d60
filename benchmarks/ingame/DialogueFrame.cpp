#include "GameFrame.h"
#include "TrialReady.h"

// While the child reads the dialogue, its instruction closed: the two speakers and their lines over the background.
BENCHMARK_CAPTURE(GameFrameWhen, Dialogue, "DialogueGame", WendraGame::TrialReady::DialogueShown())
    ->Apply(GameFrameOptions);
