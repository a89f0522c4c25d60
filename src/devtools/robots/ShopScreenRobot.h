#pragma once

#include "devtools/robots/Robot.h"

namespace WendraGame {

class ShopScreen;

/// Waits for the shop's cards to come in, then taps about among what is marked for robots: cards, the buy button, the
/// way out.
class ShopScreenRobot : public Robot {
public:
    static void Describe(Description<ShopScreenRobot>& d);

    /// Frames to wait for the cards before going on without them.
    static constexpr int INVENTORY_WAIT_FRAMES = 101;

    Ref<ShopScreen> shop;

private:
    void OnEnable() override;
    Routine RunRobot();
    Routine WaitForInventoryToLoad();
};

}
