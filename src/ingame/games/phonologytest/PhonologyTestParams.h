#pragma once

#include "content/params/Param.h"

namespace WendraGame {

// clang-format off
/// What a phonology test level may set on its "moduleParams:" line.
WENDRA_PARAMS(PhonologyTestParams,
    (highlightReplayedStimuli, bool),
    (stopHourglassDuringInstructions, bool),
    (highlighItemDuringInstruction, bool),
    (playModelSoundFirst, bool),
    (fitImages, bool))

// clang-format on

}
