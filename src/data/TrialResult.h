#pragma once

#include "engine/base/Enum.h"

namespace WendraGame {

/// How one trial ended. A canceled trial was broken off and never counts as an answer.
WENDRA_ENUM(TrialResult, int, Undetermined, CorrectOnFirst, Wrong, Skipped, Canceled);

/// How one level ended.
WENDRA_ENUM(LevelResult, int, Passed, Failed, Quit, Cheated);

}
