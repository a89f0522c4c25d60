#pragma once

#include "content/GameLevel.h"
#include "core/GameID.h"

#include <memory>

namespace WendraGame {

/// The level that the writing scene plays when it is started by itself, as the edition's own writing levels look.
std::shared_ptr<GameLevel> WritingTestLevel(GameID edition);

}
