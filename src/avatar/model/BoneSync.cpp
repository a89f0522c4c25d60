/*
 * Rebinds a skinned mesh to the bones of another armature by matching the names of the bones'
 * objects. OnEnable settles which armature to use and then hands over to PerformBoneSync, which
 * can also be called by itself. Once the renderer has its new bones, the armature that came with
 * the mesh may be destroyed.
 */
#include "avatar/model/BoneSync.h"

#include "avatar/BaseAvatar.h"
#include "engine/base/Log.h"
#include "engine/render/mesh/MeshRenderer.h"
#include "engine/scene/Description.h"
#include "ui/objects/GameObjectExtensions.h"

namespace WendraGame {

WENDRA_COMPONENT(BoneSync);

void BoneSync::Describe(Description<BoneSync>& d) {
    d.Field("targetSkinnedMesh", &BoneSync::targetSkinnedMesh);
    d.Field("destroyArmature", &BoneSync::destroyArmature);
}

void BoneSync::OnEnable() {
    // The flag is set before any work, so only the first enabling counts, even if no target is
    // found then.
    if (std::exchange(synced, true)) return;
    const Ref<BaseAvatar> wearer = GetComponentInParent<BaseAvatar>();
    // A target that was set beforehand wins over the wearer's armature.
    if (!targetSkinnedMesh && wearer) targetSkinnedMesh = wearer->GetArmature();
    PerformBoneSync(sceneObject, GetComponentInChildren<SkinnedMeshRenderer>(), targetSkinnedMesh, destroyArmature);
}

void BoneSync::PerformBoneSync(Ref<SceneObject> sourceObject, Ref<SkinnedMeshRenderer> sourceRenderer,
                               Ref<SkinnedMeshRenderer> targetSkinnedMesh, bool destroyArmature) {
    if (!sourceObject || !sourceRenderer || !targetSkinnedMesh) return;
    std::map<std::string, Ref<Transform>> boneMap;
    for (const Ref<Transform>& bone : targetSkinnedMesh->Bones()) {
        // If two target bones share a name, the later one in the list is used.
        if (bone) boneMap[bone->sceneObject->name] = bone;
    }
    // On a miss the bone keeps its old value, which lets the callers name it in their messages. It
    // reads the bone's name, so both callers rule out an empty one first.
    const auto remap = [&](Ref<Transform>& bone) {
        const auto match = boneMap.find(bone->sceneObject->name);
        if (match != boneMap.end()) bone = match->second;
        return match != boneMap.end();
    };

    // Vertex weights refer to bones by their place in this list, so empty and unmatched entries
    // stay where they are and nothing is removed or reordered.
    std::vector<Ref<Transform>> bones = sourceRenderer->Bones();
    for (Ref<Transform>& bone : bones) {
        if (!bone || remap(bone)) continue;
        Log::Error("Unable to map bone '{}' of skinned mesh '{}' to the armature in skinned mesh '{}'!",
                   bone->sceneObject->name, sourceRenderer->sceneObject->name, targetSkinnedMesh->sceneObject->name);
    }
    if (sourceRenderer->rootBone && !remap(sourceRenderer->rootBone))
        Log::Warning("Unable to map root bone '{}'!", sourceRenderer->rootBone->sceneObject->name);
    sourceRenderer->SetBones(std::move(bones));

    if (!destroyArmature) return;
    // At once, or clips that look bones up by name could find its copies.
    const Ref<SceneObject> armature = TransformExtensions::FindApproximateInChildren(sourceObject, "armature");
    // This has to follow SetBones, since until then the renderer still uses the bones under this
    // object. An armature without children is left in place.
    if (armature && armature->ChildCount() > 0) DestroyNow(armature);
}

}
