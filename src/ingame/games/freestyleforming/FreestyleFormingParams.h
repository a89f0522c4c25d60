#pragma once

#include "content/params/Param.h"

namespace WendraGame {

// clang-format off
WENDRA_PARAMS(FreestyleFormingParams,
    (RightToLeft, bool))
// clang-format on

}
