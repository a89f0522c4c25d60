/*
 * Rewrites the draw weight on the exit button of each inventory activator found, according to
 * whether its inventory is open at the time of the call.
 */
#include "devtools/robots/InventoryExitRobot.h"

#include "devtools/robots/Robot.h"
#include "economy/inventory/InventoryActivator.h"
#include "engine/scene/SceneObject.h"

namespace WendraGame {

Ref<TestRobotClickable> GetExitButtonRobot(const InventoryActivator& activator) {
    if (!activator.exitButton) return nullptr;
    // Repeated calls reuse the button's one mark, so it does not enter the draw twice.
    return activator.exitButton->GetOrAddComponent<TestRobotClickable>();
}

void WeighInventoryExitButtons() {
    for (const Ref<InventoryActivator>& activator : FindComponents<InventoryActivator>())
        if (const Ref<TestRobotClickable> exit = GetExitButtonRobot(*activator))
            exit->ClickProbability = activator->IsInventoryOpen() ? 1.0f : activator->robotExitButtonRestoreProbability;
}

}
