#pragma once

#include "content/params/Param.h"

namespace WendraGame {

// clang-format off
/// What a fluency test level may set on its "moduleParams:" line.
WENDRA_PARAMS(QuestionnaireGameParams,
    (textCharacterSpacing, float),
    (pauseTimeOutTimerWhenTrialIsNotActive, bool))

// clang-format on

}
