/*
 * Fits the hair under a hat and rests the hat on the head. CheckHairClipping flattens the hair by
 * its under-hat form, a blend shape or a clip mesh, and undoes this when the hat is gone.
 * SetHeadItemPosition casts a ray from the hat's probe at the hair and the head, and moves the
 * hat's model to the nearer hit. Both read the worn items, so they must run after the slots have
 * changed, and the second also needs hairCollider to be up to date.
 */
#include "avatar/BaseAvatar.h"
#include "avatar/items/WearableItem.h"
#include "avatar/model/AvatarResources.h"
#include "avatar/model/HairClipper.h"
#include "core/run/Game.h"
#include "engine/base/Log.h"
#include "engine/physics/Collider.h"
#include "engine/render/mesh/MeshRenderer.h"

namespace WendraGame {

namespace {

/// False when the hair has no blend shape to deflate it with.
bool DeflateHair(const WearableItem& hair, float weight) {
    const Ref<MeshRenderer> renderer = hair.GetComponentInChildren<MeshRenderer>();
    if (!renderer || renderer->BlendShapeCount() == 0) return false;
    // Only the first blend shape is driven: 100 presses the hair flat, 0 gives it back its volume.
    renderer->SetBlendShapeWeight(0, weight);
    return true;
}

/// The avatar's colliders are only for this, and must not stand in the way of anything else.
std::optional<RaycastHit> Probe(Ref<Collider> collider, const Ray& ray, float length) {
    // Having no hair, or hair without a collider, counts as a miss.
    if (!collider) return std::nullopt;
    collider->SetEnabled(true);
    const std::optional<RaycastHit> hit = collider->Raycast(ray, length);
    collider->SetEnabled(false);
    return hit;
}

Ref<Transform> FindModelTransform(const SceneObject& item) {
    const Ref<SceneObject> model = item.FindChild("Model");
    return (model ? model : item.Child(0))->transform;
}

}

void BaseAvatar::CheckHairClipping() {
    const Ref<WearableItem> hat = GetEquippedVisibleItem(AvatarSlot::hat);
    const Ref<WearableItem> hair = GetEquippedVisibleItem(AvatarSlot::hair);
    // True means the hair is settled for this hat. False means the hat brings no clip mesh, so a
    // clip left by an earlier hat has to be undone below.
    if (hat && hair && FlattenHair(*hat, *hair)) return;
    const bool clipped = hairClipper && hairClipper->HoldsClip();
    if (hat) {
        if (clipped) hairClipper->ResetHair();
    } else if (hair) {
        if (clipped) hairClipper->RestoreMesh();
        if (IsNewAvatarModel()) InflateHair(*hair);
    }
}

bool BaseAvatar::FlattenHair(const WearableItem& hat, WearableItem& hair) {
    // With no hat model or no hair model there is nothing to fit, which counts as settled.
    if (hat.sceneObject->ChildCount() == 0 || (!hair.newModel && hair.legacyModels.empty())) return true;
    if (IsNewAvatarModel()) {
        const auto* hatItem = dynamic_cast<const WearableHatItem*>(&hat);
        // An item in the hat slot presses the hair down unless it is a WearableHatItem that opts
        // out.
        const bool underHat = !hatItem || !hatItem->dontMessWithHair;
        if (auto* hairItem = dynamic_cast<WearableHairItem*>(&hair)) hairItem->WearHairWithHat(underHat);
        // Clipping is the last resort, for hair that has no blend shape.
        if (!underHat || DeflateHair(hair, 100)) return true;
    }
    const Ref<SceneObject> clipMesh = hat.sceneObject->FindDescendant("ClipMesh");
    if (!clipMesh) return false;
    hairClipper = sceneObject->GetOrAddComponent<HairClipper>();
    if (const Ref<MeshRenderer> renderer = hair.GetComponentInChildren<MeshRenderer>())
        hairClipper->ClipMesh(clipMesh->transform, renderer->transform);
    else
        Log::Warning("Didn't find hair renderer in {}", hair.sceneObject->name);
    return true;
}

void BaseAvatar::InflateHair(WearableItem& hair) {
    // Both the under-hat form and the blend shape are undone, whichever of them the hair has.
    if (auto* hairItem = dynamic_cast<WearableHairItem*>(&hair)) hairItem->WearHairWithHat(false);
    DeflateHair(hair, 0);
}

void BaseAvatar::SetHeadItemPosition() {
    const Ref<WearableItem> hat = GetEquippedVisibleItem(AvatarSlot::hat);
    const Ref<SceneObject> probe = hat ? hat->sceneObject->FindDescendant("Raycast") : nullptr;
    if (!probe) return;

    const float scale = hat->transform->WorldScale().x;
    const Vec3 direction = probe->transform->Forward();
    // Starts behind the probe so that a surface in front of or slightly behind it is met. At a hat
    // scale of 0.5 the ray starts 5 units back and is 50 long, so it reaches 45 past the probe.
    const Ray ray{probe->transform->Position() - direction * 10.0f * scale, direction};
    std::optional<RaycastHit> hit = Probe(hairCollider, ray, 100 * scale);
    const std::optional<RaycastHit> headHit = Probe(HeadCollider(), ray, 100 * scale);
    // The nearer surface wins, so the hat sits on the hair where that stands out over the head.
    if (headHit && (!hit || headHit->distance < hit->distance)) hit = headHit;
    if (!hit) {
        if (Game::IsDebugBuild) Log::Warning("Raycast didn't hit! {}", hat->sceneObject->name);
        return;
    }
    const Ref<Transform> model = FindModelTransform(*hat->sceneObject);
    // Keeps the model's distance from the probe: with the ray pointing straight down, a hit at
    // height 2 and a distance of 0.3, the model goes to height 2.3. The distance must be measured
    // before either is moved.
    model->SetPosition(hit->point - direction * glm::distance(probe->transform->Position(), model->Position()));
    // Puts the probe back on the surface, so that the next call measures the same distance and the
    // hat does not drift.
    probe->transform->SetPosition(hit->point);
}

Ref<Collider> BaseAvatar::HeadCollider() {
    // Built on first use and kept for later hats.
    if (headCollider) return headCollider;
    const Ref<MeshCollider> collider = headBone->AddComponent<MeshCollider>();
    collider->convex = true;
    if (IsNewAvatarModel()) {
        collider->mesh = static_cast<NewAvatarResources&>(*avatarResources).headColliderMesh;
    } else {
        collider->mesh = std::make_shared<Mesh>();
        // The collider sits on the head bone, so the vertices go from the head model's space
        // through the world into the bone's.
        collider->mesh->Append(*headModel->GetComponent<MeshRenderer>()->mesh,
                               headBone->transform->WorldToLocal() * headModel->transform->LocalToWorld());
        collider->mesh->Changed();
    }
    return headCollider = collider;
}

}
