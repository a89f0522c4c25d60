#pragma once

#include "content/params/Param.h"

namespace WendraGame {

// clang-format off
/// What a segmentation level may set on its "moduleParams:" line.
WENDRA_PARAMS(SegmentationTaskParams,
    (showSpaceAnimation, bool),
    (fontSize, float))

// clang-format on

}
