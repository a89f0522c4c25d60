/*
 * Makes a pet card a toggle over two progress settings, the current pet's card identifier and its
 * asset identifier, which are written together so that they describe the same pet.
 */
#include "economy/cards/PetCardBehaviour.h"

#include "economy/PlayerInventory.h"
#include "economy/cards/Card.h"
#include "engine/scene/Description.h"
#include "player/PlayerHandler.h"
#include "player/records/PlayerProgress.h"

namespace WendraGame {

WENDRA_COMPONENT(PetCardBehaviour);

void PetCardBehaviour::Describe(Description<PetCardBehaviour>& d) {
    d.Field("petAsset", &PetCardBehaviour::petAsset);
}

bool PetCardBehaviour::CanUse() {
    const Shared<Player>& player = PlayerHandler::CurrentPlayer();
    return player && player->progress() && PlayerPets::PetsAvailable();
}

bool PetCardBehaviour::Use() {
    const Shared<Player>& player = PlayerHandler::CurrentPlayer();
    if (!player || !player->progress()) return false;
    PlayerProgress& progress = *player->progress();
    // With card 500 stored, using card 500 writes 0 to both settings, while using card 501
    // replaces 500 in one step.
    const int32_t cardID = GetCard()->prefabID;
    const bool current = progress.GetSetting<int32_t>(ProgressID::PlayerCurrentPetID, 0) == cardID;
    using enum DataChangeImportance;
    progress.SetSetting(ProgressID::PlayerCurrentPetID, current ? 0 : cardID, DoesNotTriggerSaveToServer);
    progress.SetSetting(ProgressID::PlayerCurrentPetAssetID, current ? 0 : petAsset.PetAssetID(),
                        DoesNotTriggerSaveToServer);
    return true;
}

// A missing player or progress gives true with `owned` at 0, since no pet card can be counted.
// With 12 pets in all, 11 cards give true and 12 give false.
bool CanGivePets(const Player* player, int& owned) {
    owned = 0;
    if (!PlayerPets::PetsAvailable()) return false;
    if (!player || !player->progress()) return true;
    owned = static_cast<int>(PlayerInventory::Of(*player->progress())->GetCardsOfCategory(CardCategory::PETS).size());
    return owned < PlayerPets::Instance().Count();
}

}
