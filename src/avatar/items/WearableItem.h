#pragma once

#include "avatar/AvatarCustomization.h"
#include "shell/PrefabsMap.h"

#include <memory>

namespace WendraGame {

class Material;

/// On the template of everything that an avatar can wear or hold.
class WearableItem : public MappedPrefab {
public:
    /// A value's name is the name of the material's colour property.
    WENDRA_NESTED_ENUM(ShaderColorID, int32_t, NotColored, _Color, _ClothesColor, _HairColor, _DetailColor, _ItemColor);

    static void Describe(Description<WearableItem>& d);

    /// Two items cannot be worn together when these overlap.
    AvatarSlot UsedSlots() const { return slot | hideSlots; }
    std::string GetShaderColorName(bool newAvatar) const { return EnumName(ShaderColor(newAvatar)); }
    bool NeedShaderColor(bool newAvatar) const { return ShaderColor(newAvatar) != ShaderColorID::NotColored; }

    AvatarSlot slot = AvatarSlot::hat;
    AvatarSlot hideSlots{};
    /// With no `newModel`, both bodies wear these.
    std::vector<Ref<SceneObject>> legacyModels;
    Ref<SceneObject> newModel;
    /// `newModel` is a skinned mesh that is bound to the body's bones.
    bool syncWithAvatarBones = false;
    ShaderColorID legacyShaderColorName = ShaderColorID::NotColored;
    ShaderColorID shaderColorName = ShaderColorID::NotColored;
    int coloredMaterialIndex = 0;

private:
    ShaderColorID ShaderColor(bool newAvatar) const { return newAvatar ? shaderColorName : legacyShaderColorName; }
};

class WearableHairItem : public WearableItem {
public:
    static void Describe(Description<WearableHairItem>& d);

    void WearHairWithHat(bool hatWorn);

    /// The full form, and the one that fits under a hat.
    std::vector<Ref<SceneObject>> upperHair;
    std::vector<Ref<SceneObject>> lowerHair;
};

class WearableHatItem : public WearableItem {
public:
    static void Describe(Description<WearableHatItem>& d);

    /// The hair keeps its full form under it.
    bool dontMessWithHair = false;
};

/// The garments that are part of the legacy body.
WENDRA_ENUM(ClothModel, int32_t, None, DefaultShirt, DefaultDress, DefaultHands, DefaultPants, DefaultFeet);

/// An item that, on the legacy body, shows one of the body's own parts.
class DefaultModelItem : public WearableItem {
public:
    static void Describe(Description<DefaultModelItem>& d);

    ClothModel defaultModel = ClothModel::None;
    std::shared_ptr<Material> clothMaterial;
};

}
