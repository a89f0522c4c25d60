#pragma once

#include "content/params/Param.h"

namespace WendraGame {

// clang-format off
/// What a balloon level may set on its "moduleParams:" line.
WENDRA_PARAMS(BalloonGameParams,
    (RequireMinimumItemCount, bool),
    (RegenerateBalloons, bool),
    (MinimumTrialEndingDelay, float))

// clang-format on

}
