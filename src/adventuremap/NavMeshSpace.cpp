/*
 * Finds or creates a disc object, centres it on its owner and shows its renderers only when
 * MapPathManager announces that it is collecting surfaces. EnableSpace does the setup and
 * subscribes ToggleNavMeshDisc to that event; creation, enabling, loading a record and
 * SetMakeNavMeshSpace all lead to it, so it must bear being repeated. Switching the space off, or
 * destroying the object, removes the subscription.
 */
#include "adventuremap/NavMeshSpace.h"

#include "adventuremap/AdventureMap.h"
#include "adventuremap/MapPaths.h"
#include "engine/base/Log.h"
#include "engine/render/mesh/MeshRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Description.h"
#include "engine/scene/SceneObject.h"

namespace WendraGame {

WENDRA_COMPONENT(NavMeshSpace);

void NavMeshSpace::Describe(Description<NavMeshSpace>& d) {
    d.Base<SaveableScript>();
    d.Field("makeNavMeshSpace", &NavMeshSpace::makeNavMeshSpace);
    d.Field("navMeshDiscScale", &NavMeshSpace::navMeshDiscScale);
    d.Field("navMeshDisc", &NavMeshSpace::navMeshDisc);
    d.Operation("SetMakeNavMeshSpace", &NavMeshSpace::EnableSpace);
}

void NavMeshSpace::OnCreate() {
    EnableSpace();
}

void NavMeshSpace::OnEnable() {
    EnableSpace();
}

void NavMeshSpace::OnDestroy() {
    MapPathManager::OnNavMeshCollectSurfaces.Remove(this, &NavMeshSpace::ToggleNavMeshDisc);
}

void NavMeshSpace::EnableSpace() {
    if (!makeNavMeshSpace) return;
    // A disc that is already set wins. Otherwise the children are searched by name, and the last
    // match is kept; only then is the template tried.
    if (!navMeshDisc)
        for (const Ref<SceneObject>& child : sceneObject->Children())
            if (child->name.find("NavMeshDisc") != std::string::npos) navMeshDisc = child;
    if (!navMeshDisc && Resources::Find(DISC_TEMPLATE, "yaml")) navMeshDisc = Instantiate(DISC_TEMPLATE, sceneObject);
    if (!navMeshDisc) return;
    // Placement happens once, however often EnableSpace runs. The scale is set before the change
    // of parent, which keeps the world pose; the position comes last and centres the disc on this
    // object.
    if (!placed) {
        placed = true;
        navMeshDisc->transform->SetLocalScale(Math::ONE * (1.25f * navMeshDiscScale));
        navMeshDisc->SetParent(sceneObject, Keep::WorldPose);
        navMeshDisc->transform->SetPosition(transform->Position());
    }
    ToggleNavMeshDisc(false);
    // AddUnique keeps repeated calls from subscribing the same handler twice.
    MapPathManager::OnNavMeshCollectSurfaces.AddUnique(this, &NavMeshSpace::ToggleNavMeshDisc);
}

void NavMeshSpace::ToggleNavMeshDisc(bool visible) {
    if (!navMeshDisc) return;
    const bool shown = visible && makeNavMeshSpace;
    for (const Ref<MeshRenderer>& renderer : navMeshDisc->GetComponentsInChildren<MeshRenderer>(Inactive::Include))
        renderer->SetEnabled(shown);
}

void NavMeshSpace::SetMakeNavMeshSpace(bool value, bool bake) {
    // An unchanged value ends the call here, so no bake is started even if one was asked for.
    if (value == makeNavMeshSpace) return;
    makeNavMeshSpace = value;
    if (value)
        EnableSpace();
    else
        MapPathManager::OnNavMeshCollectSurfaces.Remove(this, &NavMeshSpace::ToggleNavMeshDisc);
    if (bake)
        if (AdventureMap* map = AdventureMap::Instance())
            if (const Ref<MapPathManager> paths = map->GetComponent<MapPathManager>()) paths->BakeNavMesh(0.5f);
}

std::optional<Bytes> NavMeshSpace::SerializeBytes() {
    // Two bytes, the version and then the flag: a space that is on gives {0, 1}.
    return Bytes{RECORD_VERSION, static_cast<uint8_t>(makeNavMeshSpace ? 1 : 0)};
}

void NavMeshSpace::DeserializeBytes(ByteSpan bytes) {
    if (bytes.empty()) return;
    // A version of any value comes first; a record of one byte, saved before there was one, holds only the flag.
    const bool on = bytes[bytes.size() >= 2 ? 1 : 0] != 0;
    // Even when the flag already matches, an enabled space still gets its disc set up. Loading
    // never starts a bake itself, unlike SetMakeNavMeshSpace.
    if (on == makeNavMeshSpace) {
        if (on) EnableSpace();
        return;
    }
    makeNavMeshSpace = on;
    if (on)
        EnableSpace();
    else
        MapPathManager::OnNavMeshCollectSurfaces.Remove(this, &NavMeshSpace::ToggleNavMeshDisc);
}

}
