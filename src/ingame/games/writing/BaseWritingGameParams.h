#pragma once

#include "content/params/Param.h"

namespace WendraGame {

// clang-format off
/// What a writing level may set on its "moduleParams:" line.
WENDRA_PARAMS(BaseWritingGameParams,
    (RightToLeft, bool),
    (lockCorrectWordParts, bool),
    (playWrongWordSound, bool),
    (letsPlaySound, std::string),
    (applyAnswerAutomatically, bool))

// clang-format on

}
