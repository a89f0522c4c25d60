/*
 * Waits until the shop has cards or the wait runs out, then clicks randomly drawn marks in pairs,
 * one frame apart, until it is disabled. A wait that runs out is logged as an error but does not
 * stop the robot.
 */
#include "devtools/robots/ShopScreenRobot.h"

#include "economy/shop/ShopContents.h"
#include "economy/shop/ShopScreen.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/scene/Description.h"

namespace WendraGame {

WENDRA_COMPONENT(ShopScreenRobot);

void ShopScreenRobot::Describe(Description<ShopScreenRobot>& d) {
    d.Field("shop", &ShopScreenRobot::shop);
}

void ShopScreenRobot::OnEnable() {
    Robot::OnEnable();
    StartRoutine(RunRobot());
}

Routine ShopScreenRobot::RunRobot() {
    co_await WaitForInventoryToLoad();
    while (Enabled()) {
        ClickRandomClickable();
        co_await NextFrame();
        ClickRandomClickable();
        co_await Seconds(Random::Range(0.0f, 0.5f));
    }
}

Routine ShopScreenRobot::WaitForInventoryToLoad() {
    const Ref<ShopContents> contents = shop ? shop->shopContents : nullptr;
    if (contents && !contents->CurrentCards().empty()) co_return;
    // The flag is shared with the listener, which may still fire after this routine has returned.
    // Without a shop or its contents nothing sets it, and the wait runs through all its frames.
    const auto ready = std::make_shared<bool>(false);
    if (contents) contents->ShopCardsChangedListeners.Add(this, [ready] { *ready = true; });
    for (int frame = 0; !*ready; ++frame) {
        if (frame >= INVENTORY_WAIT_FRAMES) {
            Log::Error("Shop inventory loading timed out.");
            co_return;
        }
        co_await NextFrame();
    }
}

}
