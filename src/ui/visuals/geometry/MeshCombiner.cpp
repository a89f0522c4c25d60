/*
 * Bakes the meshes found on this object and its children into one mesh, held by this object's
 * renderer. It happens once, at creation, so later movement of a child has no effect on the
 * result.
 */
#include "ui/visuals/geometry/MeshCombiner.h"

#include "engine/render/mesh/MeshRenderer.h"
#include "engine/scene/Description.h"

namespace WendraGame {

WENDRA_COMPONENT(MeshCombiner);

void MeshCombiner::Describe(Description<MeshCombiner>& d) {
    d.Requires<MeshRenderer>();
}

void MeshCombiner::OnCreate() {
    const std::vector<Ref<MeshRenderer>> parts = GetComponentsInChildren<MeshRenderer>();
    if (parts.size() < 2) {
        // Here combined is still unset, so OnDestroy leaves an existing renderer's mesh alone.
        Destroy(this);
        return;
    }

    const auto whole = std::make_shared<Mesh>();
    whole->name = sceneObject->name + " Combined";
    const Mat4 toOwnSpace = transform->WorldToLocal();
    for (const Ref<MeshRenderer>& part : parts) {
        if (part->mesh) whole->Append(*part->mesh, toOwnSpace * part->transform->LocalToWorld());
        // This object may be one of the parts, and must stay active to draw the whole.
        if (part->sceneObject != sceneObject) part->sceneObject->SetActive(false);
    }
    whole->Changed();
    combined = sceneObject->GetOrAddComponent<MeshRenderer>();
    combined->mesh = whole;
}

void MeshCombiner::OnDestroy() {
    if (combined) combined->mesh = nullptr;
}

}
