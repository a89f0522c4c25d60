/*
 * Builds a storey of the tower from pooled parts and gives them back. InitFloor takes walls, a
 * plank and ladders from TrialResources, which keeps a pool for each template; Fit scales each
 * part and sets its depth before it is placed. Floor's public settings must be filled in before
 * InitFloor, and Clear must come before a second build, or the old walls and plank are forgotten
 * and the ladders add up.
 */
#include "ingame/games/ladder/Floor.h"

#include "engine/render/Renderer.h"
#include "engine/scene/Description.h"
#include "ui/layout/ResolutionChange.h"
#include "ui/objects/GameObjectExtensions.h"

namespace WendraGame::laddergame {
namespace {

using namespace GameObjectExtensions;

// A plank takes a fifth of a floor's logicalHeight, 2/15 of 2/3; a ladder, at 0.8, is longer than
// the floor by exactly one plank height.
constexpr float PLANK_HEIGHT = 2.0f / 15;
constexpr float PLANK_WIDTH = 1.95f;
constexpr float LADDER_HEIGHT = 0.8f;
constexpr float LADDER_GAP = 0.5f;

/// Scales the part to that height in its own proportions, and puts it `depth` behind the background layer.
void Fit(Ref<SceneObject> part, float height, float depth) {
    Floor::SetLogicalSize(part, {0, height}, true);
    // The layer comes first, as the depth is an offset from it. Ladders at -0.01 lie before the
    // walls at -0.001, and the plank at 0.001 lies behind both.
    SetObjectLayer(part, ObjectLayer::BACKGROUND);
    part->transform->Translate({0, 0, depth});
}

}

void FloorResources::Describe(Description<FloorResources>& d) {
    d.Field("ladderResource", &FloorResources::ladderResource);
    d.Field("floorResource", &FloorResources::floorResource);
    d.Field("wallLeftResource", &FloorResources::wallLeftResource);
    d.Field("wallTopLeftResource", &FloorResources::wallTopLeftResource);
    d.Field("wallRightResource", &FloorResources::wallRightResource);
    d.Field("wallTopRightResource", &FloorResources::wallTopRightResource);
}

WENDRA_COMPONENT(TrialResources);

void TrialResources::Describe(Description<TrialResources>& d) {
    d.Field("floorResources", &TrialResources::floorResources);
}

Ref<SceneObject> TrialResources::CreateWall(WallType type, Ref<SceneObject> parent) {
    switch (type) {
    case WallType::WallTopLeft: return Spawn(floorResources.wallTopLeftResource, parent);
    case WallType::WallTopRight: return Spawn(floorResources.wallTopRightResource, parent);
    case WallType::WallLeft: return Spawn(floorResources.wallLeftResource, parent);
    case WallType::WallRight: return Spawn(floorResources.wallRightResource, parent);
    }
    return nullptr;
}

Ref<SceneObject> TrialResources::Spawn(Ref<SceneObject> original, Ref<SceneObject> parent) {
    // The pool is made at a template's first request and found again by the template's address
    // later.
    return pools.try_emplace(original.Get(), original, sceneObject).first->second.Take(parent);
}

void TrialResources::Free(Ref<SceneObject> resource) {
    // A part does not tell which template it came from, so it is offered to each pool.
    for (auto& [original, pool] : pools)
        pool.Return(resource);
}

WENDRA_COMPONENT(Floor);

void Floor::Describe(Description<Floor>& d) {
    d.Field("arcade", &Floor::arcade);
    d.Field("belfry", &Floor::belfry);
    d.Field("ground", &Floor::ground);
}

void Floor::InitFloor() {
    using enum TrialResources::WallType;
    sceneObject->SetActive(true);
    arcade->SetActive(FloorId != GROUND_ID && !IsLastFloor);
    belfry->SetActive(IsLastFloor);
    ground->SetActive(FloorId == GROUND_ID);

    wallLeft = BuildWall(IsLastFloor ? WallTopLeft : WallLeft, -1);
    wallRight = BuildWall(IsLastFloor ? WallTopRight : WallRight, 1);
    BuildPlank();
    if (!IsLastFloor) BuildLadders();
    IsInitialized = true;
}

Ref<SceneObject> Floor::BuildWall(TrialResources::WallType type, float logicalX) {
    const Ref<SceneObject> wall = trialResources->CreateWall(type, sceneObject);
    Fit(wall, IsLastFloor ? logicalHeight / 2 : logicalHeight, -0.001f);
    SetLogicalPosition(wall, logicalX, 0);
    return wall;
}

void Floor::BuildPlank() {
    plank = trialResources->CreateFloor(sceneObject);
    Fit(plank, PLANK_HEIGHT, 0.001f);
    // Just x is scaled again, so the height from Fit stays: a plank 1.3 wide gets 1.95 / 1.3 = 1.5
    // times its x scale.
    SetScaleX(plank, plank->transform->LocalScale().x * PLANK_WIDTH / GetLogicalWidth(plank));
    SetLogicalPosition(plank, 0, (logicalHeight - PLANK_HEIGHT) / 2);
    plank->GetComponent<GameObjectResolutionChangeListener>()->EventHandler.Add(this, &Floor::HandleFloorResize);
}

void Floor::BuildLadders() {
    for (int i = 0; i < LadderCount; ++i) {
        const Ref<SceneObject> ladder = trialResources->CreateLadder(sceneObject);
        Fit(ladder, LADDER_HEIGHT, -0.01f);
        const float pitch = GetLogicalWidth(ladder) + LADDER_GAP;
        // Centres the row on 0: three ladders stand at -pitch, 0 and pitch, two at half a pitch to
        // each side.
        SetLogicalPosition(ladder, pitch * (i - (LadderCount - 1) / 2.0f), PLANK_HEIGHT * -1.25f);
        ladders.push_back(ladder);
    }
}

void Floor::SetLogicalSize(Ref<SceneObject> object, Vec2 size, bool keepAspectRatio) {
    const Ref<Renderer> renderer = object->GetComponent<Renderer>();
    if (!renderer) return;
    // World bounds already include the present scale, so that scale is multiplied by wanted over
    // present size. With bounds 2 by 4, scale 1 and size {0, 1}, y becomes 0.25, and so does x
    // when proportions are kept.
    const Vec2 bounds(renderer->WorldBounds().size);
    const Vec3 scale = object->transform->LocalScale();
    Vec2 shown(scale.x, size.y / bounds.y * scale.y);
    if (size.x != 0) {
        shown.x = size.x / bounds.x * scale.x;
        if (size.y == 0) shown.y = keepAspectRatio ? shown.x : 1;
    } else {
        if (size.y == 0) return;
        shown.x = keepAspectRatio ? shown.y : 1;
    }
    object->transform->SetLocalScale({shown, scale.z});
}

void Floor::HandleFloorResize(Ref<SceneObject> resized, float oldAspect, float newAspect) {
    // When the aspect goes from 1.5 to 1.8, the x scale grows 1.2 times.
    SetScaleX(resized, resized->transform->LocalScale().x * newAspect / oldAspect);
}

void Floor::Clear() {
    // The listener is removed before the plank goes back, or a reused plank would still call this
    // floor.
    if (plank) plank->GetComponent<GameObjectResolutionChangeListener>()->EventHandler.RemoveAll(this);
    for (Ref<SceneObject>* part : {&wallLeft, &wallRight, &plank})
        trialResources->Free(std::exchange(*part, nullptr));
    for (const Ref<SceneObject>& ladder : std::exchange(ladders, {}))
        trialResources->Free(ladder);
    IsInitialized = false;
}

}
