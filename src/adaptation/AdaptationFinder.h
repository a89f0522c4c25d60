#pragma once

#include "data/LevelEnums.h"

#include <memory>

namespace WendraGame {

class AdaptationBase;

/// Knows which class serves each adaptation type.
namespace AdaptationFinder {

/// Makes a fresh adaptation that is not yet bound to a level.
using AdaptationClass = std::shared_ptr<AdaptationBase> (*)();

/// Throws for `UNDEFINED` and for a type without a class.
AdaptationClass GetAdaptationClass(AdaptationType type);

bool HasAdaptationClass(AdaptationType type);

}

}
