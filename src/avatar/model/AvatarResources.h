#pragma once

#include "engine/animation/InverseKinematics.h"

#include <memory>

namespace WendraGame {

class Material;
class Mesh;

/// What a body is built from.
struct BaseAvatarResources {
    /// The path of the body's template.
    std::string modelPrefab;
    Skeleton animatorAvatar;
};

struct LegacyAvatarResources : BaseAvatarResources {
    static void Describe(Description<LegacyAvatarResources>& d);

    std::shared_ptr<Material> femaleHeadMaterial;
    std::shared_ptr<Material> maleHeadMaterial;
    std::shared_ptr<Material> pupilMaterial;
};

struct NewAvatarResources : BaseAvatarResources {
    static void Describe(Description<NewAvatarResources>& d);

    /// Gives every part of the model its material. Returns the skin, a copy that only this model has.
    std::shared_ptr<Material> ApplyMaterials(Ref<SceneObject> avatarModel) const;

    std::shared_ptr<Material> skinMaterial;
    std::shared_ptr<Material> eyeMaterial;
    std::shared_ptr<Material> mouthMaterial;
    std::shared_ptr<Material> browMaterial;
    /// In the space of the head bone.
    std::shared_ptr<Mesh> headColliderMesh;
};

}
