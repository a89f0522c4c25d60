#pragma once

#include "engine/scene/SceneObject.h"

namespace WendraGame {

class SkinnedMeshRenderer;

/// Moves a skinned mesh from the armature that it was made on to another one's bones of the same names, when its
/// object first becomes active.
class BoneSync : public Component {
public:
    static void Describe(Description<BoneSync>& d);

    static void PerformBoneSync(Ref<SceneObject> sourceObject, Ref<SkinnedMeshRenderer> sourceRenderer,
                                Ref<SkinnedMeshRenderer> targetSkinnedMesh, bool destroyArmature);

    /// When empty, the body of the avatar that wears this object.
    Ref<SkinnedMeshRenderer> targetSkinnedMesh;
    bool destroyArmature = true;

protected:
    void OnEnable() override;

private:
    bool synced = false;
};

}
