/*
 * Drives pet cards by direct calls and through the shop's inventory, and checks which pet is
 * current, which tiles show and what is left after a restart. The cases share the player's
 * progress, into which owned cards are written, and the static GameSettings, where the pets
 * category has to be on before a pet counts as available. The first start of a scene loads
 * settings of its own, so the screen cases start the shop, switch pets on again and start it a
 * second time. From there they act by clicks and key presses, let time run for the animations, and
 * compare the widgets with what PlayerPets reports.
 */
#include "avatar/pets/PlayerPets.h"
#include "economy/PlayerInventory.h"
#include "economy/cards/Card.h"
#include "economy/cards/CardsMap.h"
#include "economy/cards/PetCardBehaviour.h"
#include "economy/inventory/InventoryActivator.h"
#include "economy/inventory/InventoryCard.h"
#include "economy/inventory/InventoryContents.h"
#include "economy/inventory/InventoryEquipPopup.h"
#include "economy/inventory/InventoryHandler.h"
#include "economy/shop/ShopScreen.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Toggle.h"
#include "engine/scene/Scenes.h"
#include "shell/settings/GameSettings.h"
#include "support/game/PlayerFixture.h"

namespace WendraGame {
namespace {

// Card id of the pet that the cases own and equip. Its asset id is another number, 1, so the two
// must not be mixed up in the checks.
constexpr int32_t PUPPY = 4001;

class Pets : public PlayerFixture {
protected:
    // A new fixture object is built for each test, so the category is on again at the start of a
    // case even if the one before switched it off.
    Pets() { WithPets(); }

    /// The shipped course's edition, with pets, as the editions that have them.
    static void WithPets() {
        // Or-ing the bit in keeps the categories that are already there, and a second call changes
        // nothing.
        GameSettings::cardSettings.availableCardCategories =
            GameSettings::cardSettings.availableCardCategories | CardCategory::PETS;
    }

    /// Every pet card of the catalogue, in its order.
    static std::vector<int32_t> PetCards() {
        // Read from the catalogue at each call, so the checks compare with its present number of
        // pets and not with a fixed one.
        std::vector<int32_t> pets;
        for (const CardInfo& card : CardsMap::Instance().GetFilteredCardInfoList())
            if (card.cardCategory == CardCategory::PETS) pets.push_back(card.prefabID);
        return pets;
    }

