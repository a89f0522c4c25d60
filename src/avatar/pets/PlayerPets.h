#pragma once

#include "engine/base/Math.h"
#include "shell/PrefabsMap.h"

namespace WendraGame {

/// On a pet's template: the still model that menu screens show beside the avatar, and the creature of the maps.
class PetAsset : public MappedPrefab {
public:
    static void Describe(Description<PetAsset>& d);

    Ref<SceneObject> inventoryPetPrefab;
    Ref<SceneObject> mapPetPrefab;
    /// Where the still model stands, beside the avatar.
    Vec3 stationaryOffset{};
    bool isLargePet = false;
};

/// Which pet a pet card stands for.
struct PetAssetField {
    static void Describe(Description<PetAssetField>& d);

    int32_t PetAssetID() const { return _petAssetID; }

    int32_t _petAssetID = 0;
};

/// The catalogue of pets, from "PetAssetsMap": pet asset identifiers to the templates that carry a PetAsset. The
/// player's current pet is two numbers of their progress, the card and the asset; both read 0 in an edition without
/// pets.
class PlayerPets : public PrefabsMap {
public:
    static constexpr std::string_view MAP_FILE_PATH = "Pets/PetAssetsMap";

    /// Read on first use.
    static PlayerPets& Instance();
    static void ForceInit() { Instance(); }
    static bool CheckIDExists(int32_t assetID) { return Instance().IDExists(assetID); }
    static int32_t FindResourceID(std::string_view path) { return Instance().FindResID(path); }

    static int32_t CurrentPlayerPetID();
    static int32_t CurrentPlayerPetAssetID();
    /// Whether the edition offers pets at all.
    static bool PetsAvailable();
    /// Empty when the identifier is not mapped or its template has no PetAsset.
    Ref<PetAsset> GetPetAsset(int32_t assetID);
};

/// Shows the current player's pet beside the avatar on a menu screen, or hides itself when there is none.
class PetSpawner : public Component {
public:
    static void Describe(Description<PetSpawner>& d);

    void ActivatePet();
    Ref<SceneObject> CurrentPet() const { return currentPetObj; }

    bool deactivateWhenNoPet = true;
    bool applyPetOffset = true;
    bool allowLargePets = true;

protected:
    void OnStart() override { ActivatePet(); }

private:
    int32_t currentPetAssetID = 0;
    Ref<SceneObject> currentPetObj;
};

}
