#pragma once

#include "engine/base/Enum.h"

#include <cstdint>

namespace WendraGame {

/// The letter case in which items are shown.
WENDRA_ENUM(ItemCase, uint8_t, Undefined = 0, LowerCase = 1, UpperCase = 2, CaseSensitive = 3, Automatic = 4);

}
