/*
 * Carries the look's colours onto the figure's materials. UpdateColors gathers the renderers once
 * and then paints skin, clothes, hair and eyes from avatarCustomization. On the legacy model, skin
 * and clothes colours go to the gathered renderers by property name; on the new model, skin goes
 * to one skin material and clothes go through the worn items. Worn items are looked up by slot, so
 * the figure has to be dressed before it is painted.
 */
#include "avatar/BaseAvatar.h"
#include "avatar/items/WearableItem.h"
#include "avatar/model/NewAvatarCustomization.h"
#include "core/run/Game.h"
#include "core/util/ColorExtensions.h"
#include "economy/cards/ColorsMap.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace WendraGame {

using ColorExtensions::ARGBUIntToColor;

namespace {

void SetMaterialColors(std::string_view property, Color color, Ref<Renderer> renderer) {
    // Callers pass the result of a component lookup unchecked, so a null renderer is skipped, with
    // a warning in debug builds.
    if (renderer)
        renderer->OwnMaterial()->SetColor(property, color);
    else if (Game::IsDebugBuild)
        Log::Warning("No renderer");
}

void SetMaterialColors(std::string_view property, Color color, const BaseAvatar::Renderers& renderers) {
    for (const Ref<Renderer>& renderer : renderers)
        SetMaterialColors(property, color, renderer);
}

// Takes the painted renderer out of the list, so that the clothes colour laid on the rest
// afterwards does not cover it. Without a match the list stays whole.
void UpdatePantsColor(Color color, BaseAvatar::Renderers& renderers) {
    const auto pants = std::ranges::find(renderers, "Pants", [](const auto& each) { return each->sceneObject->name; });
    if (pants == renderers.end()) return Log::Warning("No pants renderer");
    SetMaterialColors("_ClothesColor", color, *pants);
    renderers.erase(pants);
}

}

void BaseAvatar::UpdateColors(bool) {
    if (!Enabled()) {
        updated |= Items;
        return;
    }
    const Renderers renderers = LoadMeshRenderers();
    UpdateSkinColor(renderers);
    UpdateClothesColor(renderers);
    UpdateHairColor();
    UpdateEyeColor();
    updated = None;
}

// Eyes and pupils are left out because the skin and clothes passes paint whatever is in this list.
BaseAvatar::Renderers BaseAvatar::LoadMeshRenderers() const {
    Renderers renderers = modelInstance->GetComponentsInChildren<Renderer>();
    std::erase_if(renderers, [](const Ref<Renderer>& renderer) {
        const std::string& name = renderer->sceneObject->name;
        return Text::Contains(name, "eye") || Text::Contains(name, "pupil");
    });
    return renderers;
}

void BaseAvatar::UpdateSkinColor(const Renderers& renderers) {
    const Color skinColor = avatarCustomization->SkinColor();
    if (!IsNewAvatarModel()) return SetMaterialColors("_SkinColor", skinColor, renderers);

    const ColorsMap& catalogue = ColorsMap::Instance();
    const std::vector<ColorCardInfo> skinColors = catalogue.GetColors(ColorUnlockType::Skin, true);
    // Leaves the skin material as it is, and keeps the 0 that ChooseNearestSkinColor gives for an
    // empty list away from the card lookup.
    if (skinColors.empty()) return;
    int32_t skinID = avatarCustomization->NewSkinColorPrefabID();
    // The look's own card counts only while the catalogue lists it; otherwise the plain skin
    // colour picks a substitute.
    if (std::ranges::count(skinColors, skinID, &ColorCardInfo::prefabID) == 0)
        skinID = ChooseNearestSkinColor(skinColor, skinColors);
    const ColorCardInfo& card = catalogue.GetColorCardInfo(skinID);
    newSkinMaterial->SetColor("_ColorBase", ARGBUIntToColor(card.colorARGB));
    newSkinMaterial->SetColor("_ColorHilight", ARGBUIntToColor(card.color2ARGB));
    newSkinMaterial->SetColor("_ColorShadow", ARGBUIntToColor(card.color3ARGB));
}

