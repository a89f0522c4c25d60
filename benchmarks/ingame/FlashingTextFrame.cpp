#include "GameFrame.h"

// While the text is read: the page with its words, over the background scene.
BENCHMARK_CAPTURE(GameFrame, FlashingText, "FlashingTextGame")->Apply(GameFrameOptions);
