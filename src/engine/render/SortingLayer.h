#pragma once

#include "engine/base/Enum.h"

namespace WendraGame {

/// In the order they are drawn.
WENDRA_ENUM(SortingLayer, int, Background, Default, Decorators, Items, Effects, GUI, Card, Top);

}
