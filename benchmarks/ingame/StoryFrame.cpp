#include "GameFrame.h"
#include "TrialReady.h"

// Once the first sentence has been read aloud, while the child may tap its words or go on.
BENCHMARK_CAPTURE(GameFrameWhen, Story, "StoryGame", WendraGame::TrialReady::SentenceRead)->Apply(GameFrameOptions);
