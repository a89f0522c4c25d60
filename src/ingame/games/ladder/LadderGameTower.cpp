/*
 * Keeps a sliding window of floors around CurrentFloorId and moves the camera after the ghost.
 * InitializeGame builds the first floors, places the ghost at floor 0 and jumps the camera
 * straight to its goal. UpdateFloors then adds floors above through AddFloor and returns those
 * left behind to the pool, while UpdateCamera eases towards CameraGoal. The floors list is in
 * order of creation, not of height, so floors are looked up by id through GetFloor.
 */
#include "core/math/VectorExtensions.h"
#include "engine/base/Log.h"
#include "engine/render/Camera.h"
#include "engine/routine/Time.h"
#include "ingame/games/ladder/LadderGame.h"
#include "ui/objects/GameObjectExtensions.h"

#include <algorithm>

namespace WendraGame::laddergame {
namespace {

/// Where the camera comes to rest: world units, a twentieth of a pixel or less; and units a second.
constexpr float CAMERA_REST_DISTANCE = 1e-4f;
constexpr float CAMERA_REST_SPEED = 1e-2f;

// With CurrentFloorId at 5, UpdateFloors keeps floors 3 to 8.
constexpr int FLOORS_ABOVE = 3;
constexpr int FLOORS_BELOW = 2;

}

void LadderGame::InitializeGame() {
    using namespace GameObjectExtensions;
    floorPool = ObjectPool(floorTemplate, floorsHolder);
    UpdateFloors(false);
    AddFloor(Floor::GROUND_ID, false);

    const Floor& first = *GetFloor(0);
    // AddFloor asks for two ladders on floor 0, which both at() calls rely on; the ghost starts
    // midway between them.
    const float x = (GetLogicalPositionX(first.ladders.at(0)) + GetLogicalPositionX(first.ladders.at(1))) / 2;
    const float height = GetLogicalHeight(ghost->sceneObject) * 0.5f + GetLogicalHeight(first.plank) * 0.75f;
    SetLogicalPosition(ghost->sceneObject, x, baseLevelLogicalY - height);
    mainCam->transform->SetPosition(WithY(mainCam->transform->Position(), CameraGoal()));
}

void LadderGame::AddFloor(int id, bool lastFloor) {
    const Ref<Floor> floor = floorPool.Take()->GetComponent<Floor>();
    floor->trialResources = trialResources;
    floor->FloorId = id;
    floor->IsLastFloor = lastFloor;
    // The ground and the top floor get no ladders; of the others, even ids get 2 and odd ids 3.
    floor->LadderCount = lastFloor || id == Floor::GROUND_ID ? 0 : id % 2 + 2;
    floor->transform->SetLocalPosition({0, (id + 0.5f) * Floor::logicalHeight - baseLevelLogicalY, 0});
    floor->InitFloor();
    floors.push_back(floor);
}

void LadderGame::UpdateFloors(bool createTopFloor) {
    int highest = CurrentFloorId + FLOORS_ABOVE;
    // The floors up to highest may all stand already, none of them a last one. With CurrentFloorId
    // 4 and floors 0 to 7 built, highest goes from 7 to 8, and the loop adds floor 8 as the top.
    if (createTopFloor && highest < NumberOfFloors && !GetFloor(NumberOfFloors - 1)->IsLastFloor)
        highest = NumberOfFloors;
    for (; NumberOfFloors <= highest; ++NumberOfFloors)
        AddFloor(NumberOfFloors, createTopFloor && NumberOfFloors == highest);

    // Loops over a copy, because erasing from floors would invalidate the iterators of a loop over
    // it.
    for (const Ref<Floor>& floor : std::vector(floors)) {
        if (floor->FloorId >= CurrentFloorId - FLOORS_BELOW) continue;
        floor->Clear();
        floorPool.Return(floor->sceneObject);
        std::erase(floors, floor);
    }
}

Ref<Floor> LadderGame::GetFloor(int id) const {
    const auto found = std::ranges::find_if(floors, [id](const Ref<Floor>& floor) { return floor->FloorId == id; });
    return found == floors.end() ? nullptr : *found;
}

Vec3 LadderGame::FindClosestLadder(Vec3 position) const {
    const std::vector<Ref<SceneObject>>& ladders = GetFloor(CurrentFloorId)->ladders;
    // The search below needs at least one ladder; without any, the ghost's own position is
    // returned and it stays put.
    if (ladders.empty()) {
        Log::Error("Uh oh, didn't find the nearest ladder!");
        return ghost->transform->Position();
    }
    const Ref<SceneObject> nearest = std::ranges::min(ladders, {}, [position](const Ref<SceneObject>& ladder) {
        return std::abs(ladder->transform->Position().x - position.x);
    });
    return WithX(ghost->transform->Position(), nearest->transform->Position().x);
}

float LadderGame::CameraGoal() const {
    return ghost->transform->Position().y + Floor::logicalHeight / 2;
}

void LadderGame::UpdateCamera() {
    const Vec3 position = mainCam->transform->Position();
    const float goal = CameraGoal();
    float y = Math::SmoothDamp(position.y, goal, cameraVelocity, cameraTrackingSpeed, Time::deltaTime);
    // The damping only ever nears its goal. Within a twentieth of a pixel it arrives, so that the tower comes to rest
    // and its still picture stands in for it.
    if (std::abs(goal - y) < CAMERA_REST_DISTANCE && std::abs(cameraVelocity) < CAMERA_REST_SPEED) {
        y = goal;
        cameraVelocity = 0;
    }
    if (y != position.y) mainCam->transform->SetPosition(WithY(position, y));
}

}
