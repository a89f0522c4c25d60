#pragma once

#include "engine/scene/Component.h"

namespace WendraGame {

/// The test robot's mark on an object says how often the robot taps it against its other targets. The robots live
/// above every screen, so the screens find and make their mark by the mark's registered class and operation names.
namespace RobotClicks {

/// The object's mark, added when it has none; empty when no robot is built into the game.
Ref<Component> FindOrAdd(const Ref<SceneObject>& object);
/// Marks the object, when it is not marked yet, and sets its weight.
void SetProbability(const Ref<SceneObject>& object, float probability);

}

}
