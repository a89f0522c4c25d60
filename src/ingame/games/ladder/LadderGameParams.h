#pragma once

#include "content/params/Param.h"

namespace WendraGame {

// clang-format off
/// What a ladder level may set on its "moduleParams:" line.
WENDRA_PARAMS(LadderGameParams,
    (ClassicLadderGame, bool))

// clang-format on

}
