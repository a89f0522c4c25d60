#pragma once

#include "content/params/Param.h"

namespace WendraGame {

// clang-format off
/// What a temple level may set on its "moduleParams:" line.
WENDRA_PARAMS(TempleGameParams,
    (useTextItems, bool))

// clang-format on

}
