#pragma once

#include "content/params/Param.h"

namespace WendraGame {

/// What a phonology task asks: whether the stimuli were the same, or which of them differs.
WENDRA_ENUM(PhonologyTaskType, int32_t, SameOrDifferent, SelectOddOneOut);

// clang-format off
/// What a phonology task level may set on its "moduleParams:" line.
WENDRA_PARAMS(PhonologyTaskUIParams,
    (taskType, PhonologyTaskType),
    (clickablePreviews, bool))

// clang-format on

}
