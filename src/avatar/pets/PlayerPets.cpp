/*
 * Looks up the current player's pet and puts its still model under a spawner. The static getters
 * read the pet's numbers from the player's progress, PlayerPets turns an asset number into the
 * PetAsset on its template, and PetSpawner clones the model from that. The number 0 stands for no
 * pet throughout, and the spawner remembers the last number it showed so that repeated calls don't
 * build the model again.
 */
#include "avatar/pets/PlayerPets.h"

#include "engine/scene/Description.h"
#include "engine/scene/SceneObject.h"
#include "player/PlayerHandler.h"
#include "player/records/PlayerProgress.h"
#include "shell/settings/GameSettings.h"

#include <optional>

namespace WendraGame {

WENDRA_COMPONENT(PetAsset);
WENDRA_COMPONENT(PetSpawner);

namespace {

/// The still model is drawn at twice the size of its template.
constexpr float STILL_MODEL_SCALE = 2;

// Gives 0 when the edition has no pets, nobody is playing or the player has no progress, so
// callers need no checks of their own.
int32_t CurrentProgressValue(ProgressID key) {
    if (!PlayerPets::PetsAvailable()) return 0;
    const Shared<Player>& player = PlayerHandler::CurrentPlayer();
    if (!player || !player->progress()) return 0;
    return player->progress()->GetSetting<int32_t>(key, 0);
}

// Goes down the whole tree, because setting an object's layer here leaves its children on theirs.
void SetLayer(const Ref<SceneObject>& object, int layer) {
    object->layer = layer;
    for (const Ref<SceneObject>& child : object->Children())
        SetLayer(child, layer);
}

// Initialising this constant is what makes the registration happen; its value is not read.
[[maybe_unused]] const bool READ_AT_START =
    StartupCatalogues::Register(3, PlayerPets::MAP_FILE_PATH, &PlayerPets::ForceInit);

}

void PetAsset::Describe(Description<PetAsset>& d) {
    d.Base<MappedPrefab>();
    d.Field("inventoryPetPrefab", &PetAsset::inventoryPetPrefab);
    d.Field("mapPetPrefab", &PetAsset::mapPetPrefab);
    d.Field("stationaryOffset", &PetAsset::stationaryOffset);
    d.Field("isLargePet", &PetAsset::isLargePet);
}

void PetAssetField::Describe(Description<PetAssetField>& d) {
    d.Field("petAssetID", &PetAssetField::_petAssetID);
}

PlayerPets& PlayerPets::Instance() {
    static std::optional<PlayerPets> instance;
    // The optional is filled before Initialize runs, so a call to Instance() from within it would
    // get this same object and not start over.
    if (!instance) instance.emplace().Initialize(MAP_FILE_PATH);
    return *instance;
}

bool PlayerPets::PetsAvailable() {
    return HasAny(GameSettings::cardSettings.availableCardCategories, CardCategory::PETS);
}

int32_t PlayerPets::CurrentPlayerPetID() {
    return CurrentProgressValue(ProgressID::PlayerCurrentPetID);
}

int32_t PlayerPets::CurrentPlayerPetAssetID() {
    return CurrentProgressValue(ProgressID::PlayerCurrentPetAssetID);
}

Ref<PetAsset> PlayerPets::GetPetAsset(int32_t assetID) {
    if (!IDExists(assetID)) return nullptr;
    const Ref<SceneObject> prefab = GetPrefab(assetID);
    return prefab ? prefab->GetComponent<PetAsset>() : nullptr;
}

void PetSpawner::Describe(Description<PetSpawner>& d) {
    d.Field("deactivateWhenNoPet", &PetSpawner::deactivateWhenNoPet);
    d.Field("applyPetOffset", &PetSpawner::applyPetOffset);
    d.Field("allowLargePets", &PetSpawner::allowLargePets);
    d.Operation("ActivatePet", &PetSpawner::ActivatePet);
}

void PetSpawner::ActivatePet() {
    const int32_t assetID = PlayerPets::CurrentPlayerPetAssetID();
    if (assetID == 0) {
        if (deactivateWhenNoPet) sceneObject->SetActive(false);
        return;
    }
    // Comes before the comparison, so that a spawner hidden earlier shows itself again when the
    // pet it still holds is the current one.
    sceneObject->SetActive(true);
    if (assetID == currentPetAssetID) return;
    Ref<SceneObject> made;
    const Ref<PetAsset> asset = PlayerPets::Instance().GetPetAsset(assetID);
    // A large pet that isn't allowed here is treated like a missing one.
    if (asset && asset->inventoryPetPrefab && (allowLargePets || !asset->isLargePet)) {
        made = Clone(asset->inventoryPetPrefab, sceneObject);
        if (made) {
            made->SetActive(true);
            SetLayer(made, sceneObject->layer);
            if (applyPetOffset) made->transform->SetLocalPosition(asset->stationaryOffset);
            // Multiplies the template's own scale: 0.5 becomes 1.
            made->transform->SetLocalScale(made->transform->LocalScale() * STILL_MODEL_SCALE);
            // The old pet goes only once the new one exists. The number is also stored only then,
            // so after a failure the next call tries again.
            if (currentPetObj) Destroy(currentPetObj);
            currentPetObj = made;
            currentPetAssetID = assetID;
        }
    }
    if (!made && deactivateWhenNoPet) sceneObject->SetActive(false);
}

}
