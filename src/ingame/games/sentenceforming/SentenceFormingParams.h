#pragma once

#include "content/params/Param.h"

namespace WendraGame {

// clang-format off
WENDRA_PARAMS(SentenceFormingParams,
    (RightToLeft, bool))
// clang-format on

}
