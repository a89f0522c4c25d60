#include "GameFrame.h"

// From the first piece of the word through its join: the pieces, the word card, the sparkles and the snail.
BENCHMARK_CAPTURE(GameFrame, JoinDemo, "JoinDemo")->Apply(GameFrameOptions);
