#pragma once

#include "engine/scene/Component.h"

namespace WendraGame {

class InventoryActivator;
class TestRobotClickable;

/// The robot's mark on a module's exit button, found or added on first use; none without an exit button.
Ref<TestRobotClickable> GetExitButtonRobot(const InventoryActivator& activator);

/// Weighs each exit button for the robot's draw: 1 while its inventory is open, so that the robot closes the panel
/// again, and the module's own weight otherwise.
void WeighInventoryExitButtons();

}
