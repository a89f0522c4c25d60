#include "GameFrame.h"

BENCHMARK_CAPTURE(GameFrame, Questionnaire, "QuestionnaireGame")->Apply(GameFrameOptions);
