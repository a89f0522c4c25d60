/*
 * Describes the resources that the two kinds of body are built from and puts the new body's
 * materials on its parts. ApplyMaterials finds those parts through the NewAvatarCustomization on
 * the model's own object. Eyes, mouth and brows share their materials with other models, while the
 * skin is copied for each one.
 */
#include "avatar/model/AvatarResources.h"

#include "avatar/model/NewAvatarCustomization.h"
#include "engine/render/Material.h"
#include "engine/render/mesh/MeshRenderer.h"
#include "engine/scene/Description.h"

namespace WendraGame {

namespace {

// `index` is the material slot on the renderer. Each part needs a Renderer on its own object, as
// children are not searched.
void Dress(const std::vector<Ref<SceneObject>>& parts, const std::shared_ptr<Material>& material, int index = 0) {
    for (const Ref<SceneObject>& part : parts)
        part->GetComponent<Renderer>()->SetSharedMaterial(material, index);
}

}

void LegacyAvatarResources::Describe(Description<LegacyAvatarResources>& d) {
    d.Field("modelPrefab", &LegacyAvatarResources::modelPrefab);
    d.Field("animatorAvatar", &LegacyAvatarResources::animatorAvatar);
    d.Field("femaleHeadMaterial", &LegacyAvatarResources::femaleHeadMaterial);
    d.Field("maleHeadMaterial", &LegacyAvatarResources::maleHeadMaterial);
    d.Field("pupilMaterial", &LegacyAvatarResources::pupilMaterial);
}

void NewAvatarResources::Describe(Description<NewAvatarResources>& d) {
    d.Field("modelPrefab", &NewAvatarResources::modelPrefab);
    d.Field("animatorAvatar", &NewAvatarResources::animatorAvatar);
    d.Field("skinMaterial", &NewAvatarResources::skinMaterial);
    d.Field("eyeMaterial", &NewAvatarResources::eyeMaterial);
    d.Field("mouthMaterial", &NewAvatarResources::mouthMaterial);
    d.Field("browMaterial", &NewAvatarResources::browMaterial);
    d.Field("headColliderMesh", &NewAvatarResources::headColliderMesh);
}

std::shared_ptr<Material> NewAvatarResources::ApplyMaterials(Ref<SceneObject> avatarModel) const {
    // The copy lets the caller change this figure's skin without touching `skinMaterial` or other
    // figures. Heads, ears and body share the one copy, so a single change reaches them all.
    const auto skin = std::make_shared<Material>(*skinMaterial);
    const auto parts = avatarModel->GetComponent<NewAvatarCustomization>();
    // All heads are dressed, not just the active one, so that a later ActivateHead needs no new
    // materials. Slot 0 of a head is skin, slot 1 the mouth.
    Dress(parts->heads, skin);
    Dress(parts->heads, mouthMaterial, 1);
    Dress(parts->eyes, eyeMaterial);
    Dress(parts->ears, skin);
    Dress(parts->brows, browMaterial);
    Dress({parts->body}, skin);
    return skin;
}

}
