/*
 * Registers the item components and describes the fields that their data fills in, each derived
 * type adding its own to those of WearableItem. The one piece of behaviour here is the swap
 * between the two forms of hair.
 */
#include "avatar/items/WearableItem.h"

#include "engine/render/Material.h"
#include "engine/scene/FlagsField.h"

namespace WendraGame {

WENDRA_COMPONENT(WearableItem);
WENDRA_COMPONENT(WearableHairItem);
WENDRA_COMPONENT(WearableHatItem);
WENDRA_COMPONENT(DefaultModelItem);

void WearableItem::Describe(Description<WearableItem>& d) {
    d.Base<MappedPrefab>();
    d.Field("slot", &WearableItem::slot);
    // This field holds a set of slots, not one, so it is read as flags; UsedSlots() joins it to
    // `slot` bit by bit.
    FlagsField(d, "hideSlots", &WearableItem::hideSlots);
    d.Field("legacyModels", &WearableItem::legacyModels);
    d.Field("newModel", &WearableItem::newModel);
    d.Field("syncWithAvatarBones", &WearableItem::syncWithAvatarBones);
    d.Field("legacyShaderColorName", &WearableItem::legacyShaderColorName);
    d.Field("shaderColorName", &WearableItem::shaderColorName);
    d.Field("coloredMaterialIndex", &WearableItem::coloredMaterialIndex);
}

void WearableHairItem::Describe(Description<WearableHairItem>& d) {
    d.Base<WearableItem>();
    d.Field("upperHair", &WearableHairItem::upperHair);
    d.Field("lowerHair", &WearableHairItem::lowerHair);
}

// Sets both lists on every call, so the result does not depend on the earlier state and a repeated
// call changes nothing. Hair with an empty `lowerHair` simply disappears under a hat. No entry may
// be empty.
void WearableHairItem::WearHairWithHat(bool hatWorn) {
    for (const Ref<SceneObject>& part : upperHair)
        part->SetActive(!hatWorn);
    for (const Ref<SceneObject>& part : lowerHair)
        part->SetActive(hatWorn);
}

void WearableHatItem::Describe(Description<WearableHatItem>& d) {
    d.Base<WearableItem>();
    d.Field("dontMessWithHair", &WearableHatItem::dontMessWithHair);
}

void DefaultModelItem::Describe(Description<DefaultModelItem>& d) {
    d.Base<WearableItem>();
    d.Field("defaultModel", &DefaultModelItem::defaultModel);
    d.Field("clothMaterial", &DefaultModelItem::clothMaterial);
}

}
