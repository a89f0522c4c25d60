#pragma once

#include "content/params/Param.h"

namespace WendraGame {

// clang-format off
/// What a train level may set on its "moduleParams:" line.
WENDRA_PARAMS(TrainGameParams,
    (correctAnswersRequired, int),
    (repeatTargetSoundAfterWrong, bool))

// clang-format on

}
