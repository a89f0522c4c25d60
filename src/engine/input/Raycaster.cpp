/*
 * Keeps the list of enabled ray casters and finds the colliders that a camera shows under a point
 * of the screen. CastThrough does the work for 2D and 3D alike and needs no component, while Cast
 * applies it to the camera on its own object.
 */
#include "engine/input/Raycaster.h"

#include "engine/physics/Physics.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/scene/Description.h"

namespace WendraGame {
namespace {

// Holds plain pointers that own nothing; OnDisable takes them out again.
std::vector<Raycaster*> enabledCasters;

}

const std::vector<Raycaster*>& Raycaster::All() {
    return enabledCasters;
}
void Raycaster::OnEnable() {
    enabledCasters.push_back(this);
}
void Raycaster::OnDisable() {
    std::erase(enabledCasters, this);
}

WENDRA_COMPONENT(ColliderRaycaster);

void ColliderRaycaster::Describe(Description<ColliderRaycaster>& d) {
    d.Field("eventMask", &ColliderRaycaster::eventMask);
}

std::vector<PointerHit> ColliderRaycaster::CastThrough(Ref<Camera> camera, Vec2 screenPoint, LayerMask mask) {
    if (!camera || camera->targetTexture || !camera->PixelRect().Contains(screenPoint)) return {};
    const Ray ray = camera->ScreenPointToRay(screenPoint);
    // The clip planes are measured along the camera's forward axis, the reach along the ray. With
    // planes 100 apart and a ray whose dot product with forward is 0.5, it is 200.
    const float reach = (camera->farClip - camera->nearClip) / glm::dot(ray.direction, camera->transform->Forward());
    mask.bits &= camera->cullingMask.bits & RAYCAST_LAYERS.bits;

    std::vector<PointerHit> hits;
    const auto add = [&](const auto& found) {
        for (const auto& hit : found)
            hits.push_back({hit.collider->sceneObject, camera, hit.point, hit.distance});
    };
    add(Physics2D::PickAll(ray, reach, mask));
    add(Physics::RaycastAll(ray, reach, mask));
    // Stable, so at equal distance 2D hits stay ahead of 3D ones.
    std::ranges::stable_sort(hits, {}, &PointerHit::distance);
    return hits;
}

void ColliderRaycaster::Cast(Vec2 screenPoint, std::vector<PointerHit>& hits) const {
    const Ref<Camera> camera = GetComponent<Camera>();
    if (camera && camera->Enabled())
        std::ranges::copy(CastThrough(camera, screenPoint, eventMask), std::back_inserter(hits));
}

Raycaster::Rank ColliderRaycaster::CastRank() const {
    const Ref<Camera> camera = GetComponent<Camera>();
    // Depth only decides between casters whose first element is equal.
    return {0, camera ? camera->depth : 0};
}

}