int32_t BaseAvatar::ChooseNearestSkinColor(Color color, const std::vector<ColorCardInfo>& cards) {
    // The base colour decides, and the other two mostly break near ties. A card with differences
    // 0, 0.2 and 0 scores 0.02 and beats one with 0.05, 0 and 0. On equal scores the earlier card
    // wins.
    const auto nearest = std::ranges::min_element(cards, {}, [&](const ColorCardInfo& card) {
        return ColorDifference(color, ARGBUIntToColor(card.colorARGB)) +
               ColorDifference(color, ARGBUIntToColor(card.color2ARGB)) / 10 +
               ColorDifference(color, ARGBUIntToColor(card.color3ARGB)) / 100;
    });
    return nearest == cards.end() ? 0 : nearest->prefabID;
}

float BaseAvatar::ColorDifference(Color a, Color b) {
    // Squaring makes the order of the two colours irrelevant, and alpha is ignored. A gap of 0.5
    // in green alone gives 0.1475, in blue alone 0.0275.
    const Color gap = a - b;
    return 0.4f * gap.r * gap.r + 0.59f * gap.g * gap.g + 0.11f * gap.b * gap.b;
}

// Takes the list by value, since the pants are erased from it and the caller's list must stay
// whole.
void BaseAvatar::UpdateClothesColor(Renderers renderers) {
    const Color clothesColor = avatarCustomization->ClothesColor();
    if (IsNewAvatarModel()) {
        SetItemColors(AvatarSlot::pants, avatarCustomization->PantsColor());
        for (const AvatarSlot slot : {AvatarSlot::shirt, AvatarSlot::shoes, AvatarSlot::hat})
            SetItemColors(slot, clothesColor);
        return;
    }
    // Has to come before the clothes colour, which is laid on every renderer still in the list.
    if (GetEquippedVisibleItem(AvatarSlot::pants)) UpdatePantsColor(avatarCustomization->PantsColor(), renderers);
    SetMaterialColors("_ClothesColor", clothesColor, renderers);
    if (const Ref<WearableItem> hat = GetEquippedVisibleItem(AvatarSlot::hat))
        SetMaterialColors("_ItemColor", clothesColor, hat->GetComponentInChildren<Renderer>());
}

void BaseAvatar::UpdateHairColor() {
    const Color hairColor = avatarCustomization->HairColor();
    SetItemColors(AvatarSlot::hair, hairColor);
    SetItemColors(AvatarSlot::facialHair, hairColor);
    // The brows belong to the face and not to a slot, so they are matched to the hair separately.
    if (newAvatarCustomization)
        SetMaterialColors("_Color", hairColor, newAvatarCustomization->GetActiveBrows()->GetComponent<Renderer>());
}

void BaseAvatar::UpdateEyeColor() {
    if (!IsNewAvatarModel()) return;
    for (const Ref<SceneObject>& eye : {leftPupil, rightPupil})
        SetMaterialColors("_ColorIris", avatarCustomization->EyeColor(), eye->GetComponent<Renderer>());
}

void BaseAvatar::SetItemColors(AvatarSlot slot, Color color) const {
    const Ref<WearableItem> item = GetEquippedVisibleItem(slot);
    if (!item || !item->NeedShaderColor(IsNewAvatarModel())) return;
    // Hidden parts too: hair changes its form when a hat comes off, and is not painted again then.
    for (const Ref<Renderer>& renderer : item->GetComponentsInChildren<Renderer>(Inactive::Include)) {
        // The index is checked against each renderer: 2 picks the third material of three, but
        // falls back to material 0 on a renderer that has only two.
        const int index = item->coloredMaterialIndex;
        renderer->OwnMaterial(index > 0 && index < renderer->MaterialCount() ? index : 0)
            ->SetColor(item->GetShaderColorName(IsNewAvatarModel()), color);
    }
}

}
