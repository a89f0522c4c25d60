#pragma once

#include <string_view>

namespace WendraGame {

class Harness;
class InventoryActivator;
class PlayerProgress;

/// Gives the player the crown card, then, on a screen whose inventory `activator` opens: opens the wearables tab,
/// taps the crown and its equip switch, and expects the inventory's own figure to wear it and smile; taps the switch
/// again and expects it off; puts it on once more and closes the inventory, after which the screen's own figure, when
/// it has one, wears it. Each step is a test failure when it goes wrong, and nothing may log an error.
void TryOnTheCrown(Harness& harness, PlayerProgress& progress, InventoryActivator& activator,
                   std::string_view screenshot);

}
