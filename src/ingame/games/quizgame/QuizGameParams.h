#pragma once

#include "content/params/Param.h"

namespace WendraGame {

// clang-format off
/// What a quiz level may set on its "moduleParams:" line.
WENDRA_PARAMS(QuizGameParams,
    (HelpText, std::string))

// clang-format on

}
