/*
 * Opens the shop with an owned card and follows the test robot's weight on the back button as the
 * inventory opens and closes. WeighInventoryExitButtons is called after each change, before the
 * weight is read.
 */
#include "devtools/robots/InventoryExitRobot.h"
#include "devtools/robots/Robot.h"
#include "economy/PlayerInventory.h"
#include "economy/cards/CardsMap.h"
#include "economy/inventory/InventoryActivator.h"
#include "economy/shop/ShopScreen.h"
#include "engine/scene/SceneObject.h"
#include "support/game/PlayerFixture.h"

namespace WendraGame {
namespace {

class InventoryExitRobot : public PlayerFixture {};

TEST_F(InventoryExitRobot, TheRobotTapsTheWayOutOfAnOpenInventoryAndTheShopsOwnWeightOtherwise) {
    const auto owned = PlayerInventory::Of(progress());
    owned->AddCard(CardsMap::Instance().GetCardInfo(900802926));
    progress().SetSetting(ProgressID::playerInventory, owned);
    harness.StartScene("ShopScreen");
    harness.Run(2);
    const Ref<ShopScreen> shop = GameModule::FindModule<ShopScreen>();
    ASSERT_TRUE(shop);
    const Ref<TestRobotClickable> exit = GetExitButtonRobot(*shop->inventoryActivator);
    ASSERT_TRUE(exit);
    EXPECT_EQ(exit->sceneObject->name, "BackButton");
    WeighInventoryExitButtons();
    EXPECT_FLOAT_EQ(exit->ClickProbability, 0.3f);

    harness.Click("InventoryButton");
    harness.Run(0.3);
    ASSERT_TRUE(shop->inventoryActivator->IsInventoryOpen());
    WeighInventoryExitButtons();
    // The back button leads out of the open inventory, so its weight rises to 1. The shop's own
    // 0.3 has to come back after closing and not stay overwritten.
    EXPECT_FLOAT_EQ(exit->ClickProbability, 1.0f);

    harness.Click("BackButton");
    harness.Run(0.3);
    EXPECT_FALSE(shop->inventoryActivator->IsInventoryOpen());
    WeighInventoryExitButtons();
    EXPECT_FLOAT_EQ(exit->ClickProbability, 0.3f);
    EXPECT_EQ(GetExitButtonRobot(*shop->inventoryActivator), exit) << "found again, not added twice";
}

}
}
