/*
 * Plays one round of dressing up through the inventory and checks it on the figures, the tile and
 * the log. The card is made the player's own first, then the tab is opened, and its tile leads to
 * the switch. One switch is clicked three times, on, off and on, so each check rests on the state
 * that the click before it left. Game time is run after each click, before the results are read.
 */
#include "support/game/Wardrobe.h"

#include "avatar/PlayerAvatar.h"
#include "avatar/PlayerAvatarSettings.h"
#include "avatar/face/AvatarExpressions.h"
#include "avatar/face/NewAvatarExpressions.h"
#include "avatar/items/WearableItem.h"
#include "economy/PlayerInventory.h"
#include "economy/cards/Card.h"
#include "economy/cards/CardsMap.h"
#include "economy/cards/WearableItemCard.h"
#include "economy/inventory/InventoryActivator.h"
#include "economy/inventory/InventoryCard.h"
#include "economy/inventory/InventoryContents.h"
#include "economy/inventory/InventoryEquipPopup.h"
#include "economy/inventory/InventoryHandler.h"
#include "economy/inventory/InventoryPanels.h"
#include "engine/canvas/widgets/Toggle.h"
#include "engine/scene/SceneObject.h"
#include "player/records/PlayerProgress.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

namespace WendraGame {

namespace {

constexpr int32_t CROWN_CARD = 2016;

// A tile may have no card, hence the test before its prefabID is read. The empty reference at the
// end is what the caller's ASSERT_TRUE reports as a crown that is not owned.
Ref<InventoryItem> CrownTile(const InventoryHandler& inventory) {
    for (const Ref<InventoryItem>& tile : inventory.CurrentItems())
        if (tile->GetCard() && tile->GetCard()->prefabID == CROWN_CARD) return tile;
    return {};
}

}

void TryOnTheCrown(Harness& harness, PlayerProgress& progress, InventoryActivator& activator,
                   std::string_view screenshot) {
    const auto owned = PlayerInventory::Of(progress);
    owned->AddCard(CardsMap::Instance().GetCardInfo(CROWN_CARD));
    progress.SetSetting(ProgressID::playerInventory, owned);

    activator.OpenInventoryTab("Wearables");
    harness.Run(0.5);
    const Ref<InventoryHandler> inventory = activator.inventory;
    // A failed ASSERT leaves this function only; the calling test goes on unless it checks for the
    // failure itself.
    ASSERT_TRUE(inventory);
    const Ref<InventoryFigure> figure = inventory->sceneObject->GetComponentInChildren<InventoryFigure>();
    ASSERT_TRUE(figure) << "the wearables tab shows the inventory's figure";
    const Ref<PlayerAvatar> avatar = figure->Avatar();
    ASSERT_TRUE(avatar);
    EXPECT_EQ(inventory->panelAvatar, avatar);
    EXPECT_EQ(activator.inventoryAvatar, avatar);
    EXPECT_EQ(PlayerAvatar::FindActivePlayerAvatar(), avatar->sceneObject)
        << "the figure that a wearable card dresses is the one in sight";

    const Ref<InventoryItem> tile = CrownTile(*inventory);
    ASSERT_TRUE(tile) << "the crown is owned";
    const Ref<WearableItemCard> crown = tile->GetCard()->GetComponent<WearableItemCard>();
    ASSERT_TRUE(crown && !crown->itemDefinitions.empty() && crown->itemDefinitions.front());
    // Two identifiers are in play: CROWN_CARD finds the card's tile, while the avatar's settings
    // know the wearable by its item definition's prefabID.
    const int32_t crownItem = crown->itemDefinitions.front()->prefabID;
    harness.Click(tile->sceneObject);
    harness.Run(0.6);
    const Ref<Toggle> wear = inventory->equipPopup->EquipToggle();
    ASSERT_TRUE(wear && wear->sceneObject->ActiveInHierarchy());
    // A click flips the switch, so it must start off for the first click to put the crown on.
    EXPECT_FALSE(wear->IsOn());

    harness.Click(wear->sceneObject);
    harness.Run(0.2);
    EXPECT_TRUE(avatar->playerAvatarSettings()->IsEquipped(crownItem));
    EXPECT_TRUE(tile->CardEquipped());
    const Ref<BaseAvatarExpressions> face = avatar->GetComponentInChildren<BaseAvatarExpressions>();
    ASSERT_TRUE(face);
    // The two kinds of face show pleasure differently: the newer by the name of its expression,
    // the other by a happiness above zero.
    if (const Ref<NewAvatarExpressions> newFace = face.As<NewAvatarExpressions>())
        EXPECT_TRUE(newFace->CurrentExpression() == "Smile" || newFace->CurrentExpression() == "Laugh")
            << "putting something on is a pleasure: " << newFace->CurrentExpression();
    else
        EXPECT_GT(face->Happiness(), 0) << "putting something on is a pleasure";
    harness.Run(0.5);
    harness.SaveScreenshot(screenshot);

    harness.Click(wear->sceneObject);
    harness.Run(0.2);
    EXPECT_FALSE(avatar->playerAvatarSettings()->IsEquipped(crownItem)) << "taken off";
    EXPECT_FALSE(tile->CardEquipped());

    // Put on again so that the inventory closes with the crown worn, which is what the screen's
    // own figure is checked for.
    harness.Click(wear->sceneObject);
    harness.Run(0.2);
    activator.CloseInventory();
    harness.Run(0.5);
    if (const Ref<PlayerAvatar> own = activator.ModuleAvatar())
        EXPECT_TRUE(own->playerAvatarSettings()->IsEquipped(crownItem)) << "the screen's figure wears it too";
    EXPECT_FALSE(avatar->sceneObject->ActiveInHierarchy()) << "the inventory's figure goes with the inventory";
    EXPECT_EQ(harness.CountLogged("Failed to use wearable card"), 0);
    EXPECT_EQ(harness.CountLogged("ERROR"), 0);
}

}
