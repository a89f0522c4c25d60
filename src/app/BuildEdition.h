#pragma once

#include "core/GameID.h"

namespace WendraGame {

/// The build's settings. They are known to one source file only, so changing them recompiles nothing else.
GameID BuildEdition();
bool IsDebugBuild();

}