    // Adds one copy to the inventory the player already has and stores it back, so calls add up:
    // the puppy stays owned when the others follow.
    void Own(int32_t cardID) {
        const auto inventory = PlayerInventory::Of(progress());
        inventory->AddCard(CardsMap::Instance().GetCardInfo(cardID));
        progress().SetSetting(ProgressID::playerInventory, inventory);
    }
};

// Use() works as a switch on the current pet, so the order counts: own one, own them all, use the
// puppy twice, and at last turn the category off.
TEST_F(Pets, UsingAPetCardMakesItTheCurrentPetAndUsingItAgainPutsItAway) {
    ASSERT_TRUE(PlayerPets::PetsAvailable());
    Own(PUPPY);
    const Ref<Card> puppy = CardsMap::Instance().GetCard(PUPPY);
    int owned = 0;
    // The answer tells whether a pet is left to win, and the second argument receives the number
    // owned: true and 1 with the puppy alone, false and the full count once every pet is owned.
    EXPECT_TRUE(CanGivePets(&player(), owned)) << "the catalogue's other pets are still to be won";
    EXPECT_EQ(owned, 1);
    const std::vector<int32_t> pets = PetCards();
    ASSERT_EQ(pets.size(), static_cast<size_t>(PlayerPets::Instance().Count())) << "a card for each pet";
    // The puppy is in the inventory already; leaving it out keeps one copy of each pet, which the
    // count after the loop is compared with.
    for (const int32_t pet : pets)
        if (pet != PUPPY) Own(pet);
    EXPECT_FALSE(CanGivePets(&player(), owned));
    EXPECT_EQ(owned, static_cast<int>(pets.size()));
    // Use() returns true both for taking the pet out and for putting it away, so the ids have to
    // tell the two apart: 4001 and 1 after the first call, 0 and 0 after the second.
    EXPECT_TRUE(puppy->Use());
    EXPECT_EQ(PlayerPets::CurrentPlayerPetID(), PUPPY);
    EXPECT_EQ(PlayerPets::CurrentPlayerPetAssetID(), 1);
    ASSERT_TRUE(PlayerPets::Instance().GetPetAsset(1));
    EXPECT_TRUE(puppy->Use());
    EXPECT_EQ(PlayerPets::CurrentPlayerPetID(), 0);
    EXPECT_EQ(PlayerPets::CurrentPlayerPetAssetID(), 0);

    // The complement leaves every bit set but that of pets. An asset id of 1 written straight into
    // the progress then still reads as 0: the category goes before the stored value.
    GameSettings::cardSettings.availableCardCategories = ~CardCategory::PETS;
    progress().SetSetting(ProgressID::PlayerCurrentPetAssetID, 1);
    EXPECT_EQ(PlayerPets::CurrentPlayerPetAssetID(), 0);
    EXPECT_FALSE(CanGivePets(&player(), owned));
}

TEST_F(Pets, APetChosenInTheShopsInventoryStandsBesideTheFigureAndStaysChosen) {
    Own(PUPPY);
    // The first start loads the edition's settings; the second keeps them.
    harness.StartScene("ShopScreen");
    harness.Run(0.5);
    WithPets();
    harness.StartScene("ShopScreen");
    harness.Run(2);
    const Ref<ShopScreen> shop = GameModule::FindModule<ShopScreen>();
    // No pet is current yet, so the holder on the street starts out hidden; the same check is
    // turned round once the pet is chosen and the inventory closed.
    EXPECT_FALSE(shop->petHolder->sceneObject->ActiveSelf());
    harness.Click("AvatarButtons/PetsButton");
    harness.Run(0.3);
    // The pets button opens the inventory on its own tab. Both assertions are fatal because the
    // clicks below take the item at index 0.
    ASSERT_EQ(shop->inventory->CurrentTab(), BaseInventory::InventoryTab::Pets);
    ASSERT_EQ(shop->inventory->CurrentItems().size(), 1u);
    harness.Click(shop->inventory->CurrentItems()[0]->sceneObject);
    harness.Run(0.4);
    harness.Click(shop->inventory->equipPopup->EquipToggle()->sceneObject);
    harness.Run(0.3);
    EXPECT_TRUE(shop->inventory->CurrentItems()[0]->CardEquipped());
    // The chosen pet stands in the info panel, where the cards tab shows its large card.
    const Ref<SceneObject> pet = shop->inventory->CurrentPet();
    ASSERT_TRUE(pet);
    EXPECT_TRUE(pet->ActiveInHierarchy());
    EXPECT_EQ(pet->Parent(), shop->inventory->petHolder);
    EXPECT_FALSE(shop->inventory->selectedCard->sceneObject->ActiveInHierarchy());
    harness.SaveScreenshot("InventoryPet");
    harness.Click(shop->inventory->equipPopup->EquipToggle()->sceneObject);
    harness.Run(0.3);
    EXPECT_EQ(PlayerPets::CurrentPlayerPetID(), 0);
    // Putting the pet away hides its object and does not destroy it, which is why this reference
    // still compares equal when the pet comes back.
    EXPECT_FALSE(pet->ActiveSelf());
    EXPECT_FALSE(shop->inventory->CurrentItems()[0]->CardEquipped());
    harness.Click(shop->inventory->equipPopup->EquipToggle()->sceneObject);
    harness.Run(0.3);
    EXPECT_EQ(shop->inventory->CurrentPet(), pet) << "the same pet is shown again";
    EXPECT_TRUE(pet->ActiveSelf());
    // The equip popup is still open, so it takes two presses: the first hides the popup, the
    // second closes the inventory.
    harness.Press(KeyCode::Escape);
    harness.Run(0.4);
    harness.Press(KeyCode::Escape);
    harness.Run(1);
    EXPECT_TRUE(shop->petHolder->sceneObject->ActiveSelf());
    EXPECT_TRUE(shop->petHolder->CurrentPet());
    harness.SaveScreenshot("ShopScreenWithPet");

    SaveAndRestart();
    EXPECT_EQ(PlayerPets::CurrentPlayerPetID(), PUPPY);
    EXPECT_EQ(PlayerPets::CurrentPlayerPetAssetID(), 1);
}

TEST_F(Pets, PetsStillToBeWonShowAsDarkSilhouettesThatCannotBeTapped) {
    // A coin bag, so that the inventory can be opened.
    Own(900802926);
    harness.StartScene("ShopScreen");
    harness.Run(0.5);
    WithPets();
    GameSettings::uiSettings.showPetSilhouettes = true;
    harness.StartScene("ShopScreen");
    harness.Run(2);
    const Ref<ShopScreen> shop = GameModule::FindModule<ShopScreen>();
    harness.Click("InventoryButton");
    harness.Run(0.3);
    harness.Click("Inventory/BottomBar/Tabs/PetsTab");
    harness.Run(0.3);
    EXPECT_TRUE(shop->inventory->CurrentItems().empty());
    // A silhouette is an object in the grid named after its card, yet it is not among
    // CurrentItems, so it has to be looked up by name.
    const Ref<SceneObject> silhouette = shop->inventory->inventoryContents->sceneObject->FindChild("Puppy");
    ASSERT_TRUE(silhouette);
    EXPECT_TRUE(silhouette->ActiveSelf());
    EXPECT_EQ(silhouette->GetComponent<InventoryItem>()->CardPicture()->color, Color(0, 0, 0, 0.2f));
    harness.Click(silhouette);
    harness.Run(0.4);
    EXPECT_FALSE(shop->inventory->equipPopup->sceneObject->ActiveSelf());
    harness.SaveScreenshot("InventoryPetSilhouette");

    // Once won, the pet is a tile of its own; the others are left as silhouettes.
    GameSettings::uiSettings.showPetSilhouettes = false;
    Own(PUPPY);
    GameSettings::uiSettings.showPetSilhouettes = true;
    // The card was added while the inventory stood open, so the tiles are built anew by hand, with
    // the silhouette setting on again by then.
    shop->inventory->LoadInventory();
    ASSERT_EQ(shop->inventory->CurrentItems().size(), 1u);
    EXPECT_EQ(shop->inventory->CurrentItems()[0]->CardPicture()->color, Color(1, 1, 1, 1));
    size_t active = 0;
    // Hidden tiles may stay in the grid, so only active children count: one tile for the puppy and
    // one silhouette for each other pet make up the whole catalogue.
    for (const Ref<SceneObject>& child : shop->inventory->inventoryContents->sceneObject->Children())
        active += child->ActiveSelf() ? 1 : 0;
    const std::vector<int32_t> pets = PetCards();
    EXPECT_EQ(active, pets.size());
    for (const int32_t pet : pets) {
        if (pet == PUPPY) continue;
        const std::string name = CardsMap::Instance().GetCardInfo(pet).name;
        const Ref<SceneObject> tile = shop->inventory->inventoryContents->sceneObject->FindChild(name);
        ASSERT_TRUE(tile) << name;
        EXPECT_EQ(tile->GetComponent<InventoryItem>()->CardPicture()->color, Color(0, 0, 0, 0.2f)) << name;
    }
    // The setting is static and no part of the fixture, so the case puts it back itself.
    GameSettings::uiSettings.showPetSilhouettes = false;
}

}
}
