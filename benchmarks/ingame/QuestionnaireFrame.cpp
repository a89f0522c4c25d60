#include "GameFrame.h"
#include "TrialReady.h"

// Once the test level's written instruction has been closed, as a child closes it, and the first sentence is shown.
BENCHMARK_CAPTURE(GameFrameWhen, Questionnaire, "QuestionnaireGame", WendraGame::TrialReady::QuestionShown)
    ->Apply(GameFrameOptions);
