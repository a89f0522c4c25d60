#pragma once

#include "content/params/Param.h"

namespace WendraGame {

// clang-format off
/// What a letter-sound test level may set on its "moduleParams:" line. Counts and the size apply when above 0.
WENDRA_PARAMS(LetterSoundTestParams,
    (AllowedWrongItemSelections, int),
    (ColumnCount, int),
    (RowCount, int),
    (ItemSize, float))

// clang-format on

}
